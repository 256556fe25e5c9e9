/*
 * Turns the destruction of a jeep or the tank into sounds, sprites and score. A hit that uses up
 * the tank's life also blows up the living jeeps close by, through the same path as any other
 * jeep, so they score too. Random choices here draw from world.rng, so adding, removing or
 * reordering a draw changes what later draws return.
 */
#include "player/explosion.h"

#include "core/mathutil.h"
#include "core/text.h"
#include "player/effects.h"
#include "player/hit_cue.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/lifetime.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "world/depth.h"
#include "world/difficulty.h"
#include "world/jeep.h"
#include "world/tank.h"
#include "world/world.h"

#include <cstdint>

GSprite* spawnFireball(float x, float y, float scale) {
    GBitmap* bmp = getBitmap("Data/Graphics/Explosion" + toString(randomInt(world.rng, 3)) + ".png");
    GSprite* s = addSprite(new GSprite(bmp, x, y, scale, 0, SOLID_WHITE));
    scaleSpriteTo(s, 5, 100);
    s->tint = al_map_rgba_f(1, 1, 1, 0.6f);
    // The fade ends at tick 50, halfway through the 100-tick growth, so the fireball is gone from
    // view before it reaches full size.
    fadeSpriteOut(s, 50, 100);
    s->depth = DEPTH_EXPLOSION;
    return s;
}

static GSprite* wreckagePiece(float x, float y) {
    GBitmap* bmp = getBitmap("Data/Graphics/JeepPiece" + toString(randomInt(world.rng, 5)) + ".png");
    return addSprite(new GSprite(bmp, x, y, 1, 0, SOLID_WHITE));
}

static GSprite* crater(float x, float y, float scale, float angle) {
    GBitmap* bmp = getBitmap("Data/Graphics/Crater" + toString(randomInt(world.rng, 3)) + ".png");
    GSprite* s = addSprite(new GSprite(bmp, x, y, scale, angle, SOLID_WHITE));
    s->depth = DEPTH_GROUND_MARK;
    return s;
}

void explodeJeep(Jeep* jeep) {
    // There is no check for a jeep already dead, so callers must make it, or the score is added
    // twice. The jeep is only marked here, not taken out of world.jeeps, which hitPlayer is
    // looping over when it calls this.
    jeep->dead = true;
    playEffect("Data/Sounds/Explosion" + toString(randomInt(world.rng, 3)) + ".ogg", 1.0f);

    spawnFireball(jeep->x, jeep->y, 0.7f);
    spawnMuzzleLight(jeep->x, jeep->y, 3);

    const int pieces = randomInt(world.rng, 10) + 15;
    for (int i = 0; i < pieces; i++) {
        const int ox = randomInt(world.rng, 200);
        const int oy = randomInt(world.rng, 200);
        GSprite* s = wreckagePiece(jeep->x, jeep->y);
        fadeSpriteOut(s, 50, 100);
        // Subtracting 100 centres the 200-wide scatter on the jeep: a draw of 150 lands 50 to the
        // right of it.
        moveSpriteTo(s, ox + jeep->x - 100, oy + jeep->y - 100, randomInt(world.rng, 15) + 15);
        s->depth = DEPTH_GROUND_MARK;
    }

    GSprite* hole = crater(jeep->x, jeep->y, 1, jeep->heading);
    fadeSpriteOut(hole, 1000, 1000);

    if (jeep->sprite) {
        endSprite(jeep->sprite);
        jeep->sprite = nullptr;
    }

    // The cast drops the fraction of the new total: 100 plus 15 at scale 1.5 is 122.5, stored as
    // 122.
    world.score = static_cast<int32_t>(world.score + kindOf(jeep).score * jeep->scale);
}

void hitPlayer(Player* tank) {
    tank->life -= difficultyRow(world.setup.level).hitOnTank;
    cueTankHit();
    // Life of exactly 0 already counts as destroyed.
    if (tank->life > 0) return;

    playEffect("Data/Sounds/Explosion1.ogg", 1.0f);
    playEffect("Data/Sounds/Explosion2.ogg", 1.0f);
    playEffect("Data/Sounds/Explosion3.ogg", 1.0f);

    spawnFireball(tank->x, tank->y, 1.2f);

    for (Jeep* jeep : world.jeeps) {
        // The comparison is strict: a jeep exactly BLAST_RADIUS away survives.
        if (!jeep->dead && distance(jeep->x, jeep->y, tank->x, tank->y) < BLAST_RADIUS)
            explodeJeep(jeep);
    }

    // They vanish after the next sprite update.
    if (tank->hullSprite) expireSpriteAfter(tank->hullSprite, 1);
    if (tank->turretSprite) expireSpriteAfter(tank->turretSprite, 1);

    // The tank's wreck and crater stay for the rest of the run.
    for (int i = 0; i < 75; i++) {
        const int ox = randomInt(world.rng, 250);
        const int oy = randomInt(world.rng, 250);
        GSprite* s = wreckagePiece(tank->x, tank->y);
        moveSpriteTo(s, ox + tank->x - 125, oy + tank->y - 125, randomInt(world.rng, 15) + 15);
        s->depth = DEPTH_GROUND_MARK;
    }
    crater(tank->x, tank->y, 2, tank->hullAngle);
}
