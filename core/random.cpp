#include "core/random.h"

static const uint64_t MULTIPLIER = 6364136223846793005ULL;

void seedRng(Rng& rng, uint64_t seed) {
    rng.state = 0;
    rng.increment = (0x5851f42d4c957f2dULL << 1) | 1;
    nextRandom(rng);
    rng.state += seed;
    nextRandom(rng);
}

// The state steps as a congruential generator; the output is its high bits,
// shifted and rotated by bits of the state itself, which hides the weak low bits.
uint32_t nextRandom(Rng& rng) {
    const uint64_t old = rng.state;
    rng.state = old * MULTIPLIER + rng.increment;
    const uint32_t mixed = (uint32_t)(((old >> 18) ^ old) >> 27);
    const uint32_t turn = (uint32_t)(old >> 59);
    return (mixed >> turn) | (mixed << ((32 - turn) & 31));
}

int randomInt(Rng& rng, int n) {
    if (n <= 0) return 1;  // no caller means it; keep the result in range instead of dividing by 0
    return (int)(nextRandom(rng) % (uint32_t)n) + 1;
}
