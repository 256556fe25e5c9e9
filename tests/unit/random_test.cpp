// The seeded generator: the same draws for a seed, dice in range.
#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Random, TheSameSeedGivesTheSameDrawsForever) {
    // Recorded rounds replay only while these stay: the first draws of two seeds,
    // worked out by hand from the generator's definition.
    const struct {
        uint64_t seed;
        uint32_t first, second;
    } cases[] = {{1234, 0xa8b8a601u, 0xbece7595u}, {0, 0xd4ee9aa6u, 0x724075bdu}};
    for (const auto& c : cases) {
        Rng rng;
        seedRng(rng, c.seed);
        EXPECT_EQ(nextRandom(rng), c.first) << c.seed;
        EXPECT_EQ(nextRandom(rng), c.second) << c.seed;
    }
}

TEST(Random, RandomIntStaysInOneToN) {
    Rng rng;
    seedRng(rng, 7);
    int seen[7] = {};
    for (int i = 0; i < 1000; ++i) {
        const int r = randomInt(rng, 6);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 6);
        ++seen[r];
        EXPECT_EQ(randomInt(rng, 1), 1);
    }
    for (int r = 1; r <= 6; ++r) EXPECT_GT(seen[r], 100) << r;  // every face comes up
    EXPECT_EQ(randomInt(rng, 0), 1);
    EXPECT_EQ(randomInt(rng, -5), 1);
}
