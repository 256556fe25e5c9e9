// The flash count on made-up frames: what it must catch and what it must let pass.
#include "flash_count.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Small frames: regions of 21 x 16 pixels at half steps, a quarter of one is 84 pixels.
const int W = 64, H = 48;

struct Colour {
    unsigned char r, g, b;
};
const Colour BLACK{0, 0, 0}, WHITE{255, 255, 255};

using Painter = std::function<Colour(int frame, int x, int y)>;

FlashCount countFrames(int frames, const Painter& paint) {
    FlashCount count = startFlashCount(W, H);
    std::vector<unsigned char> rgba((size_t)W * H * 4);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Colour c = paint(f, x, y);
                unsigned char* p = &rgba[((size_t)y * W + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
        countFlashes(count, rgba.data());
    }
    return count;
}

// Half the period in one colour, half in the other.
Painter blinking(double hertz, Colour on, Colour off) {
    return [=](int f, int, int) {
        const double periods = f * hertz / FLASH_FRAMES_PER_SECOND;
        return periods - (long)periods < 0.5 ? on : off;
    };
}

// The blink inside a square of side pixels only, black around it.
Painter inSquare(int side, Painter inner) {
    return [=](int f, int x, int y) {
        return x >= 20 && x < 20 + side && y >= 16 && y < 16 + side ? inner(f, x, y) : BLACK;
    };
}

unsigned char grey(int level) { return (unsigned char)(level < 0 ? 0 : (level > 255 ? 255 : level)); }

}  // namespace

TEST(FlashCount, CountsFlashesInAnySecondOfARegion) {
    struct Case {
        const char* name;
        Painter paint;
        int flashes, redFlashes;
    };
    const Case cases[] = {
        {"white and black at 4 Hz", blinking(4, WHITE, BLACK), 4, 0},
        {"white and black at 2 Hz", blinking(2, WHITE, BLACK), 2, 0},
        {"white and black at 3 Hz", blinking(3, WHITE, BLACK), 3, 0},
        // Two seconds of fading up and down are one flash, though it moves by 1 each way.
        {"a slow fade up and down",
         [](int f, int, int) {
             const int g = grey(f < 60 ? f * 255 / 59 : (119 - f) * 255 / 59);
             return Colour{(unsigned char)g, (unsigned char)g, (unsigned char)g};
         },
         1, 0},
        // Both states bright: the darker one is not below 0.8.
        {"white and light grey at 4 Hz", blinking(4, WHITE, Colour{237, 237, 237}), 0, 0},
        // Luminance moves by under 0.1, the red measure by over 100.
        {"red and darker red at 4 Hz", blinking(4, Colour{255, 0, 0}, Colour{200, 0, 0}), 0, 4},
        {"red and black at 4 Hz", blinking(4, Colour{255, 0, 0}, BLACK), 4, 4},
        // A square of 64 pixels is under a quarter of every region, one of 100 is over.
        {"8 x 8 pixels at 4 Hz", inSquare(8, blinking(4, WHITE, BLACK)), 0, 0},
        {"10 x 10 pixels at 4 Hz", inSquare(10, blinking(4, WHITE, BLACK)), 4, 0},
    };
    for (const Case& c : cases) {
        const FlashCount count = countFrames(2 * FLASH_FRAMES_PER_SECOND, c.paint);
        EXPECT_EQ(count.luminance.mostFlashes, c.flashes) << c.name;
        EXPECT_EQ(count.red.mostFlashes, c.redFlashes) << c.name;
    }
}

// A flash whose pixels light a frame apart, a fifth of them in each frame, still
// flashes as one area.
TEST(FlashCount, AFlashLightingInStepsIsStillAFlash) {
    const FlashCount count = countFrames(2 * FLASH_FRAMES_PER_SECOND, [](int f, int x, int) {
        const int phase = f % 15;
        return phase >= x % 5 && phase < 8 ? WHITE : BLACK;
    });
    EXPECT_EQ(count.luminance.mostFlashes, 4);
}

TEST(FlashCount, BiggestRiseIsWhatAQuarterOfTheScreenMadeInOneFrame) {
    struct Case {
        const char* name;
        int rows;             // the top rows that turn grey on frame 1
        unsigned char level;  // in the grey
        float rise;
    };
    const Case cases[] = {
        {"half the screen to 50 % grey", H / 2, 128, 0.216f},
        {"a third of the screen to 50 % grey", H / 3, 128, 0.216f},
        {"a fifth of the screen to white", H / 5, 255, 0},
        {"all of it to 20 % grey", H, 51, 0.033f},
    };
    for (const Case& c : cases) {
        const FlashCount count = countFrames(3, [&](int f, int, int y) {
            return f >= 1 && y < c.rows ? Colour{c.level, c.level, c.level} : BLACK;
        });
        EXPECT_NEAR(count.biggestRise, c.rise, 0.001f) << c.name;
        EXPECT_EQ(count.biggestFall, 0) << c.name;
    }
}

TEST(FlashCount, LuminanceAndRedFollowTheDefinitions) {
    EXPECT_NEAR(relativeLuminance(255, 255, 255), 1, 1e-5);
    EXPECT_NEAR(relativeLuminance(0, 0, 0), 0, 1e-6);
    EXPECT_NEAR(relativeLuminance(255, 0, 0), 0.2126f, 1e-5);
    EXPECT_NEAR(relativeLuminance(128, 128, 128), 0.2159f, 1e-4);
    EXPECT_NEAR(saturatedRed(255, 0, 0), 320, 1e-3);
    // Orange is not a saturated red, however much R - G - B it has.
    EXPECT_EQ(saturatedRed(255, 160, 0), 0);
    EXPECT_EQ(saturatedRed(0, 0, 0), 0);
}
