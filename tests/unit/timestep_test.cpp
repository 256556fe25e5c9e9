// The time step and frames-per-second window against a fake clock.
#include "core/timestep.h"

#include <gtest/gtest.h>

namespace {
double fakeNow = 0;
double fakeClock() { return fakeNow; }

struct FakeClock {
    double (*saved)() = clockNow;
    FakeClock(double start) {
        fakeNow = start;
        clockNow = fakeClock;
        fpsWindowStart = 0;
        frameCounter = 0;
        framesPerSecond = 0;
        resetTimeStep();
    }
    ~FakeClock() { clockNow = saved; }
};
}  // namespace

TEST(TimeStep, MeasuresInSixtiethsAndCapsAtThree) {
    FakeClock clock(0.5);
    EXPECT_EQ(timeStep, 1.0);
    struct Case {
        double elapsed;
        double expected;
    };
    const Case cases[] = {{1.0 / 60, 1.0}, {0.5 / 60, 0.5}, {2.5 / 60, 2.5}, {3.0 / 60, 3.0},
                          {10.0 / 60, 3.0}, {5.0, 3.0}};
    for (const Case& c : cases) {
        fakeNow += c.elapsed;
        advanceTimeStep();
        EXPECT_NEAR(timeStep, c.expected, 1e-9) << c.elapsed;
        EXPECT_EQ(lastTickTime, fakeNow);
    }
}

TEST(TimeStep, FramesPerSecondWindow) {
    FakeClock clock(0.0);
    fpsWindowStart = 0.0;
    // Ticks inside the first second only count.
    for (int i = 0; i < 60; ++i) {
        fakeNow += 1.0 / 61;
        advanceTimeStep();
        frameCounter += 1;
    }
    EXPECT_EQ(framesPerSecond, 0);
    EXPECT_EQ(frameCounter, 60);
    // The tick that crosses the second closes the window with the ticks counted so far.
    fakeNow = 1.5;
    advanceTimeStep();
    EXPECT_EQ(framesPerSecond, 60);
    frameCounter += 1;
    EXPECT_EQ(frameCounter, 0);
    EXPECT_EQ(fpsWindowStart, 1.5);
    // Exactly one second later is not yet "more than one second".
    fakeNow = 2.5;
    advanceTimeStep();
    EXPECT_EQ(framesPerSecond, 60);
}
