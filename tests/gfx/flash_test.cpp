// The game's own frames at 60 Hz, read back and counted for flashes as WCAG 2.3.1
// counts them (tests/flash/flash_count.h), with Reduce flashing off and on: the heavy
// fight with the flamethrower, and the tank firing nuclear missiles as fast as their
// cool-down lets it. Off must keep to three flashes a second; on, besides, no frame
// may brighten a quarter of the screen by 0.1 or more.
#include "all_pixels.h"
#include "flash_count.h"
#include "heavy_fight.h"

#include "player/armory.h"
#include "render/screen.h"
#include "screens/nuke_flash.h"
#include "world/checksum.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// The field shows from the second frame on; its coming up out of black is no flash.
const int WARM_UP = 60;

struct Fight {
    const char* name;
    int ticks;
    int weaponFromWarmUp;  // an item kind; -1 keeps the flamethrower
};

struct Watched {
    FlashCount count;
    uint32_t checksum = 0;
    int nukesFired = 0;
};

Watched watch(const Fight& fight, bool reduce) {
    reduceFlashing = reduce;
    Watched w;
    // One pixel in two each way is counted: a quarter of a region is as big a share.
    w.count = startFlashCount(displayWidthPx(), displayHeightPx(), 2);
    int frame = 0;
    float lastFlash = 0;
    const auto beforeTick = [&](int tick) {
        if (world.nukeFlash > lastFlash) ++w.nukesFired;
        lastFlash = world.nukeFlash;
        if (tick != WARM_UP || fight.weaponFromWarmUp < 0) return;
        const int slot = armoryRowOfKind(fight.weaponFromWarmUp);
        world.weaponSlots[slot].ammo = 1000000;
        world.selectedSlot = slot;
    };
    const auto countFrame = [&] {
        if (frame++ >= WARM_UP) countFlashes(w.count, allPixels(al_get_backbuffer(display)).data());
    };
    {
        HeavyFight played(fight.ticks, beforeTick, countFrame);
        w.checksum = worldChecksum();
    }
    reduceFlashing = false;
    return w;
}

void print(const Fight& fight, bool reduce, const FlashCount& c) {
    printf("%s, reduce flashing %s: %d frames, most flashes in any second %d (red %d), "
           "biggest one-frame rise over a quarter of the screen %.3f (frame %d), fall %.3f\n",
           fight.name, reduce ? "on" : "off", c.frames, c.luminance.mostFlashes,
           c.red.mostFlashes, c.biggestRise, c.biggestRiseFrame, c.biggestFall);
}

}  // namespace

TEST(Flashes, FightsKeepUnderTheFlashLinesAndReducedFlashingUnderTheRiseLine) {
    ASSERT_TRUE(std::filesystem::exists("Data/Graphics/Background.png"))
        << "run from the game's folder";
    ASSERT_EQ(displayWidthPx(), 1024);
    ASSERT_EQ(displayHeightPx(), 768);
    const Fight fights[] = {
        {"flamethrower", WARM_UP + 300, -1},
        // Three missiles 200 ticks apart, and the last one's flash gone.
        {"nuclear missiles", WARM_UP + 520, ITEM_NUKE},
    };
    for (const Fight& fight : fights) {
        SCOPED_TRACE(fight.name);
        uint32_t checksums[2] = {};
        for (const bool reduce : {false, true}) {
            SCOPED_TRACE(reduce ? "reduce flashing on" : "reduce flashing off");
            const Watched w = watch(fight, reduce);
            print(fight, reduce, w.count);
            checksums[reduce] = w.checksum;
            EXPECT_EQ(w.nukesFired, fight.weaponFromWarmUp == ITEM_NUKE ? 3 : 0);
            EXPECT_LE(w.count.luminance.mostFlashes, FLASH_LIMIT_PER_SECOND);
            EXPECT_LE(w.count.red.mostFlashes, FLASH_LIMIT_PER_SECOND);
            if (reduce) {
                EXPECT_LT(w.count.biggestRise, FLASH_LUMINANCE_CHANGE)
                    << "frame " << w.count.biggestRiseFrame << " of the count";
            }
        }
        // A display choice: the round went the same.
        EXPECT_EQ(checksums[0], checksums[1]);
    }
}
