// Destroyed jeeps and the tank's hits and end: debris, craters, fireballs and the score.
#include "combat_fixture.h"

#include "player/explosion.h"
#include "render/action.h"

#include <algorithm>
#include <vector>

namespace {

// Copies the pointers from index start to the end of the render list. The tests take start just
// before the explosion, so this relies on new sprites being appended and on no earlier one being
// removed in between.
std::vector<GSprite*> spritesSince(size_t start) {
    return std::vector<GSprite*>(renderList.begin() + start, renderList.end());
}

bool hasAction(const GSprite* s, int kind) {
    for (const SpriteAction* a : s->actions)
        if (a->kind == kind) return true;
    return false;
}

}  // namespace

// The number of debris pieces differs from one explosion to the next, so the test repeats it 60
// times and checks the smallest and largest counts as well as each single result.
TEST_F(CombatTest, ExplodedJeepLeavesFireballDebrisAndAFadingCrater) {
    int fewest = 1000, most = 0;
    for (int i = 0; i < 60; i++) {
        Jeep* j = placeJeep(300, 200, 1, true);
        j->heading = 1.25f;
        // Kept because explodeJeep clears j->sprite. The sprite itself must stay readable
        // afterwards: it is marked mortal with no life left, not deleted on the spot.
        GSprite* own = j->sprite;
        // Taken after placeJeep, so the jeep's own sprite is not counted among the debris.
        const size_t start = renderList.size();
        explodeJeep(j);

        EXPECT_TRUE(j->dead);
        EXPECT_EQ(j->sprite, nullptr);
        EXPECT_EQ(own->life, 0);
        EXPECT_TRUE(own->mortal);

        int fireballs = 0, lights = 0, pieces = 0, craters = 0;
        for (GSprite* s : spritesSince(start)) {
            EXPECT_EQ(s->x, 300);
            EXPECT_EQ(s->y, 200);
            EXPECT_TRUE(s->mortal);
            // Sprites are told apart by depth. Crater and pieces share -0.5, so there the life
            // decides: 1000 for the crater, 100 for a piece.
            if (s->depth == 7) {
                fireballs++;
                EXPECT_EQ(s->life, 100);
                EXPECT_TRUE(hasAction(s, SPRITE_RESIZE_WIDTH));
            } else if (s->depth == 6) {
                lights++;
            } else if (s->depth == -0.5f && s->life == 1000) {
                craters++;
                EXPECT_EQ(s->angle, 1.25f);
            } else if (s->depth == -0.5f && s->life == 100) {
                pieces++;
                EXPECT_TRUE(hasAction(s, SPRITE_MOVE_X));
                EXPECT_TRUE(hasAction(s, SPRITE_TINT));
            } else {
                // A sprite of no known kind fails the test, so a new effect in explodeJeep needs a
                // branch here.
                ADD_FAILURE() << "unexpected sprite at depth " << s->depth;
            }
        }
        EXPECT_EQ(fireballs, 1);
        EXPECT_EQ(lights, 1);
        EXPECT_EQ(craters, 1);
        fewest = std::min(fewest, pieces);
        most = std::max(most, pieces);
    }
    // Equality asks for both ends of the range to turn up, so a narrower spread fails just as a
    // wider one does.
    EXPECT_EQ(fewest, 16);
    EXPECT_EQ(most, 25);
}

TEST_F(CombatTest, KillScoreIsTwoHundredTimesTheScaleForEverySize) {
    // Built the way jeeps really come: the score must be whole for every size, 1.6 included.
    for (int i = 0; i < 300; i++) spawnJeep();
    // The loop walks world.jeeps while jeeps explode, so explodeJeep may mark them dead but must
    // not take them out of the list.
    for (Jeep* j : world.jeeps) {
        const int before = world.score;
        explodeJeep(j);
        // One hit point gives 200 and each further one adds 20: seven hit points, scale 1.6, give
        // 320.
        EXPECT_EQ(world.score - before, 200 + 20 * (int(j->hitPoints) - 1)) << j->hitPoints;
    }
}

TEST_F(CombatTest, ScoreAddsScaleTimesTwoHundredTruncated) {
    struct Case {
        int scoreBefore;
        float scale;
        int scoreAfter;
    };
    // The last row tells truncation from rounding: 3 + 200.98 is 203.98, which must become 203,
    // not 204.
    const Case cases[] = {{0, 1.0f, 200}, {0, 1.5f, 300}, {7, 1.2f, 247}, {3, 1.0049f, 203}};
    for (const Case& c : cases) {
        world.score = c.scoreBefore;
        Jeep* j = placeJeep(0, 0);
        j->scale = c.scale;
        explodeJeep(j);
        EXPECT_EQ(world.score, c.scoreAfter) << c.scale;
    }
}

TEST_F(CombatTest, TwoHundredthHitDestroysAFreshTank) {
    Player* tank = world.player;
    tank->x = 500;
    tank->y = 300;
    tank->hullAngle = 0.75f;
    tank->hullSprite = addSprite(
        new GSprite(getBitmap("Data/Missing.png"), 500, 300, 1, 0, al_map_rgba_f(1, 1, 1, 1)));
    tank->turretSprite = addSprite(
        new GSprite(getBitmap("Data/Missing.png"), 500, 300, 1, 0, al_map_rgba_f(1, 1, 1, 1)));
    Jeep* close = placeJeep(500, 500, 2, true);  // 200 away
    Jeep* away = placeJeep(500, 590);            // 290 away

    const size_t start = renderList.size();
    for (int hit = 1; hit <= 199; hit++) hitPlayer(tank);
    EXPECT_EQ(tank->life, 1);
    EXPECT_EQ(renderList.size(), start);  // plain hits show nothing
    EXPECT_FALSE(tank->hullSprite->mortal);

    hitPlayer(tank);
    EXPECT_EQ(tank->life, 0);
    EXPECT_TRUE(tank->hullSprite->mortal);
    EXPECT_TRUE(tank->turretSprite->mortal);
    EXPECT_TRUE(close->dead);
    EXPECT_FALSE(away->dead);
    // Only the near jeep scores: 200 + 20 for its second hit point.
    EXPECT_EQ(world.score, 220);

    // Count what the tank left, apart from the destroyed jeep's own debris.
    int fireballs = 0, lastingPieces = 0, lastingCraters = 0;
    for (GSprite* s : spritesSince(start)) {
        // The near jeep blew up at y 500, so the position alone separates its debris from the
        // tank's.
        if (s->x != 500 || s->y != 300) continue;
        if (s->depth == 7 && s->life == 100) fireballs++;
        // The tank's pieces and crater are not mortal and its pieces have no tint action, unlike a
        // jeep's, which fade.
        if (s->depth == -0.5f && !s->mortal) {
            if (hasAction(s, SPRITE_MOVE_X)) {
                lastingPieces++;
                EXPECT_FALSE(hasAction(s, SPRITE_TINT));
            } else {
                lastingCraters++;
                EXPECT_EQ(s->angle, 0.75f);
            }
        }
    }
    EXPECT_EQ(fireballs, 1);
    EXPECT_EQ(lastingPieces, 75);
    EXPECT_EQ(lastingCraters, 1);
}
