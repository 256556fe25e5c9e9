// What the HUD reads out, and the Game Over panel's sprite.
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/input.h"
#include "player/player.h"
#include "records/round_score.h"
#include "render/drawing_setup.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_layout.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/scenery.h"
#include "screens/screenshot.h"
#include "world/depth.h"
#include "world/world.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Checks what the HUD functions return for a given game state, and how the Game Over panel's
// sprite changes over time. The fixture runs gameEnter() after the base setup, so every test
// starts in a round just entered, which is where the first expectations of score 0 and life 200
// come from. The tests then write straight into the shared world and call the same functions
// again, so a readout has to follow the current state. The panel test instead steps the sprites by
// hand with updateSprites().
struct HudTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        gameEnter();
    }
};

}  // namespace

TEST_F(HudTest, StatusTexts) {
    EXPECT_EQ(scoreText(), "Score: 0");
    EXPECT_EQ(lifeText(), "Life: 200");
    world.score = 1234;
    world.player->life = 57;
    EXPECT_EQ(scoreText(), "Score: 1234");
    EXPECT_EQ(lifeText(), "Life: 57");
    // The fraction is cut off, not rounded: 3.99 still reads 3.
    world.difficulty = 3.99f;
    EXPECT_EQ(difficultyText(), "Difficulty: 3");
}

// Slot 4 keeps its 90 while slot 3 is read, so the final "7" shows that the count follows
// selectedSlot and not simply a slot that has ammo.
TEST_F(HudTest, AmmoCountOfTheSelectedSlot) {
    EXPECT_EQ(ammoCountText(), "Inf.");
    world.weaponSlots[4].ammo = 90;
    world.selectedSlot = 4;
    EXPECT_EQ(ammoCountText(), "90");
    world.weaponSlots[3].ammo = 7;
    world.selectedSlot = 3;
    EXPECT_EQ(ammoCountText(), "7");
}

// One round is enough for a slot to show, as slot 5 does here, while slots 1, 2 and 4 stay hidden.
TEST_F(HudTest, ArmoryStripShowsSlotZeroAndLoadedSlotsOnly) {
    for (int i = 0; i < 6; i++) EXPECT_EQ(armoryStripShows(i), i == 0) << i;
    world.weaponSlots[3].ammo = 40;
    world.weaponSlots[5].ammo = 1;
    const bool shown[6] = {true, false, false, true, false, true};
    for (int i = 0; i < 6; i++) EXPECT_EQ(armoryStripShows(i), shown[i]) << i;
}

TEST_F(HudTest, IconsGoBySlotNotByKind) {
    EXPECT_STREQ(weaponIconPath(0), "Data/Graphics/Weapons/Missile.png");
    EXPECT_STREQ(weaponIconPath(1), "Data/Graphics/Weapons/HomingMissile.png");
    EXPECT_STREQ(weaponIconPath(2), "Data/Graphics/Weapons/Flamethrower.png");
    EXPECT_STREQ(weaponIconPath(3), "Data/Graphics/Weapons/ZapGun.png");
    EXPECT_STREQ(weaponIconPath(4), "Data/Graphics/Weapons/LaserGun.png");
    EXPECT_STREQ(weaponIconPath(5), "Data/Graphics/Weapons/NuclearMissile.png");
}

// The scale ends at -1, not at 0, so its middle is (200 - 1) / 2 = 99.5, where red and green are
// both one half.
TEST_F(HudTest, LifeColourRunsFromGreenToRed) {
    const ALLEGRO_COLOR full = lifeColour(200);
    EXPECT_NEAR(full.r, 0, 1e-6);
    EXPECT_NEAR(full.g, 1, 1e-6);
    EXPECT_NEAR(full.b, 0, 1e-6);
    const ALLEGRO_COLOR gone = lifeColour(-1);
    EXPECT_NEAR(gone.r, 1, 1e-6);
    EXPECT_NEAR(gone.g, 0, 1e-6);
    const ALLEGRO_COLOR half = lifeColour(99.5f);
    EXPECT_NEAR(half.r, 0.5f, 1e-3);
    EXPECT_NEAR(half.g, 0.5f, 1e-3);
    EXPECT_NEAR(half.a, 1, 1e-6);
}

TEST_F(HudTest, GameOverPanelSpriteGrowsAndFadesInOverOneHundredFiftyTicks) {
    ALLEGRO_BITMAP* panel = createMemoryBitmap(600, 300);
    ASSERT_NE(panel, nullptr);

    GSprite* s = addGameOverPanelSprite(panel);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->bitmap, nullptr);
    EXPECT_EQ(s->bitmap->path, "ScoreShow");
    // The sprite's bitmap wraps the very panel passed in, not a copy.
    EXPECT_EQ(s->bitmap->bitmap, panel);
    EXPECT_FLOAT_EQ(s->x, 512);
    EXPECT_FLOAT_EQ(s->y, GAME_OVER_PANEL_Y);  // above the table of the best rounds
    EXPECT_FLOAT_EQ(s->width, 300);
    EXPECT_FLOAT_EQ(s->height, 150);
    EXPECT_GT(s->depth, DEPTH_OVERLAY);  // over the controls picture; a menu hides it
    EXPECT_EQ(s->tint.a, 0);

    // Halfway, after 75 of 150 ticks, the width has gone from 300 to 450 and the alpha from 0 to
    // 0.5. The 100 ticks that follow run 25 past the end, so the size and alpha must stop at their
    // final values and not overshoot.
    for (int i = 0; i < 75; i++) updateSprites(timeStep);
    EXPECT_NEAR(s->width, 450, 1e-2);
    EXPECT_NEAR(s->tint.a, 0.5f, 1e-3);
    for (int i = 0; i < 100; i++) updateSprites(timeStep);
    EXPECT_NEAR(s->width, 600, 1e-2);
    EXPECT_NEAR(s->height, 300, 1e-2);
    EXPECT_NEAR(s->tint.a, 1, 1e-6);
    EXPECT_GT(s->life, 0);  // stays for good

    // The wrapper's pointer is taken while the sprite still exists, because s must not be used
    // after destroyAllSprites(). The test then frees the wrapper and the panel bitmap itself.
    GBitmap* wrapper = s->bitmap;
    destroyAllSprites();
    delete wrapper;
    al_destroy_bitmap(panel);
}
