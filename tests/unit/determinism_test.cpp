// A round is a function of its seed, its commands and its time steps.
#include "core/log.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/command.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/play_again.h"
#include "screens/scenery.h"
#include "screens/screenshot.h"
#include "world/crate.h"
#include "world/jeep.h"
#include "world/projectile.h"
#include "world/tank.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What the World holds after a round, field by field.
struct Snapshot {
    // operator== lists every field by hand, so a field added here must be added there too, or a
    // difference in it passes unnoticed.
    int32_t score = 0;
    float difficulty = 0;
    bool gameOver = false;
    std::vector<float> tank;  // x, y, hull, turret, speed, life
    // Each object is flattened into consecutive floats in the order of its list in the World: five
    // for a jeep, four for a projectile or a crate. The same objects in another order therefore
    // count as a different round.
    std::vector<float> jeeps, projectiles, crates;
    std::vector<int32_t> ammo;
    int32_t selected = 0;
    // One random draw more or less in a run shows here even when the objects still agree.
    uint64_t rngState = 0;
    // These are gathered while the round runs, not read at its end. kills grows by one for each
    // dead jeep still listed after a tick, so a jeep lying dead for three ticks adds three.
    int maxJeeps = 0, maxProjectiles = 0, crateCount = 0, kills = 0;

    // Floats are compared exactly, with no tolerance: a drift in the last bit is already another
    // round.
    bool operator==(const Snapshot& o) const {
        return score == o.score && difficulty == o.difficulty && gameOver == o.gameOver &&
               tank == o.tank && jeeps == o.jeeps && projectiles == o.projectiles &&
               crates == o.crates && ammo == o.ammo && selected == o.selected &&
               rngState == o.rngState && maxJeeps == o.maxJeeps &&
               maxProjectiles == o.maxProjectiles && crateCount == o.crateCount &&
               kills == o.kills;
    }
};

// The player's hands: driving in swerves, the gun always, the weapons in bursts,
// each weapon chosen in turn, the turret sweeping round.
TickCommand scripted(int t) {
    TickCommand cmd;
    // Reverse in ticks 270 to 359 of every 360, forward otherwise.
    cmd.play.throttle = (t / 90) % 4 == 3 ? -1.0f : 1.0f;
    // The second test counts only where the first fails: ticks 0 to 49 steer 1, 50 to 69 steer -1,
    // and 70 to 149 run straight.
    cmd.play.steer = (t / 50) % 3 == 0 ? 1.0f : ((t / 70) % 3 == 0 ? -1.0f : 0.0f);
    cmd.play.boost = (t / 200) % 3 == 1;
    cmd.play.fireGun = true;
    cmd.play.fireWeapon = (t / 40) % 2 == 0;
    // The entry moves on every 150 ticks and wraps at CHOOSABLE_WEAPONS, but it is true only on
    // the first of those ticks, so each choice is a single press.
    cmd.play.chooseWeapon[(t / 150) % CHOOSABLE_WEAPONS] = t % 150 == 0;
    cmd.play.nextWeapon = t % 400 == 399;
    // At 0.04 radians a tick the aim goes round its ellipse about (512, 384) in some 157 ticks.
    const float a = t * 0.04f;
    cmd.play.aimX = 512 + 300 * std::cos(a);
    cmd.play.aimY = 384 + 250 * std::sin(a);
    return cmd;
}

// Time steps that wander as a loaded machine's do.
double stepOf(int t) { return 0.6 + 0.2 * (t % 7) + (t % 97 == 0 ? 1.5 : 0.0); }

struct DeterminismTest : GameTest {
    void TearDown() override {
        clearRound();
        GameTest::TearDown();
    }

    // Clearing first lets one test play several rounds: whatever an earlier round leaves behind
    // that sways the next shows up as a difference between snapshots.
    Snapshot play(uint32_t seed, int ticks) {
        clearRound();
        beginRound(seed);
        // Ammunition for every weapon, so each of them fires in the round.
        const int32_t ammo[] = {0, 30, 300, 80, 120, 2};
        // Both bounds are needed: slots past the sixth keep what beginRound gave them, and fewer
        // slots are not overrun.
        for (size_t i = 0; i < world.weaponSlots.size() && i < 6; ++i)
            world.weaponSlots[i].ammo = ammo[i];
        Snapshot s;
        for (int t = 0; t < ticks; ++t) {
            // gameUpdate takes no step argument, so the global is set before each call. Tick 0
            // gives 0.6 + 0 + 1.5 = 2.1, tick 6 gives 1.8, and tick 97 gives 3.3.
            timeStep = stepOf(t);
            const int before = (int)world.jeeps.size();
            gameUpdate(scripted(t));
            s.maxJeeps = std::max(s.maxJeeps, before);
            s.maxProjectiles = std::max(s.maxProjectiles, (int)world.projectiles.size());
            for (const Jeep* j : world.jeeps) s.kills += j->dead ? 1 : 0;
            s.crateCount = std::max(s.crateCount, (int)world.crates.size());
        }
        s.score = world.score;
        s.difficulty = world.difficulty;
        s.gameOver = world.gameOver;
        const Player* p = world.player;
        s.tank = {p->x, p->y, p->hullAngle, p->turretAngle, p->speed, p->life};
        for (const Jeep* j : world.jeeps)
            s.jeeps.insert(s.jeeps.end(), {j->x, j->y, j->heading, j->hitPoints, (float)j->dead});
        for (const Projectile* q : world.projectiles)
            s.projectiles.insert(s.projectiles.end(), {q->x, q->y, q->angle, q->lifetime});
        for (const Crate* c : world.crates)
            s.crates.insert(s.crates.end(), {c->x, c->y, c->height, (float)c->kind});
        for (const WeaponSlot& slot : world.weaponSlots) s.ammo.push_back(slot.ammo);
        s.selected = world.selectedSlot;
        s.rngState = world.rng.state;
        return s;
    }
};

}  // namespace

TEST_F(DeterminismTest, TheSameSeedCommandsAndStepsGiveTheSameRound) {
    std::vector<std::string> log;
    // The capture points at a local vector, so it is taken off again before the test ends.
    setLogCapture(&log);
    const Snapshot first = play(20261216, 2400);
    const Snapshot second = play(20261216, 2400);
    setLogCapture(nullptr);
    EXPECT_TRUE(first == second);
    // The whole comparison above only says true or false; these print the values of the parts that
    // differ.
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(first.tank, second.tank);
    EXPECT_EQ(first.jeeps, second.jeeps);

    // A real round: jeeps came and died, shots flew, crates fell, ammunition was spent.
    EXPECT_GT(first.maxJeeps, 10);
    EXPECT_GT(first.kills, 0);
    EXPECT_GT(first.maxProjectiles, 5);
    EXPECT_GT(first.crateCount, 0);
    // The list repeats the ammunition handed out in play and has to change with it.
    EXPECT_NE(first.ammo, (std::vector<int32_t>{0, 30, 300, 80, 120, 2}));
    EXPECT_GT(first.score, 2400);

    int seeds = 0;
    // The line must match whole, and be there once for each of the two rounds.
    for (const std::string& line : log) seeds += line == "Round seed 20261216" ? 1 : 0;
    EXPECT_EQ(seeds, 2);
}

// Commands and steps are the same in both rounds, so only the seed can part them. The generator
// states are checked separately because score or positions alone could make the snapshots differ.
TEST_F(DeterminismTest, AnotherSeedGivesAnotherRound) {
    const Snapshot a = play(1, 900);
    const Snapshot b = play(2, 900);
    EXPECT_FALSE(a == b);
    EXPECT_NE(a.rngState, b.rngState);
}
