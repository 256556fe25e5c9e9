// The world before the first round, and the opening scene with the tank and the armory.
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/input.h"
#include "player/player.h"
#include "render/sprite.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/controls_hint.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/scenery.h"
#include "screens/screens.h"
#include "screens/screenshot.h"
#include "world/world.h"

#include <gtest/gtest.h>

namespace {

// Checks the world at two moments: as the fixture leaves it, and right after gameEnter() has built
// the opening scene. WorldTest adds nothing to GameTest and only gives these tests their suite
// name. Each test starts from a fresh world, so those about the scene call gameEnter() themselves.
// They then read its results from the shared globals: world for the weapon slots and the tank,
// screens for the background, and renderList for the order in which the sprites were registered.
struct WorldTest : GameTest {};

}  // namespace

TEST_F(WorldTest, StartValues) {
    EXPECT_EQ(world.player, nullptr);
    EXPECT_TRUE(world.weaponSlots.empty());
    EXPECT_EQ(world.jeepSpawnTimer, 0);
    EXPECT_EQ(world.jeepPurgeTimer, 50);
    EXPECT_EQ(world.projectilePurgeTimer, 50);
    EXPECT_EQ(world.cratePurgeTimer, 50);
    EXPECT_EQ(world.crateSpawnTimer, 300);
    EXPECT_FALSE(world.gameOver);
}

TEST_F(WorldTest, EnterBuildsArmoryOfSixEmptySlotsWithZapBeforeLaser) {
    // A leftover choice, so the 0 checked at the end has to come from gameEnter().
    world.selectedSlot = 3;
    gameEnter();
    // Stops the test on a wrong size, as the loop below would read past the end of a shorter list.
    ASSERT_EQ(world.weaponSlots.size(), 6u);
    const int kinds[6] = {ITEM_MISSILE, ITEM_HOMING, ITEM_FLAMETHROWER, ITEM_ZAP, ITEM_LASER,
                          ITEM_NUKE};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(world.weaponSlots[i].kind, kinds[i]) << "slot " << i;
        EXPECT_EQ(world.weaponSlots[i].ammo, 0) << "slot " << i;
    }
    EXPECT_EQ(world.selectedSlot, 0);
}

TEST_F(WorldTest, EnterBuildsTheSceneAndTheTank) {
    gameEnter();

    GSprite* bg = screens.backgroundSprite;
    ASSERT_NE(bg, nullptr);
    EXPECT_FLOAT_EQ(bg->x, 512);
    EXPECT_FLOAT_EQ(bg->y, 384);
    EXPECT_FLOAT_EQ(bg->width, 1024);
    EXPECT_FLOAT_EQ(bg->height, 768);
    EXPECT_FLOAT_EQ(bg->baseWidth, 1024);
    EXPECT_FLOAT_EQ(bg->baseHeight, 768);
    // The lowest depth of the four sprites checked here: background -1, hull 1, turret 4, controls
    // 10.
    EXPECT_EQ(bg->depth, -1);

    Player* p = world.player;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 400);
    EXPECT_EQ(p->y, 400);
    EXPECT_EQ(p->maxSpeed, 3.0f);
    EXPECT_EQ(p->life, 200);
    EXPECT_EQ(p->speed, 0);
    EXPECT_EQ(p->fireCooldown, 0);

    GSprite* hull = p->hullSprite;
    ASSERT_NE(hull, nullptr);
    ASSERT_NE(hull->animationSet, nullptr);
    EXPECT_EQ(hull->depth, 1);
    EXPECT_EQ(hull->shadowOffset, 4);
    EXPECT_TRUE(hull->useMotionBlur);
    EXPECT_EQ(hull->pivotX, -1);

    GSprite* turret = p->turretSprite;
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(turret->animationSet, nullptr);
    EXPECT_EQ(turret->depth, 4);
    EXPECT_EQ(turret->shadowOffset, 8);
    EXPECT_EQ(turret->pivotX, 16);
    EXPECT_EQ(turret->pivotY, 46);
    EXPECT_TRUE(turret->useMotionBlur);

    // Registration order: background, controls, hull, turret.
    ASSERT_EQ(renderList.size(), 4u);
    // Compared by pointer: the list must hold the very sprites that screens and the player refer
    // to, not copies.
    EXPECT_EQ(renderList[0], bg);
    GSprite* controls = renderList[1];
    EXPECT_FLOAT_EQ(controls->x, 1024 - 120);
    EXPECT_FLOAT_EQ(controls->y, 2 + CONTROLS_HINT_HEIGHT / 2.0f);  // its top two units down
    EXPECT_EQ(controls->depth, 10);
    EXPECT_FLOAT_EQ(controls->tint.a, 0.8f);
    EXPECT_EQ(renderList[2], hull);
    EXPECT_EQ(renderList[3], turret);
}
