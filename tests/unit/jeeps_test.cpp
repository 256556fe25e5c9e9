// Jeeps: spawning, driving, wrap-around, firing at the tank, the nuclear blast and the purge.
#include "combat_fixture.h"

#include "core/mathutil.h"
#include "render/screen.h"

#include <algorithm>
#include <cmath>

namespace {

// Puts jeeps into the shared world with placeJeep or spawnJeep, runs one step of the game by hand
// (tickJeepSpawn, updateJeep, stepJeeps or purgeJeeps) and reads back the jeeps, shots, sprites
// and score it left. Rows of a case table share one world, so the tables whose jeeps would pile up
// call freshWorld between rows, and the others look only at the jeep just placed. Tests that are
// not about shooting set the tank's life to 0, which keeps jeeps from firing.
int countSpritesAtDepth(float depth) {
    int n = 0;
    for (GSprite* s : renderList) n += s->depth == depth ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(CombatTest, SpawnLimitFollowsTheDifficultyAndCountsUnpurgedWrecks) {
    struct Case {
        float timer, difficulty;
        int living, dead;
        bool spawns;
    };
    const Case cases[] = {
        {0, 0, 22, 0, false},       // the 23rd is refused at difficulty 0
        {0, 0.001f, 22, 0, true},   // and allowed as soon as it is above 0
        {0, 0, 21, 0, true},
        {0, 0, 10, 12, false},      // dead jeeps count until purged
        {0, 20, 23, 0, false},      // a 24th needs a difficulty above 20
        {0, 20.5f, 23, 0, true},
        {0, 20.5f, 24, 0, false},
        {1, 0, 0, 0, true},         // runs out exactly: 0 counts
        {1.5f, 0, 0, 0, false},     // still running
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " difficulty " << c.difficulty
                                        << " living " << c.living << " dead " << c.dead);
        // The limit depends on how many jeeps exist, so each case has to start from none.
        freshWorld();
        world.jeepSpawnTimer = c.timer;
        world.difficulty = c.difficulty;
        // The living come first: with 10 living and 12 dead, jeeps 0 to 9 live and 10 to 21 are
        // wrecks.
        for (int i = 0; i < c.living + c.dead; i++) placeJeep(-40, -40)->dead = i >= c.living;

        tickJeepSpawn();

        EXPECT_EQ(world.jeeps.size(), size_t(c.living + c.dead + (c.spawns ? 1 : 0)));
        // The case with its timer still running takes neither branch; only its jeep count is
        // checked.
        if (c.spawns) {
            EXPECT_GE(world.jeepSpawnTimer, 20);
        } else if (c.timer <= 1) {
            // Refused at the limit: the timer stays run out and the test repeats next tick.
            EXPECT_LE(world.jeepSpawnTimer, 0);
        }
    }
}

TEST_F(CombatTest, SpawnPauseShrinksWithDifficultyDownToTwentyTicks) {
    struct Case {
        float difficulty, low, high;
    };
    // The pause at difficulty 0 is 31 to 70 ticks; each point of difficulty takes one off both
    // ends, and nothing goes below 20. At 49 that gives -18 to 21, held to 20 to 21.
    const Case cases[] = {{0, 31, 70}, {10, 21, 60}, {49, 20, 21}, {50, 20, 20}, {400, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        world.difficulty = c.difficulty;
        // Both start beyond any possible pause, so the first spawn replaces them.
        float seenLow = 1e9f, seenHigh = -1e9f;
        // The checks below want both ends hit exactly, not just kept to, so there must be enough
        // spawns for the rarest pause to turn up.
        for (int i = 0; i < 600; i++) {
            spawnJeep();
            seenLow = std::min(seenLow, world.jeepSpawnTimer);
            seenHigh = std::max(seenHigh, world.jeepSpawnTimer);
        }
        EXPECT_EQ(seenLow, c.low);
        EXPECT_EQ(seenHigh, c.high);
        freshWorld();
    }
}

TEST_F(CombatTest, SpawnedJeepStartsJustOutsideTheViewWithItsOwnSizeAndShade) {
    // The view is 768 units high whatever the display, and its width follows the aspect ratio.
    const float w = 768 * aspectRatio;
    int hitPointCounts[8] = {};
    for (int i = 0; i < 600; i++) spawnJeep();
    for (Jeep* j : world.jeeps) {
        // Each band is 50 units deep and begins at the view's edge; 769 to 818 is 768 + 1 to 768 +
        // 50.
        const bool left = j->x >= -49 && j->x <= 0;
        const bool right = j->x >= w + 1 && j->x <= w + 50;
        const bool top = j->y >= -49 && j->y <= 0;
        const bool bottom = j->y >= 769 && j->y <= 818;
        // Both axes must be outside, so a jeep starts beyond a corner of the view, never beside
        // the middle of an edge.
        EXPECT_TRUE(left || right) << j->x;
        EXPECT_TRUE(top || bottom) << j->y;

        // These two asserts also guard the array index below, which has room for 0 to 7.
        ASSERT_GE(j->hitPoints, 1);
        ASSERT_LE(j->hitPoints, 7);
        EXPECT_EQ(j->hitPoints, std::floor(j->hitPoints));
        hitPointCounts[int(j->hitPoints)]++;
        // From 1.0 at one hit point to 1.6 at seven.
        EXPECT_FLOAT_EQ(j->scale, 0.9f + 0.1f * j->hitPoints);
        EXPECT_EQ(j->speed, 0);
        EXPECT_EQ(j->maxSpeed, 5.0f);
        EXPECT_FALSE(j->dead);

        ASSERT_NE(j->sprite, nullptr);
        EXPECT_EQ(j->sprite->shadowOffset, 4);
        EXPECT_NE(j->sprite->animationSet, nullptr);
        for (float c : {j->sprite->tint.r, j->sprite->tint.g, j->sprite->tint.b}) {
            EXPECT_GE(c, 0.6f - 1e-6f);
            EXPECT_LE(c, 0.99f + 1e-6f);
        }
        EXPECT_EQ(j->sprite->tint.a, 1.0f);
    }
    // One hit point is by far the most common (7 in 12); every other count occurs.
    EXPECT_GT(hitPointCounts[1], 250);
    // The other six counts share 5 in 12, about 250 of the 600 jeeps or some 42 each if spread
    // evenly, so 10 leaves wide room for chance.
    for (int hp = 2; hp <= 7; hp++) EXPECT_GT(hitPointCounts[hp], 10) << hp;
}

TEST_F(CombatTest, JeepWrapsOnlyPastFiftyUnitsAndOnlyOnce) {
    const float w = 768 * aspectRatio;
    struct Case {
        float x, y, wantX, wantY;
    };
    // The limits themselves, -50 and the far side plus 50, are still inside. A wrapped jeep lands
    // exactly on the opposite limit, so it is not sent straight back: -50.1 becomes w + 50, and w
    // + 50 stays.
    const Case cases[] = {
        {-50, 400, -50, 400},       {-50.1f, 400, w + 50, 400}, {w + 50, 400, w + 50, 400},
        {w + 50.1f, 400, -50, 400}, {400, -50, 400, -50},       {400, -50.1f, 400, 818},
        {400, 818, 400, 818},       {400, 818.1f, 400, -50},
    };
    world.player->life = 0;  // no shooting in the way
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.x << ", " << c.y);
        Jeep* j = placeJeep(c.x, c.y);
        j->maxSpeed = 0;  // stands still: only the wrap moves it
        updateJeep(j);
        EXPECT_EQ(j->x, c.wantX);
        EXPECT_EQ(j->y, c.wantY);
    }
}

