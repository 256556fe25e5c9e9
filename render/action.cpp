#include "render/action.h"

#include "core/mathutil.h"
#include "render/sprite.h"

// Targets are turned into totals now, from the sprite's values at queue time.
static void queue(GSprite* sprite, int kind, float amount, float duration) {
    SpriteAction* a = new SpriteAction;
    a->kind = kind;
    a->amount = amount;
    a->duration = duration;
    a->remaining = duration;
    sprite->actions.push_back(a);
}

void moveSpriteTo(GSprite* sprite, float x, float y, float duration) {
    moveXTo(sprite, x, duration);
    moveYTo(sprite, y, duration);
}

void scaleSpriteTo(GSprite* sprite, float factor, float duration) {
    resizeWidthTo(sprite, factor * sprite->baseWidth, duration);
    resizeHeightTo(sprite, factor * sprite->baseHeight, duration);
}

void tintSpriteTo(GSprite* sprite, float r, float g, float b, float a, float duration) {
    float tr, tg, tb, ta;
    al_unmap_rgba_f(sprite->tint, &tr, &tg, &tb, &ta);
    SpriteAction* act = new SpriteAction;
    act->kind = SPRITE_TINT;
    // A duration of 0 gives infinite rates, but such an action is never stepped.
    act->rate[0] = (r - tr) / duration;
    act->rate[1] = (g - tg) / duration;
    act->rate[2] = (b - tb) / duration;
    act->rate[3] = (a - ta) / duration;
    act->duration = duration;
    act->remaining = duration;
    sprite->actions.push_back(act);
}

void rotateSpriteBy(GSprite* sprite, float angle, float duration) {
    queue(sprite, SPRITE_ROTATE, angle, duration);
}

void moveXTo(GSprite* sprite, float x, float duration) {
    queue(sprite, SPRITE_MOVE_X, x - sprite->x, duration);
}

void moveYTo(GSprite* sprite, float y, float duration) {
    queue(sprite, SPRITE_MOVE_Y, y - sprite->y, duration);
}

void resizeWidthTo(GSprite* sprite, float width, float duration) {
    queue(sprite, SPRITE_RESIZE_WIDTH, width - sprite->width, duration);
}

void resizeHeightTo(GSprite* sprite, float height, float duration) {
    queue(sprite, SPRITE_RESIZE_HEIGHT, height - sprite->height, duration);
}

// The last step is not shortened: with a step that does not divide the
// duration an action overshoots a little. SPRITE_ROTATE ignores the step size.
void applyAction(GSprite* sprite, SpriteAction* action, double step) {
    action->remaining -= step;
    const double perTick = step * action->amount / action->duration;
    switch (action->kind) {
    case SPRITE_MOVE_X: sprite->x += perTick; break;
    case SPRITE_MOVE_Y: sprite->y += perTick; break;
    case SPRITE_RESIZE_WIDTH: sprite->width += perTick; break;
    case SPRITE_RESIZE_HEIGHT: sprite->height += perTick; break;
    case SPRITE_TINT: {
        float c[4];
        al_unmap_rgba_f(sprite->tint, &c[0], &c[1], &c[2], &c[3]);
        for (int i = 0; i < 4; ++i) c[i] = clampValue(c[i] + step * action->rate[i], 0, 1);
        sprite->tint = al_map_rgba_f(c[0], c[1], c[2], c[3]);
        break;
    }
    case SPRITE_ROTATE: sprite->angle += action->amount / action->duration; break;
    default: break;
    }
}

void runSpriteActions(GSprite* sprite, double step) {
    // Every action runs on its own clock; finished ones go without a last step.
    // Kept in place and in order, the same as taking them all out and putting
    // the running ones back at the end.
    std::vector<SpriteAction*>& actions = sprite->actions;
    const size_t n = actions.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        SpriteAction* a = actions[i];
        if (a->remaining > 0) {
            actions[kept++] = a;
            applyAction(sprite, a, step);
        } else {
            delete a;
        }
    }
    if (kept < n) actions.erase(actions.begin() + kept, actions.begin() + n);
}

void freeSpriteActions(GSprite* sprite) {
    for (SpriteAction* a : sprite->actions) delete a;
    sprite->actions.clear();
}
