// The opening scene, the armory and its two helpers.
#include "game/game.h"
#include "game_fixture.h"
#include "input/input.h"
#include "player/armory.h"
#include "player/player.h"
#include "render/sprite.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    world.selectedSlot = 3;
    gameEnter();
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

    GSprite* bg = world.backgroundSprite;
    ASSERT_NE(bg, nullptr);
    EXPECT_FLOAT_EQ(bg->x, 512);
    EXPECT_FLOAT_EQ(bg->y, 384);
    EXPECT_FLOAT_EQ(bg->width, 1024);
    EXPECT_FLOAT_EQ(bg->height, 768);
    EXPECT_FLOAT_EQ(bg->baseWidth, 1024);
    EXPECT_FLOAT_EQ(bg->baseHeight, 768);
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
    EXPECT_EQ(renderList[0], bg);
    GSprite* controls = renderList[1];
    EXPECT_FLOAT_EQ(controls->x, 1024 - 120);
    EXPECT_FLOAT_EQ(controls->y, 50);
    EXPECT_EQ(controls->depth, 10);
    EXPECT_FLOAT_EQ(controls->tint.a, 0.8f);
    EXPECT_EQ(renderList[2], hull);
    EXPECT_EQ(renderList[3], turret);
}

TEST_F(WorldTest, SelectSlotStep) {
    struct Case {
        const char* what;
        std::vector<int> ammo;
        int from;
        int direction;
        int expected;
    };
    const Case cases[] = {
        {"all empty, forward keeps 0", {0, 0, 0, 0, 0, 0}, 0, +1, 0},
        {"all empty, back keeps 0", {0, 0, 0, 0, 0, 0}, 0, -1, 0},
        {"2 and 4 loaded: 0 -> 2", {0, 0, 5, 0, 5, 0}, 0, +1, 2},
        {"2 and 4 loaded: 2 -> 4", {0, 0, 5, 0, 5, 0}, 2, +1, 4},
        {"2 and 4 loaded: past the last loaded back to 0", {0, 0, 5, 0, 5, 0}, 4, +1, 0},
        {"2 and 4 loaded: 4 -> 2", {0, 0, 5, 0, 5, 0}, 4, -1, 2},
        {"2 and 4 loaded: 2 -> 0", {0, 0, 5, 0, 5, 0}, 2, -1, 0},
        {"only 5 loaded: 0 -> 5", {0, 0, 0, 0, 0, 1}, 0, +1, 5},
        {"only 5 loaded: clamped on the loaded last slot", {0, 0, 0, 0, 0, 1}, 5, +1, 5},
        {"neighbour loaded", {0, 3, 0, 0, 0, 0}, 0, +1, 1},
        {"back from 1 always reaches 0", {0, 3, 0, 0, 0, 0}, 1, -1, 0},
        {"back skips empties to a loaded one", {0, 3, 0, 0, 0, 7}, 5, -1, 1},
    };
    for (const Case& c : cases) {
        setArmory(c.ammo, c.from);
        selectSlotStep(c.direction);
        EXPECT_EQ(world.selectedSlot, c.expected) << c.what;
    }
}

TEST_F(WorldTest, ConsumeAmmo) {
    struct Case {
        const char* what;
        int slot;
        int ammo;
        int amount;
        int expectedAmmo;
        int expectedSlot;
    };
    const Case cases[] = {
        {"last round falls back to slot 0", 1, 1, 1, 0, 0},
        {"rounds left keep the slot", 2, 35, 1, 34, 2},
        {"overdraw is put back to 0", 3, 2, 5, 0, 0},
        {"slot 0 never goes negative", 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> ammo(6, 0);
        ammo[c.slot] = c.ammo;
        setArmory(ammo, c.slot);
        consumeAmmo(c.amount);
        EXPECT_EQ(world.weaponSlots[c.slot].ammo, c.expectedAmmo) << c.what;
        EXPECT_EQ(world.selectedSlot, c.expectedSlot) << c.what;
    }
}
