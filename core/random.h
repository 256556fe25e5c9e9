// The game's own random numbers: the same seed gives the same draws on every
// machine and with every library (a 32-bit permuted congruential generator;
// neither rand() nor a standard distribution, whose output differs between versions).
#pragma once

#include <cstdint>

struct Rng {
    uint64_t state = 0;
    uint64_t increment = 1;
};

void seedRng(Rng& rng, uint64_t seed);
uint32_t nextRandom(Rng& rng);
// 1 to n, as the game's formulas count; 1 for n below 1.
int randomInt(Rng& rng, int n);
