// Timed changes queued on a sprite: move, resize, fade, turn.
#pragma once

#include <allegro5/allegro.h>

class GSprite;

enum SpriteActionKind {
    SPRITE_MOVE_X = 0,
    SPRITE_MOVE_Y = 1,
    SPRITE_RESIZE_WIDTH = 2,
    SPRITE_RESIZE_HEIGHT = 3,
    SPRITE_TINT = 4,
    SPRITE_ROTATE = 6,
};

struct SpriteAction {
    int kind = 0;
    float amount = 0;
    float rate[4] = {0, 0, 0, 0};  // per-tick change of r, g, b, a (SPRITE_TINT only)
    float duration = 0;
    float remaining = 0;
};

void moveSpriteTo(GSprite* sprite, float x, float y, float duration);
void scaleSpriteTo(GSprite* sprite, float factor, float duration);
void tintSpriteTo(GSprite* sprite, float r, float g, float b, float a, float duration);
void rotateSpriteBy(GSprite* sprite, float angle, float duration);
// One axis at a time: moveSpriteTo and scaleSpriteTo are a pair of these.
void moveXTo(GSprite* sprite, float x, float duration);
void moveYTo(GSprite* sprite, float y, float duration);
void resizeWidthTo(GSprite* sprite, float width, float duration);
void resizeHeightTo(GSprite* sprite, float height, float duration);
void applyAction(GSprite* sprite, SpriteAction* action, double step);
