// The fast root, distance, angle helpers and clamping.
#include "core/mathutil.h"

#include <gtest/gtest.h>

// Pins the approximate root to exact values, and the distance, angle and clamping helpers to their
// edge cases.
TEST(FastSqrt, ExactForPowersOfFourAndHighInBetween) {
    EXPECT_EQ(fastSqrt(4.0f), 2.0f);
    EXPECT_EQ(fastSqrt(16.0f), 4.0f);
    EXPECT_EQ(fastSqrt(1.0f), 1.0f);
    // The true root is about 1.414; the estimate runs high between powers of four.
    EXPECT_EQ(fastSqrt(2.0f), 1.5f);
    EXPECT_EQ(fastSqrt(3.0f), 1.75f);
    EXPECT_EQ(fastSqrt(25.0f), 5.125f);
}

TEST(Distance, UsesTheFastRoot) {
    // 9 + 16 = 25, so the distance carries the 5.125 of fastSqrt(25), not 5.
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
    // Exactly two pi counts as inside the range and stays, instead of becoming 0.
    EXPECT_EQ(wrapAngle(TWO_PI_F), TWO_PI_F);
    EXPECT_EQ(wrapAngle(-TWO_PI_F), -TWO_PI_F);
    EXPECT_FLOAT_EQ(wrapAngle(-1.5f * 3.1415927f), -1.5f * 3.1415927f);
    // Three full turns come off in one call: 20 - 18.85 = 1.15.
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