TEST_F(CombatTest, JeepLeavesTrackPrintsOnlyAboveSpeedOne) {
    world.player->life = 0;
    Jeep* j = placeJeep(300, 300);
    // Speeds 0.5, 0.75, 0.975, then 1.18: the fourth update is the first above 1.
    for (int tick = 1; tick <= 3; tick++) updateJeep(j);
    // Prints are told from other sprites by their depth, -0.5; the jeep's own sprite must not lie
    // there, or this count would not be 0.
    EXPECT_EQ(countSpritesAtDepth(-0.5f), 0);
    updateJeep(j);
    EXPECT_GT(j->speed, 1);
    EXPECT_EQ(countSpritesAtDepth(-0.5f), 1);
    EXPECT_EQ(j->printTimer, 2);
}

TEST_F(CombatTest, JeepFiresAtALivingTankWithinFiveHundred) {
    struct Case {
        float tankX, tankY, life;
        bool fires;
    };
    const Case cases[] = {
        {400, 100, 200, true},   // 300 away
        {100, 520, 200, true},   // 420 away, straight down
        {800, 100, 200, false},  // 700 away
        {400, 100, 0, false},    // in range but destroyed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tank at " << c.tankX << ", " << c.tankY);
        world.player->x = c.tankX;
        world.player->y = c.tankY;
        world.player->life = c.life;
        Jeep* j = placeJeep(100, 100);
        // Standing still keeps the jeep at 100, 100, from which the aim and the muzzle are worked
        // out below.
        j->maxSpeed = 0;
        // Shots of earlier cases are still in the world, so only the growth counts.
        const size_t before = world.projectiles.size();
        updateJeep(j);

        if (!c.fires) {
            EXPECT_EQ(world.projectiles.size(), before);
            EXPECT_EQ(j->aimAngle, 0);
            continue;
        }
        // The first case aims at angle 0, which is also the untouched value; the second, a quarter
        // turn, shows that the aim really follows the tank.
        const float aim = std::atan2(c.tankY - 100, c.tankX - 100);
        EXPECT_FLOAT_EQ(j->aimAngle, aim);
        ASSERT_EQ(world.projectiles.size(), before + 1);
        Projectile* shot = world.projectiles.back();
        EXPECT_EQ(shot->kind, PROJECTILE_BULLET);
        EXPECT_EQ(shot->targetId, 0);
        EXPECT_FLOAT_EQ(shot->angle, aim);
        // The shot starts 25 units from the jeep along the aim: at 125, 100 in the first case and
        // 100, 125 in the second.
        EXPECT_NEAR(shot->x, 100 + 25 * std::cos(aim), 1e-3);
        EXPECT_NEAR(shot->y, 100 + 25 * std::sin(aim), 1e-3);
        EXPECT_GE(j->shotCooldown, 16);
        EXPECT_LE(j->shotCooldown, 25);

        // The cool-down holds the next shot back until it has run out.
        const float wait = j->shotCooldown;
        // One update short of the cool-down: with 16 to wait, 15 updates pass without a shot and
        // the 16th fires.
        for (int t = 1; t < wait; t++) updateJeep(j);
        EXPECT_EQ(world.projectiles.size(), before + 1);
        updateJeep(j);
        EXPECT_EQ(world.projectiles.size(), before + 2);
    }
}

