// A blank game for the world, HUD, tank, effects and combat tests: no records,
// no sprites, no input, a 4:3 view and a step of one tick.
#pragma once

#include "core/log.h"
#include "core/timestep.h"
#include "input/bindings.h"
#include "input/command.h"
#include "input/input.h"
#include "player/armory.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "screens/screens.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <vector>

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { freshWorld(); }

    void TearDown() override {
        setLogCapture(nullptr);
        timeStep = 1.0;
        resetInput();
        screens = Screens{};
        resetWorld();
        destroyAllSprites();
    }

    // The start of every test, and of every case of a table that needs a clean slate.
    // Fixtures that put more in their World extend it.
    virtual void freshWorld() {
        // Forgotten like the World's records: a test that made a panel frees it.
        screens = Screens{};
        resetWorld();
        destroyAllSprites();
        resetInput();
        aspectRatio = 4.0f / 3.0f;
        timeStep = 1.0;
    }

    // The command the input tables hold now, read through the default bindings as a
    // tick reads it: a test holds keys and places the mouse, the game reads the command.
    static TickCommand heldCommand() {
        CommandState state;
        return buildTickCommand(defaultBindings(), state, 0, 0, (float)displayWidthPx(),
                                (float)displayHeightPx());
    }

    // One slot per armory record with its kind, loaded where ammo says so (slots past
    // the end of ammo stay empty).
    static void setArmory(const std::vector<int>& ammo, int selected) {
        world.weaponSlots.clear();
        for (int i = 0; i < ARMORY_SLOTS; i++) {
            const int rounds = i < static_cast<int>(ammo.size()) ? ammo[i] : 0;
            world.weaponSlots.push_back(WeaponSlot{rounds, ARMORY[i].kind});
        }
        world.selectedSlot = selected;
    }
};
