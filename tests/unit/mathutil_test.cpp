// Random, distance, angle helpers and the virtual screen conversions.
#include "core/mathutil.h"
#include "core/random.h"
#include "render/screen.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(FastSqrt, ExactForPowersOfFourAndHighInBetween) {
    EXPECT_EQ(fastSqrt(4.0f), 2.0f);
    EXPECT_EQ(fastSqrt(16.0f), 4.0f);
    EXPECT_EQ(fastSqrt(1.0f), 1.0f);
    EXPECT_EQ(fastSqrt(2.0f), 1.5f);
    EXPECT_EQ(fastSqrt(3.0f), 1.75f);
    EXPECT_EQ(fastSqrt(25.0f), 5.125f);
}

TEST(Distance, UsesTheFastRoot) {
    EXPECT_EQ(distance(0, 0, 3, 4), 5.125f);
    EXPECT_EQ(distance(10, 10, 13, 14), 5.125f);
    // Equal points give a tiny positive value, not 0.
    const float same = distance(5, 5, 5, 5);
    EXPECT_GT(same, 0.0f);
    EXPECT_NEAR(same, 8.13e-20f, 0.01e-20f);
}

TEST(WrapAngle, BringsIntoMinusToPlusTwoPi) {
    EXPECT_FLOAT_EQ(wrapAngle(7.0f), 7.0f - 6.2831855f);
    EXPECT_FLOAT_EQ(wrapAngle(-7.0f), -7.0f + 6.2831855f);
    EXPECT_EQ(wrapAngle(6.0f), 6.0f);
    EXPECT_EQ(wrapAngle(TWO_PI_F), TWO_PI_F);
    EXPECT_EQ(wrapAngle(-TWO_PI_F), -TWO_PI_F);
    EXPECT_FLOAT_EQ(wrapAngle(-1.5f * 3.1415927f), -1.5f * 3.1415927f);
    EXPECT_NEAR(wrapAngle(20.0f), 20.0f - 3 * 6.2831855f, 1e-5);
}

TEST(ClampValue, LowThenHigh) {
    EXPECT_EQ(clampValue(5, 0, 10), 5);
    EXPECT_EQ(clampValue(-1, 0, 10), 0);
    EXPECT_EQ(clampValue(11, 0, 10), 10);
    EXPECT_EQ(clampValue(5, 8, 2), 2);  // low above high: high wins
}

TEST(Angles, DegreesAndRadians) {
    EXPECT_FLOAT_EQ(degToRad(180.0f), 3.1415927f);
    EXPECT_FLOAT_EQ(radToDeg(degToRad(90.0f)), 90.0f);
}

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

TEST(ScreenSpace, ConvertsAtTwoDisplaySizes) {
    struct Case {
        int w, h;
        float unitX;  // display pixels per virtual unit horizontally
        float virtualW;
    };
    const Case cases[] = {{1024, 768, 1.0f, 1024.0f}, {1280, 720, 0.9375f, 1365.3334f}};
    for (const Case& c : cases) {
        headlessWidth = c.w;
        headlessHeight = c.h;
        aspectRatio = (float)c.w / (float)c.h;
        EXPECT_FLOAT_EQ(toDisplayX(100.0f), 100.0f * c.unitX) << c.w;
        EXPECT_FLOAT_EQ(toDisplayY(100.0f), 100.0f * c.h / 768.0f) << c.w;
        EXPECT_FLOAT_EQ(toVirtualX(toDisplayX(321.0f)), 321.0f) << c.w;
        EXPECT_FLOAT_EQ(toVirtualY(toDisplayY(123.0f)), 123.0f) << c.w;
        EXPECT_FLOAT_EQ(virtualWidth(), c.virtualW) << c.w;
    }
    // An explicit ratio other than the display's stretches horizontally.
    headlessWidth = 1024;
    headlessHeight = 768;
    aspectRatio = 1.6f;
    EXPECT_FLOAT_EQ(toDisplayX(1228.8f), 1024.0f);
    aspectRatio = 4.0f / 3.0f;
}
