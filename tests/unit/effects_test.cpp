// Muzzle light, track print, dust and smoke: sizes, fades, turns and lives.
#include "core/random.h"
#include "anim/animation.h"
#include "core/mathutil.h"
#include "game_fixture.h"
#include "player/effects.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "sized_picture.h"
#include "temp_folder.h"
#include "world/world.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

struct EffectsTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed makes the random start frames of the smoke the same in every run.
        seedRng(world.rng, 3);
    }

    // A wrong count is noted without stopping the test, and an empty list gives null, so callers
    // assert the pointer before using it.
    static GSprite* only() {
        EXPECT_EQ(renderList.size(), 1u);
        return renderList.empty() ? nullptr : renderList.back();
    }
    // Only the pointer's value is looked up and the sprite is never read, so this may be asked
    // about one that has already been removed.
    static bool alive(GSprite* s) {
        return std::find(renderList.begin(), renderList.end(), s) != renderList.end();
    }
    // The tests count life in ticks, which holds while timeStep is 1.
    static void ticks(int n) {
        for (int i = 0; i < n; i++) updateSprites(timeStep);
    }
};

}  // namespace

TEST_F(EffectsTest, MuzzleLightIsScaledFadesInFiftyTicksAndLivesTwoHundred) {
    SizedPicture pic("Data/Graphics/TankShootLight.png", 40, 24);
    spawnMuzzleLight(100, 200, 3);
    GSprite* s = only();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->x, 100);
    EXPECT_EQ(s->y, 200);
    EXPECT_FLOAT_EQ(s->width, 120);
    EXPECT_FLOAT_EQ(s->height, 72);
    EXPECT_EQ(s->angle, 0);
    EXPECT_FLOAT_EQ(s->tint.a, 0.3f);
    EXPECT_EQ(s->depth, 6);
    EXPECT_TRUE(s->mortal);
    EXPECT_EQ(s->life, 200);

    // An even fade from 0.3 over 50 ticks loses 0.006 a tick, so a trace is left after 49.
    ticks(49);
    EXPECT_GT(s->tint.a, 0);
    ticks(1);
    EXPECT_NEAR(s->tint.a, 0, 1e-6);
    // 49 + 1 + 149 makes 199 ticks: the sprite stays listed, invisible, until the 200th removes
    // it.
    ticks(149);
    EXPECT_TRUE(alive(s));
    EXPECT_FLOAT_EQ(s->width, 120);  // it never grows
    ticks(1);
    EXPECT_FALSE(alive(s));
}

TEST_F(EffectsTest, TrackPrintLiesOnTheGroundAtItsAngleAndFadesOverItsLife) {
    SizedPicture pic("Data/Graphics/TankPrint.png", 30, 10);
    spawnTrackPrint(50, 60, 1.25f, 0.5f);
    GSprite* s = only();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->width, 15);
    EXPECT_FLOAT_EQ(s->height, 5);
    EXPECT_FLOAT_EQ(s->angle, 1.25f);
    EXPECT_FLOAT_EQ(s->startAngle, 1.25f);
    EXPECT_EQ(s->tint.a, 1);
    EXPECT_EQ(s->depth, -0.5f);
    EXPECT_EQ(s->life, 100);
    EXPECT_TRUE(s->mortal);

    // Halfway through its 100 ticks the print has lost half its alpha and has not turned.
    ticks(50);
    EXPECT_NEAR(s->tint.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(s->angle, 1.25f);
    ticks(49);
    EXPECT_TRUE(alive(s));
    ticks(1);
    EXPECT_FALSE(alive(s));
}

TEST_F(EffectsTest, DustGrowsFromAFifthToFullSizeTurningAndFading) {
    SizedPicture pic("Data/Graphics/Dust.png", 100, 50);
    spawnDust(10, 20, 0.6f);
    GSprite* s = only();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->width, 20);
    EXPECT_FLOAT_EQ(s->height, 10);
    EXPECT_FLOAT_EQ(s->tint.a, 0.6f);
    EXPECT_EQ(s->depth, 6);
    EXPECT_EQ(s->life, 200);

    // Halfway through 200 ticks: the alpha is down from 0.6 to 0.3, and the turn is half of 45
    // degrees.
    ticks(100);
    EXPECT_NEAR(s->width, 60, 1e-3);  // halfway from 20 to 100
    EXPECT_NEAR(s->height, 30, 1e-3);
    EXPECT_NEAR(s->tint.a, 0.3f, 1e-4);
    EXPECT_NEAR(s->angle, degToRad(22.5f), 1e-4);
    // Width grows by 80 / 200 = 0.4 a tick, so one tick short of the end it is 99.6. Full size is
    // not checked, because the tick that would reach it removes the sprite.
    ticks(99);
    EXPECT_NEAR(s->width, 100 - 0.4f, 1e-3);
    EXPECT_NEAR(s->angle, degToRad(45) * 199 / 200, 1e-4);
    ticks(1);
    EXPECT_FALSE(alive(s));
}

