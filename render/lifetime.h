// Named ends for a sprite's life: the render list frees a mortal sprite once its life runs out.
#pragma once

class GSprite;

// Gone at the next sprite update.
void endSprite(GSprite* sprite);
// Freed after `ticks` more sprite updates.
void expireSpriteAfter(GSprite* sprite, float ticks);
// Fades from its present tint to transparent white over `fadeTicks`, and is freed after
// `lifeTicks` (a longer life only keeps the invisible sprite until then).
void fadeSpriteOut(GSprite* sprite, float fadeTicks, float lifeTicks);
