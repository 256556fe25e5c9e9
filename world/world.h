// Everything a round knows: one World for the life of the process, reset as a
// round ends and seeded as the next begins.
#pragma once

#include "core/random.h"
#include "world/purge.h"

#include <cstdint>
#include <deque>
#include <string>

struct Player;
struct Jeep;
struct Projectile;
struct Crate;

enum ItemKind {
    ITEM_MISSILE = 0,
    ITEM_HOMING = 2,
    ITEM_FLAMETHROWER = 3,
    ITEM_LASER = 4,
    ITEM_ZAP = 5,
    ITEM_NUKE = 6,
    ITEM_HEAL = 7,
};

struct WeaponSlot {
    int32_t ammo = 0;
    int32_t kind = 0;
};

struct World {
    // The tick being stepped: its length in sixtieths of a second, and the field's
    // width as a multiple of its height. stepWorld sets both before anything moves.
    double step = 1.0;
    float fieldAspect = 4.0f / 3.0f;
    Player* player = nullptr;
    std::deque<Jeep*> jeeps;
    std::deque<Projectile*> projectiles;
    std::deque<Crate*> crates;
    std::deque<WeaponSlot> weaponSlots;
    int32_t selectedSlot = 0;
    std::string pickupMessage;
    float pickupMessageAlpha = 0;
    float nukeBlast = 0;
    float nukeFlash = 0;
    float difficulty = 0;
    int32_t score = 0;
    bool gameOver = false;
    float jeepSpawnTimer = 0;
    float jeepPurgeTimer = FIRST_PURGE_AFTER;
    float projectilePurgeTimer = FIRST_PURGE_AFTER;
    float cratePurgeTimer = FIRST_PURGE_AFTER;
    float crateSpawnTimer = 300;
    // Every random draw of the round comes from here, seeded when the round begins.
    Rng rng;
    uint32_t seed = 0;
    int32_t nextJeepId = 1;  // ids name jeeps in projectiles' targets; 0 is none
    bool beatBest = false;  // the round, over, beat the best score
};

extern World world;

// Deletes the records and puts every field back to its start value: the one
// place a round's state is reset.
void resetWorld();

// Seeds the round's random numbers and logs "Round seed N".
void seedWorld(uint32_t seed);

// The living or dead jeep with this id; null when none (0, or purged since).
Jeep* findJeep(int32_t id);
