// The virtual screen conversions.
#include "render/screen.h"

#include <gtest/gtest.h>

// Checks the mapping between a virtual screen 768 units high and the display in pixels, in both
// directions. The conversions read the shared globals headlessWidth, headlessHeight and
// aspectRatio, so these are set before each group of checks.
TEST(ScreenSpace, ConvertsAtTwoDisplaySizes) {
    struct Case {
        int w, h;
        float unitX;  // display pixels per virtual unit horizontally
        float virtualW;
    };
    // At 1280x720 the virtual width is 768 * 1280 / 720 = 1365.33, and 1280 / 1365.33 gives 0.9375
    // pixels per unit.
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
    // The virtual width is now 768 * 1.6 = 1228.8, which must land on the right edge of the
    // display.
    EXPECT_FLOAT_EQ(toDisplayX(1228.8f), 1024.0f);
    aspectRatio = 4.0f / 3.0f;
}
