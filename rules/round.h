// A round's beginning and end of life: its seed, its tank and armory, and the
// clearing out when the next one comes.
#pragma once

#include "world/world.h"

#include <allegro5/allegro.h>

#include <cstdint>

// A round begins in a cleared World: its random numbers seeded, its level and speed
// fixed, a fresh tank, the empty armory, the first jeep on its way.
void beginRound(uint32_t seed, const RoundSetup& setup = RoundSetup{});

// The level and speed the next round begins with: Settings.ini's at start-up, then
// what Options chose. A round under way keeps its own, in world.setup.
extern RoundSetup nextRoundSetup;
// [Game] Difficulty and GameSpeed; a word no level has reads as normal, with a warning.
RoundSetup readRoundSetup(const ALLEGRO_CONFIG* cfg);
// A seed of its own for each round.
uint32_t newRoundSeed();
// --seed: the first round begins from this seed instead of a new one.
void chooseFirstRoundSeed(uint32_t seed);
// The seed the first round takes: the chosen one once, then a new one each time.
uint32_t firstRoundSeed();

// Frees everything the last round made: its records and every sprite. The caches
// keep their resources; the Game Over panel is the screens' (clearRoundScreens).
void clearRound();
