#include "rules/crates.h"

#include "core/mathutil.h"
#include "player/armory.h"
#include "player/effects.h"
#include "player/player.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/lifetime.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "world/depth.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

void tickCrateDrop() {
    world.crateSpawnTimer -= world.step;
    if (world.crateSpawnTimer <= 0) spawnCrate();
}

// The bands follow the item kinds, the heal's first: ITEM_HEAL, then 0 up to it.
int crateKindOfRoll(int roll) {
    int v = roll;
    int lastKind = ITEM_HEAL;
    for (int i = 0; i <= ITEM_HEAL; ++i) {
        const int kind = i == 0 ? ITEM_HEAL : i - 1;
        const int row = armoryRowOfKind(kind);
        if (row < 0 || ARMORY[row].dropWeight <= 0) continue;
        lastKind = kind;
        if (v <= ARMORY[row].dropWeight) return kind;
        v -= ARMORY[row].dropWeight;
    }
    return lastKind;  // weights short of 100: the last kind takes the rest
}

// Makes room for one more crate: the oldest landed crates fade away while the field is full.
static void retireOldestLyingCrates() {
    int lying = 0;
    for (Crate* crate : world.crates) lying += crate->life > 0 ? 1 : 0;
    for (Crate* crate : world.crates) {
        if (lying < MAX_LYING_CRATES) return;
        if (crate->life <= 0 || !crate->landed) continue;
        crate->life = 0;
        if (crate->sprite) {
            fadeSpriteOut(crate->sprite, 60, 60);
            crate->sprite = nullptr;  // the purge must not cut the fade short
        }
        lying -= 1;
    }
}

void spawnCrate() {
    world.crateSpawnTimer = randomInt(world.rng, 400) + 400;
    retireOldestLyingCrates();

    Crate* crate = new Crate;
    crate->x = randomInt(world.rng, 600) + 212;
    crate->y = randomInt(world.rng, 600) + 84;
    crate->spin = degToRad(randomInt(world.rng, 360));

    // Shrinking from twice its size reads as a fall from above.
    GSprite* s = addSprite(new GSprite(getBitmap("Data/Graphics/Box.png"), crate->x, crate->y,
                                       2.0f, 0, SOLID_WHITE));
    crate->sprite = s;
    s->depth = DEPTH_CRATE_LANDED;
    scaleSpriteTo(s, 0.3f, 60);

    playEffect("Data/Sounds/CrateDrop.ogg", 1.0f);

    crate->kind = crateKindOfRoll(randomInt(world.rng, 100));
    world.crates.push_back(crate);
}

static void land(Crate* crate) {
    crate->landed = true;
    crate->height = -0.1f;
    playEffect("Data/Sounds/CrateImpact.ogg", 1.0f);
    for (int k = 0; k < 6; k++) {
        const float a = k * degToRad(360) / 6;
        spawnSmoke(crate->x + std::cos(a) * 35, crate->y + std::sin(a) * 35, 0.9f);
    }
}

void stepCrates() {
    if (purgeDue(world.cratePurgeTimer, world.step)) purgeCrates();
    for (Crate* crate : world.crates) {
        if (crate->life <= 0) continue;
        if (crate->sprite) {
            crate->sprite->x = crate->x;
            crate->sprite->y = crate->y;
            // The height doubles as depth: a falling crate passes over the tank.
            crate->sprite->depth = crate->height;
            crate->sprite->angle = crate->spin + degToRad(90);
        }
        if (crate->height > -0.1f) {
            crate->height -= 0.1f * static_cast<float>(world.step);
            // A fixed amount per tick, unlike the fall.
            crate->spin += 0.01f;
            if (crate->spin > degToRad(360)) crate->spin -= degToRad(360);
        }
        if (crate->height < -0.1f && !crate->landed) land(crate);
    }
}

void purgeCrates() {
    purgeDead(
        world.crates, [](const Crate* crate) { return crate->life > 0; },
        [](Crate* crate) {
            // A collected crate's sprite is fading out on its own.
            if (!crate->collected && crate->sprite) endSprite(crate->sprite);
        });
}
