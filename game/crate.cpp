/*
 * Drops crates on the field, lets them fall and land, removes the spent ones and hands out what an
 * item kind is worth. The drops and the purge run on world timers counted down by timeStep. A
 * crate is live while its life is above 0: stepCrates skips the others, and purgeCrates deletes
 * them later. Crates are deleted here, while their sprites are only marked to end.
 */
#include "game/crate.h"

#include "app/app.h"
#include "app/mathutil.h"
#include "game/world.h"
#include "player/effects.h"
#include "player/player.h"
#include "render/action.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"

#include <algorithm>
#include <cmath>
#include <deque>

void tickCrateDrop() {
    world.crateSpawnTimer -= timeStep;
    if (world.crateSpawnTimer <= 0) spawnCrate();
}

// The bounds are cumulative and the first match wins: a roll of 40 fails <= 14 and <= 39 and gives
// the flamethrower. Homing covers 15 to 39, and the nuke takes what is left above 94.
static int drawCrateKind() {
    const int v = randomInt(100);
    if (v <= 14) return ITEM_HEAL;
    if (v <= 39) return ITEM_HOMING;
    if (v <= 64) return ITEM_FLAMETHROWER;
    if (v <= 74) return ITEM_LASER;
    if (v <= 94) return ITEM_ZAP;
    return ITEM_NUKE;
}

void spawnCrate() {
    // Restarted here, so a drop asked for by another caller also puts off the next timed one.
    world.crateSpawnTimer = randomInt(400) + 400;

    Crate* crate = new Crate;
    crate->x = randomInt(600) + 212;
    crate->y = randomInt(600) + 84;
    crate->spin = degToRad(randomInt(360));

    // Shrinking from twice its size reads as a fall from above.
    GSprite* s = addSprite(new GSprite(getBitmap("Data/Graphics/Box.png"), crate->x, crate->y,
                                       2.0f, 0, al_map_rgba_f(1, 1, 1, 1)));
    crate->sprite = s;
    s->depth = -0.1f;
    scaleSpriteTo(s, 0.3f, 60);

    playEffect("Data/Sounds/CrateDrop.ogg", 1.0f);

    crate->kind = drawCrateKind();
    crate->life = 100;
    // Falling 0.1 per unit of timeStep, the crate reaches -0.1 after about 61 units, close to the
    // 60 given to the shrink above.
    crate->height = 6.0f;
    crate->collected = false;
    crate->landed = false;
    world.crates.push_back(crate);
}

static void land(Crate* crate) {
    crate->landed = true;
    // Resting at exactly -0.1 fails both height tests in stepCrates: the crate no longer sinks or
    // turns, and its sprite keeps this depth.
    crate->height = -0.1f;
    playEffect("Data/Sounds/CrateImpact.ogg", 1.0f);
    for (int k = 0; k < 6; k++) {
        const float a = k * degToRad(360) / 6;
        spawnSmoke(crate->x + std::cos(a) * 35, crate->y + std::sin(a) * 35, 0.9f);
    }
}

void stepCrates() {
    world.cratePurgeTimer -= timeStep;
    if (world.cratePurgeTimer < 0) {
        world.cratePurgeTimer = 60;
        // Done before the loop, since replacing and deleting crates while walking world.crates
        // would break the walk.
        purgeCrates();
    }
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
            crate->height -= 0.1f * static_cast<float>(timeStep);
            // A fixed amount per tick, unlike the fall.
            crate->spin += 0.01f;
            if (crate->spin > degToRad(360)) crate->spin -= degToRad(360);
        }
        if (crate->height < -0.1f && !crate->landed) land(crate);
    }
}

void purgeCrates() {
    std::deque<Crate*> lying;
    std::deque<Crate*> spent;
    for (Crate* crate : world.crates) {
        if (crate->life > 0) lying.push_back(crate);
        else spent.push_back(crate);
    }
    // The live crates go back in their old order before the spent ones are deleted, so
    // world.crates holds no dangling pointer.
    world.crates.swap(lying);
    for (Crate* crate : spent) {
        // A collected crate's sprite is fading out on its own.
        if (!crate->collected && crate->sprite) {
            crate->sprite->mortal = true;
            crate->sprite->life = 0;
        }
        delete crate;
    }
}

static void addAmmo(int slot, int amount, const char* message) {
    // A slot past the end of the armory changes nothing, not even the message.
    if (slot >= static_cast<int>(world.weaponSlots.size())) return;
    world.weaponSlots[slot].ammo += amount;
    world.selectedSlot = slot;
    world.pickupMessage = message;
}

void grantPickup(int kind) {
    switch (kind) {
    case ITEM_HOMING: addAmmo(1, 8, "Received Homing Missiles!"); break;
    case ITEM_FLAMETHROWER: addAmmo(2, 35, "You got Flamethrower ammo!"); break;
    case ITEM_LASER: addAmmo(4, 90, "Devastating Laser gun received!"); break;
    case ITEM_ZAP: addAmmo(3, 40, "Zap gun stashed in your armory!"); break;
    case ITEM_NUKE: addAmmo(5, 1, "ATTENTION: You have the Nuclear Missile!"); break;
    case ITEM_HEAL:
        world.pickupMessage = "Healed!";
        // Life is capped at 200: 190 becomes 200, not 210.
        if (world.player) world.player->life = std::min(world.player->life + 20.0f, 200.0f);
        break;
    default: break;
    }
}
