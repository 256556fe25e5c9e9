// Toggled firing in a round: what the World fires and the replay keeps, and where
// the latch lets go (a new round, a pause, the round's end).
#include "core/log.h"
#include "core/random.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/firing.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "records/replay_file.h"
#include "records/replay_record.h"
#include "rules/round.h"
#include "screens/screens.h"
#include "world/projectile.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FiringRound : GameTest {
    std::vector<std::string> log;

    void SetUp() override {
        GameTest::SetUp();
        seedRng(world.rng, 7);
        firingMode = FIRING_TOGGLE;
        firingLatch = FiringLatch{};
        setLogCapture(&log);
    }
    void TearDown() override {
        firingMode = FIRING_HOLD;
        firingLatch = FiringLatch{};
        clearRoundScreens();  // the Game Over panel a round's end built
        clearRound();
        GameTest::TearDown();
    }

    // A tick of the left button: pressed in it, and held.
    static TickCommand gun(bool pressed, bool held) {
        TickCommand c;
        c.wentDown[ACTION_FIRE_GUN] = pressed;
        c.play.fireGun = held;
        return c;
    }
    // The tank's shots: a tick that fires starts its cooldown again.
    int shots = 0;
    void tick(const TickCommand& c) {
        const float before = world.player ? world.player->fireCooldown : 0;
        gameUpdate(c);
        if (world.player && world.player->fireCooldown > before) ++shots;
    }
    // A tap: down for a tick, then up for the rest.
    void tap(int ticksAfter) {
        tick(gun(true, true));
        for (int i = 0; i < ticksAfter; ++i) tick(gun(false, false));
    }
    void enterRound() {
        chooseFirstRoundSeed(777);
        gameEnter();
        shots = 0;
    }
    int logged(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }
};

}  // namespace

// The gun fires once every five ticks for as long as it is latched: three shots in
// twelve ticks from one tap, one with Hold.
TEST_F(FiringRound, ATapKeepsTheGunFiringUntilTheNextTap) {
    const struct {
        FiringMode mode;
        int afterFirstTap, afterSecondTap;
    } cases[] = {
        {FIRING_TOGGLE, 3, 3},
        {FIRING_HOLD, 1, 2},
    };
    for (const auto& c : cases) {
        freshWorld();
        firingMode = c.mode;
        enterRound();
        tap(11);
        EXPECT_EQ(shots, c.afterFirstTap) << FIRING_MODES[c.mode].name;
        tap(11);
        EXPECT_EQ(shots, c.afterSecondTap) << FIRING_MODES[c.mode].name;
    }
}

TEST_F(FiringRound, ARoundStartsWithNothingLatched) {
    enterRound();
    tap(0);
    ASSERT_TRUE(firingLatch.on[0]);
    startNewRound();
    EXPECT_FALSE(firingLatch.on[0]);
    shots = 0;
    for (int i = 0; i < 12; ++i) tick(gun(false, false));
    EXPECT_EQ(shots, 0);
}

// A pause lets go: after it the gun waits for a press, wherever the pause came from.
TEST_F(FiringRound, APauseLetsGoOfTheLatch) {
    const struct {
        const char* what;
        TickCommand pausing;
    } cases[] = {
        {"the pause key", [] { TickCommand c; c.pause = true; return c; }()},
        {"the window losing the focus", [] { TickCommand c; c.focusLost = true; return c; }()},
    };
    for (const auto& c : cases) {
        freshWorld();
        enterRound();
        tap(0);
        gameUpdate(c.pausing);
        EXPECT_TRUE(screens.paused) << c.what;
        EXPECT_FALSE(firingLatch.on[0]) << c.what;
        TickCommand resume;
        resume.pause = true;
        gameUpdate(resume);
        ASSERT_FALSE(screens.paused) << c.what;
        shots = 0;
        for (int i = 0; i < 12; ++i) tick(gun(false, false));
        EXPECT_EQ(shots, 0) << c.what;
    }
}

// The replay holds the latched firing tick by tick, and the round's end lets go:
// after Game Over a press latches nothing.
TEST_F(FiringRound, TheReplayKeepsTheLatchedFiringAndTheRoundsEndLetsGo) {
    enterRound();
    tap(3);
    // Last hit point, and a bullet about to reach the tank.
    world.player->life = 1;
    Projectile* shot = new Projectile;
    initProjectile(shot, 400, 420, -1.5707964f, PROJECTILE_BULLET, 0);
    world.projectiles.push_back(shot);
    tick(gun(false, false));
    ASSERT_TRUE(world.gameOver);
    EXPECT_FALSE(firingLatch.on[0]);
    EXPECT_EQ(logged("Firing: machine gun off after 5 ticks"), 1);
    tap(2);
    EXPECT_FALSE(firingLatch.on[0]);
    EXPECT_EQ(logged("Firing: machine gun on"), 1);

    ASSERT_TRUE(haveLastReplay);
    std::string fired;
    for (const ReplayTick& t : allTicks(lastReplay.ticks)) fired += t.cmd.fireGun ? '1' : '0';
    EXPECT_EQ(fired, "11111");
}
