// How much the interface grows: automatic from the display's height, or the
// player's factor.
#include "render/interface_scale.h"
#include "render/screen.h"

#include <gtest/gtest.h>

namespace {

struct InterfaceScaleTest : ::testing::Test {
    void TearDown() override {
        interfaceScaleSetting = INTERFACE_SCALE_AUTO;
        headlessWidth = 1024;
        headlessHeight = 768;
    }
};

}  // namespace

TEST_F(InterfaceScaleTest, AutomaticIsTheHeightOver768InQuartersNeverBelowOne) {
    const struct {
        int height;
        float scale;
    } cases[] = {{480, 1}, {768, 1}, {800, 1}, {959, 1}, {960, 1.25f}, {1080, 1.25f},
                 {1152, 1.5f}, {1440, 1.75f}, {1536, 2}, {2160, 2.75f}, {4320, 5.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(autoInterfaceScale(c.height), c.scale) << c.height;
}

TEST_F(InterfaceScaleTest, TheSettingReplacesTheAutomaticFactor) {
    const struct {
        float setting;
        int height;
        float pixels;   // the factor of sizes in display pixels
        float virtualUnits;  // the factor of sizes that already follow the height
    } cases[] = {
        {INTERFACE_SCALE_AUTO, 480, 1, 480 / 768.0f},
        {INTERFACE_SCALE_AUTO, 768, 1, 1},
        {INTERFACE_SCALE_AUTO, 800, 1, 800 / 768.0f},
        {INTERFACE_SCALE_AUTO, 1080, 1.25f, 1080 / 768.0f},
        {INTERFACE_SCALE_AUTO, 2160, 2.75f, 2160 / 768.0f},
        {1.5f, 768, 1.5f, 1.5f},
        {2, 800, 2, 2 * 800 / 768.0f},
        {2, 1080, 2, 1.6f * 1080 / 768.0f},
        // A smaller factor than the screen's leaves what follows the height as it was.
        {1, 2160, 1, 2160 / 768.0f},
    };
    for (const auto& c : cases) {
        interfaceScaleSetting = c.setting;
        headlessHeight = c.height;
        EXPECT_FLOAT_EQ(interfaceScale(), c.pixels) << c.setting << " at " << c.height;
        EXPECT_FLOAT_EQ(interfaceUnitScale(), c.virtualUnits) << c.setting << " at " << c.height;
    }
}
