// A round's beginning and end of life: its seed, its tank and armory, and the
// clearing out when the next one comes.
#pragma once

#include <cstdint>

// A round begins in a cleared World: its random numbers seeded, a fresh tank, the empty armory.
void beginRound(uint32_t seed);
// A seed of its own for each round.
uint32_t newRoundSeed();
// --seed: the first round begins from this seed instead of a new one.
void chooseFirstRoundSeed(uint32_t seed);
// The seed the first round takes: the chosen one once, then a new one each time.
uint32_t firstRoundSeed();

// Frees everything the last round made: its records and every sprite. The caches
// keep their resources; the Game Over panel is the screens' (clearRoundScreens).
void clearRound();
