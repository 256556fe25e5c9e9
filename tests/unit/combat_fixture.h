// Shared set-up for the combat tests: an empty world with a tank and the armory.
#pragma once

#include "core/log.h"
#include "core/random.h"
#include "game_fixture.h"
#include "input/input.h"
#include "placers.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "render/draw.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "rules/crates.h"
#include "rules/jeeps.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdlib>

class CombatTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        seedRng(world.rng, 20240611);
    }

    void freshWorld() override {
        GameTest::freshWorld();
        world.player = new Player;  // at (400, 400) with 200 life; no sprites
        setArmory({}, UNLIMITED_SLOT);
    }

    // A projectile that stays where it is put (speed 0), so hits are tested at that exact spot.
    static Projectile* placeProjectile(float x, float y, float angle, int kind,
                                       Jeep* target = nullptr) {
        Projectile* p = new Projectile;
        initProjectile(p, x, y, angle, kind, target ? target->id : 0);
        p->speed = 0;
        world.projectiles.push_back(p);
        return p;
    }

    static int countDead() {
        int n = 0;
        for (Jeep* j : world.jeeps) n += j->dead ? 1 : 0;
        return n;
    }

    static void setSlot(int slot, int ammo) {
        world.weaponSlots[slot].ammo = ammo;
        world.selectedSlot = slot;
    }
};
