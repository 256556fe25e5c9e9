// The round: all a replay makes again from its seed and its ticks, and nothing
// of the window (that is the screens', screens/screens.h, as long as the window).
// One World, `world`, for the life of the process: the rules under stepWorld work
// on it directly, no other is ever stepped. clearRound resets it as a round ends,
// beginRound seeds it as the next begins. worldChecksum hashes what decides the
// next tick; the fields marked "not hashed" follow from the round or are told it.
#pragma once

#include "core/random.h"
#include "world/difficulty.h"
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

// What a round is played at, chosen before it begins and fixed for the whole of it
// (a change in Options reaches the next round); its replay keeps it.
struct RoundSetup {
    int32_t level = DIFFICULTY_NORMAL;  // a DifficultyLevel: a row of DIFFICULTIES
    int32_t speedPercent = 100;         // the World's step as a share of the clock's
};

struct WeaponSlot {
    int32_t ammo = 0;
    int32_t kind = 0;
};

struct World {
    // The tick being stepped: its length in sixtieths of a second, and the field's
    // width as a multiple of its height. stepWorld sets both before anything moves.
    double step = 1.0;                // not hashed: each recorded tick holds it
    float fieldAspect = 4.0f / 3.0f;  // not hashed: each recorded tick holds it
    Player* player = nullptr;
    std::deque<Jeep*> jeeps;
    std::deque<Projectile*> projectiles;
    std::deque<Crate*> crates;
    std::deque<WeaponSlot> weaponSlots;
    int32_t selectedSlot = 0;
    float nukeBlast = 0;        // the nuclear cloud: a jeep under it explodes
    // Not hashed, nor its fade, the flash and the tank's hit cue: shown, never read back.
    std::string pickupMessage;
    float pickupMessageAlpha = 0;
    float nukeFlash = 0;
    float tankHitCueTicks = 0;  // ticks left of the cue of a hit on the tank (player/hit_cue.h)
    float difficulty = 0;  // the counter that rises through the round, whatever the level
    // Its level hashed unless normal (rounds recorded before there were levels
    // hash as they did); not its speed: each recorded tick's step holds it.
    RoundSetup setup;
    int32_t score = 0;
    bool gameOver = false;
    float jeepSpawnTimer = 0;
    float jeepPurgeTimer = FIRST_PURGE_AFTER;
    float projectilePurgeTimer = FIRST_PURGE_AFTER;
    float cratePurgeTimer = FIRST_PURGE_AFTER;
    float crateSpawnTimer = 300;
    // Every random draw of the round comes from here, seeded when the round begins.
    Rng rng;
    uint32_t seed = 0;       // not hashed: the replay begins from it
    int32_t nextJeepId = 1;  // ids name jeeps in projectiles' targets; 0 is none
    // Not hashed: set at Game Over from the score table, which no replay holds.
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
