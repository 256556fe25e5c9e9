#include "player/effects.h"

#include "anim/animation.h"
#include "app/mathutil.h"
#include "render/action.h"
#include "render/sprite.h"
#include "resources/resource.h"

static const ALLEGRO_COLOR WHITE{1, 1, 1, 1};

static void finish(GSprite* sprite, float life, float depth) {
    sprite->life = life;
    sprite->mortal = true;
    sprite->depth = depth;
}

void spawnMuzzleLight(float x, float y, float scale) {
    GSprite* s = addSprite(
        new GSprite(getBitmap("Data/Graphics/TankShootLight.png"), x, y, scale, 0, WHITE));
    s->tint = ALLEGRO_COLOR{1, 1, 1, 0.3f};
    tintSpriteTo(s, 1, 1, 1, 0, 50);
    // Invisible after 50 ticks; the longer life only delays the purge.
    finish(s, 200, 6);
}

void spawnTrackPrint(float x, float y, float angle, float scale) {
    GSprite* s = addSprite(
        new GSprite(getBitmap("Data/Graphics/TankPrint.png"), x, y, scale, angle, WHITE));
    tintSpriteTo(s, 1, 1, 1, 0, 100);
    finish(s, 100, -0.5f);
}

// Dust and smoke both swell to five times their start size, fade and turn a little.
static void billow(GSprite* s, float alpha) {
    scaleSpriteTo(s, 5, 200);
    s->tint = ALLEGRO_COLOR{1, 1, 1, alpha};
    tintSpriteTo(s, 1, 1, 1, 0, 200);
    rotateSpriteBy(s, degToRad(45), 200);
}

void spawnDust(float x, float y, float alpha) {
    GSprite* s =
        addSprite(new GSprite(getBitmap("Data/Graphics/Dust.png"), x, y, 0.2f, 0, WHITE));
    billow(s, alpha);
    finish(s, 200, 6);
}

void spawnSmoke(float x, float y, float alpha) {
    // Each puff plays its own copy of the animation.
    GAnimationSet* set = new GAnimationSet("Data/Graphics/Smoke");
    GSprite* s = addSprite(new GSprite(set, x, y, 0.2f, 0, WHITE));
    billow(s, alpha);

    const int r = randomInt(5);
    if (set->current) {
        const float last = (float)set->current->frames.size() - 1;
        set->current->position = clampValue((float)(r - 1), 0, last);
    }
    finish(s, 200, 6);
}
