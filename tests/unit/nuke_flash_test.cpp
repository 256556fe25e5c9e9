// The nuclear flash and its cloud as the screen shows them, frame by frame, while
// the World fades them from two missiles 150 frames apart.
#include "screens/nuke_flash.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct WorldLevels {
    float flash = 0, cloud = 0;
};

// The World's levels at each frame: 1 the frame a missile goes off, then fading
// as stepWorld fades them at a step of 1.
WorldLevels worldAt(int frame) {
    WorldLevels w;
    for (int fired : {10, 160}) {
        if (frame < fired) continue;
        w.flash = std::max(0.0f, 1 - 0.01f * (frame - fired));
        w.cloud = std::max(0.0f, 1 - 0.002f * (frame - fired));
    }
    return w;
}

}  // namespace

TEST(NukeFlash, OffShowsTheWorldsLevelsAsTheyAre) {
    ShownNukeFlash shown;
    for (int f = 0; f < 400; ++f) {
        const WorldLevels w = worldAt(f);
        shown = followNukeFlash(shown, w.flash, w.cloud, false);
        ASSERT_EQ(shown.flash, w.flash) << f;
        ASSERT_EQ(shown.cloud, w.cloud) << f;
    }
}

TEST(NukeFlash, OnRisesOverSeveralFramesStaysDimmerAndFadesWithTheWorld) {
    ShownNukeFlash shown;
    WorldLevels lastWorld;
    float brightestFlash = 0;
    bool cloudCaughtUp = false;
    for (int f = 0; f < 700; ++f) {
        const WorldLevels w = worldAt(f);
        const ShownNukeFlash last = shown;
        shown = followNukeFlash(shown, w.flash, w.cloud, true);
        // A few hundredths a frame at most, up; never above the World's.
        EXPECT_LE(shown.flash - last.flash, 0.03f) << f;
        EXPECT_LE(shown.cloud - last.cloud, 0.05f) << f;
        EXPECT_LE(shown.flash, 0.5f * w.flash) << f;
        EXPECT_LE(shown.cloud, w.cloud) << f;
        // The second missile brightens what the first left; it never darkens it first.
        if (w.cloud >= lastWorld.cloud) {
            EXPECT_GE(shown.cloud, last.cloud) << f;
        }
        brightestFlash = std::max(brightestFlash, shown.flash);
        cloudCaughtUp = cloudCaughtUp || (w.cloud > 0.9f && shown.cloud == w.cloud);
        lastWorld = w;
    }
    // Still a flash to see, and the cloud as strong as the World's once it has come up.
    EXPECT_GT(brightestFlash, 0.25f);
    EXPECT_TRUE(cloudCaughtUp);
    // Gone with the World's.
    EXPECT_EQ(shown.flash, 0);
    EXPECT_EQ(shown.cloud, 0);
}
