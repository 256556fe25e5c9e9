// A blank game for the world, HUD, tank, effects and combat tests: no records,
// no sprites, no input, a 4:3 view and a step of one tick.
#pragma once

#include "app/app.h"
#include "app/input.h"
#include "app/log.h"
#include "game/world.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <vector>

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWorld();
        destroyAllSprites();
        resetInput();
        aspectRatio = 4.0f / 3.0f;
        timeStep = 1.0;
    }

    void TearDown() override {
        setLogCapture(nullptr);
        timeStep = 1.0;
        resetInput();
        resetWorld();
        destroyAllSprites();
    }

    // Six slots with the armory's kinds, loaded where ammo says so.
    static void setArmory(const std::vector<int>& ammo, int selected) {
        const int kinds[6] = {0, 2, 3, 5, 4, 6};
        world.weaponSlots.clear();
        for (int i = 0; i < 6; i++) world.weaponSlots.push_back(WeaponSlot{ammo[i], kinds[i]});
        world.selectedSlot = selected;
    }
};
