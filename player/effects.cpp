#include "player/effects.h"

#include "anim/animation.h"
#include "core/mathutil.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/lifetime.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "world/depth.h"
#include "world/world.h"

void spawnMuzzleLight(float x, float y, float scale) {
    GSprite* s = addSprite(
        new GSprite(getBitmap("Data/Graphics/TankShootLight.png"), x, y, scale, 0, SOLID_WHITE));
    s->tint = ALLEGRO_COLOR{1, 1, 1, 0.3f};
    // Invisible after 50 ticks; the longer life only delays the purge.
    fadeSpriteOut(s, 50, 200);
    s->depth = DEPTH_LIGHT;
}

void spawnTrackPrint(float x, float y, float angle, float scale) {
    GSprite* s = addSprite(
        new GSprite(getBitmap("Data/Graphics/TankPrint.png"), x, y, scale, angle, SOLID_WHITE));
    fadeSpriteOut(s, 100, 100);
    s->depth = DEPTH_GROUND_MARK;
}

// Dust and smoke both swell to five times their start size, fade and turn a little.
static void billow(GSprite* s, float alpha) {
    scaleSpriteTo(s, 5, 200);
    s->tint = ALLEGRO_COLOR{1, 1, 1, alpha};
    fadeSpriteOut(s, 200, 200);
    rotateSpriteBy(s, degToRad(45), 200);
    s->depth = DEPTH_LIGHT;
}

void spawnDust(float x, float y, float alpha) {
    GSprite* s =
        addSprite(new GSprite(getBitmap("Data/Graphics/Dust.png"), x, y, 0.2f, 0, SOLID_WHITE));
    billow(s, alpha);
}

void spawnSmoke(float x, float y, float alpha) {
    // Each puff plays its own copy of the animation.
    GAnimationSet* set = new GAnimationSet("Data/Graphics/Smoke");
    GSprite* s = addSprite(new GSprite(set, x, y, 0.2f, 0, SOLID_WHITE));
    billow(s, alpha);

    const int r = randomInt(world.rng, 5);
    if (set->current) {
        const float last = (float)set->current->frames.size() - 1;
        set->current->position = clampValue((float)(r - 1), 0, last);
    }
}