TEST_F(CombatTest, NuclearBlastDestroysEveryJeepThatUpdatesEvenNewcomers) {
    // Keeps the purge away, since it would delete the dead jeeps that are read below.
    world.jeepPurgeTimer = 1000;
    Jeep* a = placeJeep(-40, -40, 1, true);
    Jeep* b = placeJeep(900, 700, 6, true);
    // Kept aside because a dying jeep lets go of its sprite, which is then reached only through
    // this pointer.
    GSprite* spriteA = a->sprite;
    world.nukeBlast = 0.3f;

    stepJeeps();
    EXPECT_TRUE(a->dead);
    EXPECT_TRUE(b->dead);
    EXPECT_EQ(a->sprite, nullptr);
    EXPECT_EQ(spriteA->life, 0);
    EXPECT_EQ(world.score, 200 + 300);

    // The blast is still on, so a jeep that was not there when it began dies in its first step.
    spawnJeep();
    stepJeeps();
    EXPECT_TRUE(world.jeeps.back()->dead);

    world.nukeBlast = 0;
    spawnJeep();
    stepJeeps();
    EXPECT_FALSE(world.jeeps.back()->dead);
}

TEST_F(CombatTest, PurgeDeletesDeadJeepsAndKeepsTheOrderOfTheRest) {
    Jeep* a = placeJeep(10, 10);
    Jeep* b = placeJeep(20, 20);
    Jeep* c = placeJeep(30, 30);
    Jeep* d = placeJeep(40, 40);

    purgeJeeps();
    EXPECT_EQ(world.jeeps, (std::deque<Jeep*>{a, b, c, d}));

    // One wreck between survivors and one at the end, so that removal is tried in both places.
    b->dead = true;
    d->dead = true;
    purgeJeeps();
    EXPECT_EQ(world.jeeps, (std::deque<Jeep*>{a, c}));
}

TEST_F(CombatTest, JeepPurgeRunsFiftyTicksInThenEverySixty) {
    world.player->life = 0;
    placeJeep(300, 300)->dead = true;
    // The purge waits until the timer is below 0, so it comes with the 51st step, and after that
    // with the 61st step from the last purge.
    for (int t = 1; t <= 50; t++) stepJeeps();
    EXPECT_EQ(world.jeeps.size(), 1u);  // the timer sits at exactly 0
    stepJeeps();
    EXPECT_EQ(world.jeeps.size(), 0u);

    placeJeep(300, 300)->dead = true;
    for (int t = 1; t <= 60; t++) stepJeeps();
    EXPECT_EQ(world.jeeps.size(), 1u);
    stepJeeps();
    EXPECT_EQ(world.jeeps.size(), 0u);
}
