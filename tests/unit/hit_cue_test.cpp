// A hit on the tank shows on its pictures for a few ticks and asks for its clank.
#include "combat_fixture.h"

#include "player/explosion.h"
#include "player/hit_cue.h"
#include "rules/step_world.h"
#include "world/tank.h"

#include <algorithm>
#include <string>

namespace {

struct HitCueTest : CombatTest {
    Player* tank = nullptr;

    void freshWorld() override {
        CombatTest::freshWorld();
        tank = world.player;
        tank->hullSprite = addSprite(new GSprite(getBitmap("Data/Missing.png"), 400, 400, 1, 0, SOLID_WHITE));
        tank->turretSprite = addSprite(new GSprite(getBitmap("Data/Missing.png"), 400, 400, 1, 0, SOLID_WHITE));
    }

    // One tick's fade, as stepWorld ends each tick.
    void tick(double step) {
        world.step = step;
        advanceLevels();
    }

    bool looksAsBefore() const {
        for (const GSprite* s : {tank->hullSprite, tank->turretSprite}) {
            const ALLEGRO_COLOR c = s->tint;
            if (c.r != 1 || c.g != 1 || c.b != 1 || c.a != 1) return false;
        }
        return true;
    }
};

bool soundAsked(const std::string& path) {
    return std::any_of(soundCache.begin(), soundCache.end(),
                       [&](const std::unique_ptr<GSound>& s) { return s->path == path; });
}

}  // namespace

TEST_F(HitCueTest, AHitReddensTheTankUntilItsTicksHavePassed) {
    EXPECT_GE(HIT_CUE_TICKS, 10);
    EXPECT_LE(HIT_CUE_TICKS, 20);
    const struct {
        double step;
        int ticks;  // ticks from the hit's own to the first that looks as before
    } cases[] = {{1, (int)HIT_CUE_TICKS}, {0.5, 2 * (int)HIT_CUE_TICKS}, {3, (int)HIT_CUE_TICKS / 3}};
    for (const auto& c : cases) {
        freshWorld();
        tick(c.step);
        ASSERT_TRUE(looksAsBefore()) << "no hit yet";
        hitPlayer(tank);
        EXPECT_EQ(tank->life, TANK_MAX_LIFE - 1);
        float lastGreen = 0;
        for (int i = 1; i < c.ticks; ++i) {
            tick(c.step);
            const ALLEGRO_COLOR hull = tank->hullSprite->tint, turret = tank->turretSprite->tint;
            // Red: the other channels down, the picture opaque, and less so each tick.
            EXPECT_EQ(hull.r, 1) << "step " << c.step << ", tick " << i;
            EXPECT_LT(hull.g, 1) << "step " << c.step << ", tick " << i;
            EXPECT_LT(hull.b, 1) << "step " << c.step << ", tick " << i;
            EXPECT_EQ(hull.a, 1) << "step " << c.step << ", tick " << i;
            EXPECT_GT(hull.g, lastGreen) << "step " << c.step << ", tick " << i;
            EXPECT_TRUE(turret.r == hull.r && turret.g == hull.g && turret.b == hull.b && turret.a == hull.a)
                << "the turret is tinted as the hull, step " << c.step << ", tick " << i;
            lastGreen = hull.g;
        }
        EXPECT_LT(lastGreen, 1) << "step " << c.step << ": gone a tick early";
        tick(c.step);
        EXPECT_TRUE(looksAsBefore()) << "step " << c.step << ": still red " << c.ticks << " ticks on";
    }
    // The first tick after a hit is the reddest.
    freshWorld();
    hitPlayer(tank);
    tick(1);
    EXPECT_LT(tank->hullSprite->tint.g, 0.6f);
}

TEST_F(HitCueTest, ASecondHitStartsTheCueAgain) {
    hitPlayer(tank);
    tick(1);
    const float fresh = tank->hullSprite->tint.g;
    for (int i = 0; i < 10; ++i) tick(1);
    ASSERT_GT(tank->hullSprite->tint.g, fresh);
    hitPlayer(tank);
    tick(1);
    EXPECT_EQ(tank->hullSprite->tint.g, fresh);
    // The second hit's own tick and the next ones, past where the first's cue ended.
    for (int i = 2; i < (int)HIT_CUE_TICKS; ++i) tick(1);
    EXPECT_FALSE(looksAsBefore()) << "the second hit's cue ended with the first's";
    tick(1);
    EXPECT_TRUE(looksAsBefore());
}

TEST_F(HitCueTest, AHitAsksForItsOwnSound) {
    hitPlayer(tank);
    EXPECT_TRUE(soundAsked("Data/Sounds/Hit.ogg"));
}
