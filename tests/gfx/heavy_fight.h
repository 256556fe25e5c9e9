// The heavy fight the bench measures, played for a drawing test on a fixed clock:
// seed 1234, the flamethrower held, difficulty 200, driving in circles while the
// turret sweeps round. A frame of it can then be drawn more than once, each time
// from the same fields. A test may change the World before each tick (hand the
// tank another weapon) and watch every frame the game draws before its flip.
#pragma once

#include "app/state.h"
#include "app/tick.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "rules/round.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "world/tank.h"
#include "world/world.h"

#include <cmath>
#include <functional>
#include <vector>

struct HeavyFight {
    double (*keptClock)() = clockNow;
    std::vector<float> prev;

    static double& fixedClock() {
        static double t = 0;
        return t;
    }

    static std::function<void()>& watcher() {
        static std::function<void()> w;
        return w;
    }
    static void drawWatched() {
        gameDraw();
        watcher()();
    }

    explicit HeavyFight(int ticks, const std::function<void(int tick)>& beforeTick = {},
                        std::function<void()> watch = {}) {
        clockNow = [] { return fixedClock(); };
        resetTimeStep();
        al_set_target_backbuffer(display);
        gameEnter();
        seedWorld(1234);
        world.weaponSlots[2].ammo = 1000000;
        world.selectedSlot = 2;
        world.difficulty = 200;
        AppState game = gameState();
        watcher() = std::move(watch);
        if (watcher()) game.draw = drawWatched;
        float lastX = 512, lastY = 384;
        for (int t = 0; t < ticks; ++t) {
            if (beforeTick) beforeTick(t);
            runTick(game, [&, t] {
                if (world.player) world.player->life = 200;
                const float a = t * 0.05f;
                TickCommand cmd;
                cmd.cursorPrevX = lastX;
                cmd.cursorPrevY = lastY;
                cmd.play.throttle = 1;
                cmd.play.steer = 1;
                cmd.play.fireWeapon = true;
                cmd.cursorX = lastX = 512 + 300 * std::cos(a);
                cmd.cursorY = lastY = 384 + 300 * std::sin(a);
                cmd.play.aimX = toVirtualX(cmd.cursorX);
                cmd.play.aimY = toVirtualY(cmd.cursorY);
                return cmd;
            });
            fixedClock() += 1.0 / 60;
        }
        // drawSprite moves prevX on: every frame drawn afterwards starts from these.
        for (GSprite* sp : renderList) prev.insert(prev.end(), {sp->prevX, sp->prevY, sp->prevAngle});
    }

    // Every sprite's previous place as the last tick left it.
    void rewind() {
        size_t i = 0;
        for (GSprite* sp : renderList) {
            sp->prevX = prev[i++];
            sp->prevY = prev[i++];
            sp->prevAngle = prev[i++];
        }
    }

    ~HeavyFight() {
        watcher() = nullptr;
        clearRoundScreens();
        resetWorld();
        destroyAllSprites();
        clockNow = keptClock;
        resetTimeStep();
    }
};