TEST_F(EffectsTest, SmokeBillowsLikeDustAndStartsOnOneOfTheFirstFiveFrames) {
    spawnSmoke(70, 80, 0.9f);
    GSprite* s = only();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->animationSet, nullptr);
    EXPECT_EQ(s->x, 70);
    EXPECT_FLOAT_EQ(s->tint.a, 0.9f);
    EXPECT_EQ(s->depth, 6);
    EXPECT_EQ(s->life, 200);
    EXPECT_TRUE(s->mortal);
    // grow, fade, turn
    EXPECT_EQ(s->actions.size(), 4u);

    // No ticks run in the loop below, so the puffs pile up and the newest is the last in the list.
    destroyAllSprites();
    std::set<int> starts;
    for (int i = 0; i < 200; i++) {
        spawnSmoke(0, 0, 0.3f);
        GAnimation* a = renderList.back()->animationSet->current;
        ASSERT_NE(a, nullptr);
        starts.insert((int)a->position);
        // The start is a whole frame, never a point between two.
        EXPECT_EQ(a->position, (int)a->position);
    }
    const int frames = (int)renderList.back()->animationSet->current->frames.size();
    // Five frames or more give starts 0 to 4; three frames give 0 to 2. With 200 puffs each
    // possible start is expected to turn up, so the set holds last + 1 values.
    const int last = std::min(4, frames - 1);
    EXPECT_EQ(*starts.begin(), 0);
    EXPECT_EQ(*starts.rbegin(), last);
    EXPECT_EQ((int)starts.size(), last + 1);
}

// Zero alpha does not end a sprite early: its life alone decides, and the fade leaves the alpha at
// 0.
TEST_F(EffectsTest, AnInvisiblePuffStillLivesItsFullLife) {
    spawnSmoke(0, 0, 0);
    GSprite* s = only();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tint.a, 0);
    ticks(199);
    EXPECT_TRUE(alive(s));
    EXPECT_EQ(s->tint.a, 0);
    ticks(1);
    EXPECT_FALSE(alive(s));
}

namespace {

// The caches are emptied on the way into another folder and out of it: the same
// relative paths mean other files there.
struct EmptyCaches {
    EmptyCaches() {
        // Sprites go first, since they may still point at the resources freed next.
        destroyAllSprites();
        freeResources();
    }
    ~EmptyCaches() {
        destroyAllSprites();
        freeResources();
    }
};

// A failed ASSERT here returns from this helper only; the calling test runs on.
void writeFile(const std::string& path, const char* text) {
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    fputs(text, f);
    fclose(f);
}

}  // namespace

// A smoke animation shorter than five frames never starts past its last frame.
TEST_F(EffectsTest, ShortSmokeStartsAtMostOnItsLastFrame) {
    TempFolder folder(TempFolder::ENTER);
    // Built after the folder is entered and so destroyed before it is left: both emptyings happen
    // inside the temporary folder.
    EmptyCaches caches;
    // Parents stand before their children, as mkdir makes one level at a time.
    for (const char* d : {"Data", "Data/Graphics", "Data/Graphics/Smoke", "Data/Graphics/Smoke/Puff"})
        ASSERT_EQ(mkdir(d, 0755), 0) << d;
    writeFile("Data/Graphics/Smoke/animations.txt", "Puff 0.2 0 0 \n");
    // The pictures are empty files: the test needs three frames to count, not anything to draw.
    for (const char* name : {"a.png", "b.png", "c.png"})
        writeFile(std::string("Data/Graphics/Smoke/Puff/") + name, "");

    std::set<float> starts;
    for (int i = 0; i < 100; i++) {
        spawnSmoke(0, 0, 0.5f);
        ASSERT_EQ(renderList.back()->animationSet->current->frames.size(), 3u);
        starts.insert(renderList.back()->animationSet->current->position);
    }
    // min(4, 3 - 1) = 2 is the last start allowed. Comparing the whole set also demands that each
    // of the three occurs.
    EXPECT_EQ(starts, (std::set<float>{0, 1, 2}));
}
