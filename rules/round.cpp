/*
 * Sets up and clears away a round. beginRound seeds the world, stores the setup, then adds the
 * tank, the armory slots and the first jeep's wait; clearRound empties the world again before the
 * next one. The setup is read from the settings, and the seed is either chosen beforehand or mixed
 * from the clock.
 */
#include "rules/round.h"

#include "anim/animation.h"
#include "core/log.h"
#include "core/settings.h"
#include "player/ammo.h"
#include "player/armory.h"
#include "render/draw.h"
#include "render/sprite.h"
#include "rules/jeeps.h"
#include "world/depth.h"
#include "world/tank.h"
#include "world/world.h"

#include <chrono>

static void addPlayer() {
    Player* p = new Player;

    GSprite* hull = addSprite(new GSprite(new GAnimationSet("Data/Graphics/TankBase"), p->x,
                                          p->y, 1, 0, SOLID_WHITE));
    hull->shadowOffset = 4;
    hull->useMotionBlur = true;
    hull->depth = DEPTH_HULL;
    p->hullSprite = hull;

    GSprite* turret = addSprite(new GSprite(new GAnimationSet("Data/Graphics/TankTop"), p->x,
                                            p->y, 1.2f, 0, SOLID_WHITE));
    turret->shadowOffset = 8;
    // The turret turns about its ring, not about the middle of the picture.
    turret->pivotX = 16;
    turret->pivotY = 46;
    turret->depth = DEPTH_TURRET;
    turret->useMotionBlur = true;
    p->turretSprite = turret;

    world.player = p;
}

RoundSetup nextRoundSetup;

RoundSetup readRoundSetup(const ALLEGRO_CONFIG* cfg) {
    RoundSetup setup;
    const std::string word = settingText(cfg, SETTING_DIFFICULTY);
    DifficultyLevel level = DIFFICULTY_NORMAL;
    // The level is used whatever the result, so the fallback to normal relies on difficultyNamed
    // leaving it untouched when it returns false.
    if (!difficultyNamed(word, &level)) {
        std::string words;
        for (int i = 0; i < DIFFICULTY_COUNT; ++i) words += (i ? ", " : "") + std::string(DIFFICULTIES[i].word);
        reportWarning("Game/Difficulty \"" + word + "\" is none of " + words + "; " +
                      difficultyRow(DIFFICULTY_NORMAL).word + " is used instead.");
    }
    setup.level = level;
    setup.speedPercent = settingInt(cfg, SETTING_GAME_SPEED);
    return setup;
}

void beginRound(uint32_t seed, const RoundSetup& setup) {
    seedWorld(seed);
    // Must come before scheduleFirstJeep, which takes the wait from the level stored here.
    world.setup = setup;
    logLine(std::string("Round difficulty ") + difficultyRow(setup.level).word + ", game speed " +
            std::to_string(setup.speedPercent) + " %");
    addPlayer();
    world.selectedSlot = UNLIMITED_SLOT;
    addArmorySlots();
    scheduleFirstJeep();
}

uint32_t newRoundSeed() {
    // Time to the nanosecond, mixed so that close times give far-apart seeds.
    uint64_t z = (uint64_t)std::chrono::system_clock::now().time_since_epoch().count();
    // These are the steps of the SplitMix64 generator. Each can be undone, so different clock
    // counts stay different in 64 bits; only the cut to 32 bits at the end can make two seeds
    // equal.
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return (uint32_t)(z ^ (z >> 31));
}

// A flag of its own, so that 0 can be chosen as a seed like any other number.
static bool seedChosen = false;
static uint32_t chosenSeed = 0;

void chooseFirstRoundSeed(uint32_t seed) {
    seedChosen = true;
    chosenSeed = seed;
}

uint32_t firstRoundSeed() {
    // Using the chosen seed also spends it: after chooseFirstRoundSeed(7) the first call returns 7
    // and the next one a new seed.
    const uint32_t seed = seedChosen ? chosenSeed : newRoundSeed();
    seedChosen = false;  // play again draws a seed of its own
    return seed;
}

void clearRound() {
    // Records only point at sprites, so they go first and the sprites after them.
    resetWorld();
    destroyAllSprites();
    // With no sprites left, the next round starts its countdown afresh instead of partway through
    // the last one's.
    purgeCountdown = 0;
}
