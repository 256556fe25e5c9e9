/*
 * Ends sprites through their life and mortal flag, which updateSprite counts down by timeStep; at
 * life 0 drawing stops at once.
 */
#include "render/lifetime.h"

#include "render/action.h"
#include "render/sprite.h"

void endSprite(GSprite* sprite) { expireSpriteAfter(sprite, 0); }

void expireSpriteAfter(GSprite* sprite, float ticks) {
    sprite->life = ticks;
    sprite->mortal = true;
}

void fadeSpriteOut(GSprite* sprite, float fadeTicks, float lifeTicks) {
    tintSpriteTo(sprite, 1, 1, 1, 0, fadeTicks);
    expireSpriteAfter(sprite, lifeTicks);
}
