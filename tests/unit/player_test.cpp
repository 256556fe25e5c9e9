// Driving the tank: throttle, steering, boost, wrap-around, tracks and dust,
// the turret, the cool-down, ramming and crate collection.
#include "anim/animation.h"
#include "core/mathutil.h"
#include "core/random.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/input.h"
#include "placers.h"
#include "player/player.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "rules/crates.h"
#include "rules/jeeps.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/scenery.h"
#include "screens/screenshot.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives updatePlayer directly, one call per tick, so a test sees the arithmetic of that tick
// without the rest of the game update. Tests of pure driving use bareTank, which has no sprites;
// those that look at the hull, the turret or their animations call gameEnter first and work on the
// tank it leaves in world.player. The tables of driving cases call freshWorld before each row, so
// speed, position and held keys do not carry over.
struct PlayerTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        // The generator is part of world, so it is seeded after the base set-up. The fixed seed
        // gives each run the same random numbers.
        seedRng(world.rng, 11);
    }
    void freshWorld() override {
        GameTest::freshWorld();
        // The cursor straight above the tank, so nothing depends on where it was left.
        mouseX = 400;
        // The tank starts at (400, 400) and y grows downward, so this is 300 above it.
        mouseY = 100;
    }
    // A bare tank without sprites, for the driving arithmetic.
    static Player* bareTank(float speed, float maxSpeed) {
        // Only the speed and its maximum are set here. The tests count on the defaults for the
        // rest, such as the position (400, 400) and a life of 200.
        world.player = new Player;
        world.player->speed = speed;
        world.player->maxSpeed = maxSpeed;
        return world.player;
    }

    static void hold(std::initializer_list<int> keys) {
        // Keys are only pressed here, never released: a test that needs one up again clears its
        // entry itself, as the boost test does.
        for (int k : keys) inputDown[k] = true;
    }

    static int spritesOf(const char* path) {
        // Sprites are matched by bitmap pointer, which works because getBitmap hands back the same
        // GBitmap for the same path.
        GBitmap* b = getBitmap(path);
        int n = 0;
        for (GSprite* s : renderList)
            if (s->bitmap == b) n++;
        return n;
    }
    static std::vector<GSprite*> allOf(const char* path) {
        GBitmap* b = getBitmap(path);
        // The result keeps the order of renderList, so the placement test can tell the two dust
        // sprites apart by index.
        std::vector<GSprite*> found;
        for (GSprite* s : renderList)
            if (s->bitmap == b) found.push_back(s);
        return found;
    }
};

const char* DUST = "Data/Graphics/Dust.png";
const char* PRINT = "Data/Graphics/TankPrint.png";

}  // namespace

// W closes a tenth of the gap to the maximum, and S then a tenth of the gap to minus half the
// maximum. Without S, 5 % friction follows. One tick of W from rest: (5 - 0) / 10 = 0.5, times
// 0.95 = 0.475. W settles where s = 0.95 x (0.9 s + 0.5), at 3.276. Braking from 4: 4 - (4 + 2.5)
// / 10 = 3.35, with no friction. W and S together settle where s = 0.9 x (0.9 s + 0.5) - 0.25, at
// 1.053.
TEST_F(PlayerTest, SpeedsAtASteadyStep) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        float startSpeed, startMax;
        int ticks;
        float expected;
        float tolerance;
    };
    const int W = ALLEGRO_KEY_W, S = ALLEGRO_KEY_S, SHIFT = ALLEGRO_KEY_LSHIFT;
    const Case cases[] = {
        {"one tick of W from rest", {W}, 0, 5, 1, 0.475f, 1e-6f},
        {"W settles", {W}, 0, 5, 400, 3.276f, 1e-3f},
        {"W boosted settles", {W, SHIFT}, 0, 5, 400, 9.828f, 1e-3f},
        {"S settles reversing", {S}, 0, 5, 400, -2.5f, 1e-3f},
        {"S boosted", {S, SHIFT}, 0, 5, 400, -7.5f, 1e-3f},
        {"W and S together", {W, S}, 0, 5, 400, 1.053f, 1e-3f},
        {"W and S boosted", {W, S, SHIFT}, 0, 5, 400, 3.158f, 1e-3f},
        {"rolling friction alone", {}, 4, 5, 1, 3.8f, 1e-6f},
        {"braking from speed", {S}, 4, 5, 1, 3.35f, 1e-6f},
        {"the first tick uses the start maximum of 3", {W}, 0, 3, 1, 0.285f, 1e-6f},
    };
    for (const Case& c : cases) {
        // Each row needs the keys of the one before released: "rolling friction alone" comes
        // straight after W, S and SHIFT.
        freshWorld();
        Player* p = bareTank(c.startSpeed, c.startMax);
        for (int k : c.keys) inputDown[k] = true;
        // The command is built again for each tick from the keys held at that moment. 400 ticks
        // are ample for the speed to settle within the tolerance.
        for (int i = 0; i < c.ticks; i++) updatePlayer(p, heldCommand().play);
        EXPECT_NEAR(p->speed, c.expected, c.tolerance) << c.what;
    }
}

TEST_F(PlayerTest, BoostTakesEffectFromTheNextTick) {
    Player* p = bareTank(0, 5);
    hold({ALLEGRO_KEY_W, ALLEGRO_KEY_LSHIFT});
    updatePlayer(p, heldCommand().play);
    // This tick still accelerated toward 5. The maximum of 15 is stored for the next one.
    EXPECT_FLOAT_EQ(p->speed, 0.475f);
    EXPECT_EQ(p->maxSpeed, 15);
    inputDown[ALLEGRO_KEY_LSHIFT] = false;
    updatePlayer(p, heldCommand().play);
    // SHIFT is already up, yet this tick still uses the stored 15: 0.95 x (0.475 + 1.4525) =
    // 1.831. Only afterwards does the maximum drop back to 5.
    EXPECT_NEAR(p->speed, 0.95f * (0.475f + (15 - 0.475f) / 10), 1e-5);
    EXPECT_EQ(p->maxSpeed, 5);
}

// The turn is 0.04 x speed / 5 per tick, with its sign, so a tank at rest cannot turn and a
// reversing one turns the other way. In the reversing row S holds the speed at -2.5, where it has
// settled: 0.04 x -2.5 / 5 = -0.02.
TEST_F(PlayerTest, Steering) {
    struct Case {
        const char* what;
        float speed;
        std::vector<int> keys;
        float expectedTurn;
    };
    const int A = ALLEGRO_KEY_A, D = ALLEGRO_KEY_D;
    const Case cases[] = {
        {"no turning at rest with A", 0, {A}, 0},
        {"no turning at rest with D", 0, {D}, 0},
        // speed 5 rolls down to 4.75 first: 0.04 * 4.75 / 5
        {"D turns toward increasing angle", 5, {D}, 0.038f},
        {"A turns toward decreasing angle", 5, {A}, -0.038f},
        {"both cancel", 5, {A, D}, 0},
        {"reversing with D turns the other way", -2.5f, {D, ALLEGRO_KEY_S}, -0.02f},
    };
    for (const Case& c : cases) {
        freshWorld();
        Player* p = bareTank(c.speed, 5);
        // Starting away from 0 keeps a small left turn from being wrapped round to just under a
        // full turn, which would spoil the difference taken below.
        p->hullAngle = 1.0f;
        for (int k : c.keys) inputDown[k] = true;
        updatePlayer(p, heldCommand().play);
        EXPECT_NEAR(p->hullAngle - 1.0f, c.expectedTurn, 1e-6) << c.what;
    }
}

TEST_F(PlayerTest, HeadingIsWrappedAndMovementFollowsIt) {
    Player* p = bareTank(5, 5);
    p->hullAngle = TWO_PI_F - 0.01f;
    inputDown[ALLEGRO_KEY_D] = true;
    updatePlayer(p, heldCommand().play);
    // The turn is 0.038 and only 0.01 was left to the full circle, so the angle starts again at
    // 0.028.
    EXPECT_NEAR(p->hullAngle, 0.028f, 1e-4);
    // The tank moves along the angle it has after turning, and at the speed it has after friction:
    // 5 x 0.95 = 4.75.
    EXPECT_NEAR(p->x, 400 + 4.75f * std::cos(p->hullAngle), 1e-3);
    EXPECT_NEAR(p->y, 400 + 4.75f * std::sin(p->hullAngle), 1e-3);
}

// The comparisons are strict, so a tank exactly on a bound stays. Off the left side it comes back
// at W + 49, one short of the right bound, while the other three sides put it exactly on the
// opposite bound. Neither place is past a bound, so the next tick does not send it back.
TEST_F(PlayerTest, WrapAroundBounds) {
    struct Case {
        const char* what;
        float x, y;
        float expectedX, expectedY;
    };
    const float W = 1024;
    const Case cases[] = {
        {"x exactly -50 stays", -50, 300, -50, 300},
        {"x just below -50", -50.01f, 300, W + 49, 300},
        {"x exactly W + 50 stays", W + 50, 300, W + 50, 300},
        {"x just above W + 50", W + 50.01f, 300, -50, 300},
        {"y exactly -50 stays", 300, -50, 300, -50},
        {"y just below -50", 300, -50.01f, 300, 818},
        {"y exactly 818 stays", 300, 818, 300, 818},
        {"y just above 818", 300, 818.01f, 300, -50},
        {"a corner wraps both ways", -51, 819, W + 49, -50},
    };
    for (const Case& c : cases) {
        freshWorld();
        Player* p = bareTank(0, 5);
        p->x = c.x;
        p->y = c.y;
        updatePlayer(p, heldCommand().play);
        EXPECT_FLOAT_EQ(p->x, c.expectedX) << c.what;
        EXPECT_FLOAT_EQ(p->y, c.expectedY) << c.what;
    }
}

TEST_F(PlayerTest, ALargeStepStillWrapsInOneTick) {
    Player* p = bareTank(3, 5);
    // Friction and movement both scale with the step: 3 loses 3 x 5 % and becomes 2.55, and the
    // tank moves 7.65, from -45 to -52.65.
    world.step = 3.0;
    p->hullAngle = 3.14159265f;
    p->x = -45;
    updatePlayer(p, heldCommand().play);
    // 3 rolls down to 2.55, then 3 x 2.55 to the left takes it past -50.
    EXPECT_FLOAT_EQ(p->x, 1024 + 49);
}

// The thresholds are tested against the speed after friction: 1.05 becomes 0.9975 and leaves no
// print, 5.2 becomes 4.94 and raises no dust, 6 becomes 5.7 and does both. The sign counts too, so
// reversing at -2.85 leaves nothing.
TEST_F(PlayerTest, TrackPrintsAboveSpeedOneAndDustAboveFive) {
    struct Case {
        const char* what;
        float speed;  // friction takes 5 % off before the test
        int prints, dust;
    };
    const Case cases[] = {
        {"creeping leaves nothing", 1.05f, 0, 0},
        {"rolling leaves a print", 2, 1, 0},
        {"just under 5 still no dust", 5.2f, 1, 0},
        {"fast raises dust at both rear corners", 6, 1, 2},
        {"reversing leaves nothing", -3, 0, 0},
    };
    for (const Case& c : cases) {
        freshWorld();
        Player* p = bareTank(c.speed, 15);
        updatePlayer(p, heldCommand().play);
        // The counts are taken after a sprite update, so a print or dust sprite must also outlive
        // its first tick.
        updateSprites(timeStep);
        EXPECT_EQ(spritesOf(PRINT), c.prints) << c.what;
        EXPECT_EQ(spritesOf(DUST), c.dust) << c.what;
    }
}

TEST_F(PlayerTest, PrintAndDustArePlacedUnderAndBehindTheTank) {
    Player* p = bareTank(6, 15);
    p->hullAngle = 0;
    updatePlayer(p, heldCommand().play);

    std::vector<GSprite*> prints = allOf(PRINT);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_FLOAT_EQ(prints[0]->x, 400);  // where the tank was before it moved
    EXPECT_FLOAT_EQ(prints[0]->y, 400);
    // The hull pictures and prints are drawn a quarter turn on from the heading.
    EXPECT_NEAR(prints[0]->angle, degToRad(90), 1e-6);

    std::vector<GSprite*> dust = allOf(DUST);
    ASSERT_EQ(dust.size(), 2u);
    // Each dust sprite lies 30 from the tank's old position, 45 degrees off straight back. With
    // heading 0 the rear is toward smaller x, so both are at 400 - 21.2 = 378.8, one 21.2 below
    // the centre line and one as far above.
    const float back = 400 - 30 * std::sqrt(0.5f);
    EXPECT_NEAR(dust[0]->x, back, 1e-3);
    EXPECT_NEAR(dust[0]->y, 400 + 30 * std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(dust[1]->x, back, 1e-3);
    EXPECT_NEAR(dust[1]->y, 400 - 30 * std::sqrt(0.5f), 1e-3);
    EXPECT_FLOAT_EQ(dust[0]->tint.a, 0.6f);
}

// With the maximum at 15 from the start the speeds run 1.425, 2.643, 3.685, 4.576, 5.337. The
// first is already above 1, so a print appears at once, and the next follows six ticks later. The
// fifth is the first above 5, so dust comes in pairs on ticks 5, 7 and 9.
TEST_F(PlayerTest, BoostingFromRestRaisesDustFromTheFifthTickEveryOtherTick) {
    Player* p = bareTank(0, 15);  // the boost already held last tick
    hold({ALLEGRO_KEY_W, ALLEGRO_KEY_LSHIFT});
    const int expectedDust[] = {0, 0, 0, 0, 2, 2, 4, 4, 6};
    const int expectedPrints[] = {1, 1, 1, 1, 1, 1, 2, 2, 2};
    for (int tick = 0; tick < 9; tick++) {
        updatePlayer(p, heldCommand().play);
        EXPECT_EQ(spritesOf(DUST), expectedDust[tick]) << "tick " << tick + 1;
        EXPECT_EQ(spritesOf(PRINT), expectedPrints[tick]) << "tick " << tick + 1;
        if (tick == 3) {
            EXPECT_LT(p->speed, 5);
        }
        if (tick == 4) {
            EXPECT_GT(p->speed, 5);
        }
    }
}

// Half a tick left ends at 0, not at -0.5, so the comparison can be exact.
TEST_F(PlayerTest, CoolDownCountsDownToExactlyZero) {
    const float starts[] = {2, 0.5f, 0};
    const float expected[] = {1, 0, 0};
    for (int i = 0; i < 3; i++) {
        freshWorld();
        Player* p = bareTank(0, 5);
        p->fireCooldown = starts[i];
        updatePlayer(p, heldCommand().play);
        EXPECT_EQ(p->fireCooldown, expected[i]) << starts[i];
    }
}

TEST_F(PlayerTest, SpritesTrailTheRecordAndTheTurretFollowsTheCursor) {
    gameEnter();
    Player* p = world.player;
    p->speed = 4;
    p->hullAngle = 0.5f;
    updatePlayer(p, heldCommand().play);
    // The hull sprite is placed before the tank moves, so it shows the position of the tick
    // before, while p->x has already advanced.
    EXPECT_EQ(p->hullSprite->x, 400);
    EXPECT_EQ(p->hullSprite->y, 400);
    EXPECT_FLOAT_EQ(p->hullSprite->angle, 0.5f + degToRad(90));
    EXPECT_NE(p->x, 400);

    struct Case {
        const char* what;
        float mx, my;
        float expected;
    };
    // Angles grow clockwise on the screen, as y points down: straight up is -PI / 2. A cursor
    // exactly level on the left gives PI, not -PI.
    const float PI = 3.14159265f;
    const Case cases[] = {
        {"straight up", p->x, 100, -PI / 2},
        {"to the right", 900, p->y, 0},
        {"left of the view", -300, p->y, PI},
        {"below the view", p->x, 2000, PI / 2},
    };
    for (const Case& c : cases) {
        // With no movement p->x and p->y stay as they were when the table was filled, so the
        // bearings in it remain exact from row to row.
        p->speed = 0;  // standing still: only the turret moves
        mouseX = c.mx;
        mouseY = c.my;
        updatePlayer(p, heldCommand().play);
        EXPECT_NEAR(p->turretAngle, c.expected, 1e-5) << c.what;
        EXPECT_NEAR(p->turretSprite->angle, c.expected + degToRad(90), 1e-5) << c.what;
        EXPECT_EQ(p->turretSprite->x, p->x) << c.what;
        EXPECT_EQ(p->turretSprite->y, p->y) << c.what;
    }
}

// The animation follows the speed left after this tick's friction, not the one set here: 6 becomes
// 5.7 and plays at 1.9. Reversing gives a negative speed, which runs the tracks backward.
TEST_F(PlayerTest, TrackAnimationRunsWithTheSpeed) {
    gameEnter();
    Player* p = world.player;
    GAnimation* tracks = p->hullSprite->animationSet->current;
    ASSERT_NE(tracks, nullptr);
    const float speeds[] = {0, 6, -2};
    for (float s : speeds) {
        p->speed = s;
        updatePlayer(p, heldCommand().play);
        EXPECT_NEAR(tracks->speed, p->speed / 3, 1e-6) << s;
    }
}

TEST_F(PlayerTest, TurretGoesBackToIdleOnceShootHasFinished) {
    gameEnter();
    Player* p = world.player;
    GAnimationSet* set = p->turretSprite->animationSet;
    playAnimation(set, "Shoot");
    ASSERT_NE(set->current, nullptr);
    ASSERT_EQ(set->current->name, "Shoot");

    updatePlayer(p, heldCommand().play);
    EXPECT_EQ(set->current->name, "Shoot");  // still playing

    // The end of the animation is set by hand, so the test does not depend on how many frames
    // "Shoot" has.
    set->current->finished = true;
    updatePlayer(p, heldCommand().play);
    ASSERT_NE(set->current, nullptr);
    EXPECT_EQ(set->current->name, "Idle");
}

TEST_F(PlayerTest, RammingTakesTheFirstLivingJeepInReachOnly) {
    Player* p = bareTank(0, 5);
    Jeep* edge = placeJeep(400 + 64, 400, 7, true);  // scale 1.6: exactly scale x 40 away
    Jeep* deadOne = placeJeep(410, 400, 1, true);
    deadOne->dead = true;
    Jeep* first = placeJeep(400, 420, 1, true);
    Jeep* second = placeJeep(420, 400, 1, true);
    updatePlayer(p, heldCommand().play);
    EXPECT_FALSE(edge->dead);
    EXPECT_TRUE(first->dead);
    EXPECT_FALSE(second->dead);
    EXPECT_EQ(p->life, 200);  // ramming is free

    // The first jeep is dead by now and is passed over, so this tick reaches the second.
    updatePlayer(p, heldCommand().play);
    EXPECT_TRUE(second->dead);
    EXPECT_FALSE(edge->dead);
}

// Unlike ramming, one tick takes all the crates it can: those 30 and 50 away are collected, the
// one 80 away is not. The one still falling is left alone although it is right at the tank.
TEST_F(PlayerTest, CollectsEveryLandedCrateInReach) {
    gameEnter();
    Player* p = world.player;
    Crate* homing = placeCrate(430, 400, ITEM_HOMING, true);
    Crate* falling = placeCrate(400, 400, ITEM_NUKE, false);
    Crate* far = placeCrate(400, 400 + 80, ITEM_LASER, true);
    Crate* flame = placeCrate(400, 350, ITEM_FLAMETHROWER, true);
    updatePlayer(p, heldCommand().play);

    for (Crate* c : {homing, flame}) {
        EXPECT_TRUE(c->collected);
        // Life 0 marks the crate for the next crate purge, while its sprite lives on for 60 ticks
        // to fade out.
        EXPECT_EQ(c->life, 0);
        EXPECT_TRUE(c->sprite->mortal);
        EXPECT_EQ(c->sprite->life, 60);
        EXPECT_EQ(c->sprite->actions.size(), 3u);  // fade, shrink in width and height
    }
    for (Crate* c : {falling, far}) {
        EXPECT_FALSE(c->collected);
        EXPECT_EQ(c->life, 100);
    }
    EXPECT_EQ(world.pickupMessageAlpha, 1);
    EXPECT_EQ(world.weaponSlots[1].ammo, 8);
    EXPECT_EQ(world.weaponSlots[2].ammo, 35);
    EXPECT_EQ(world.pickupMessage, "You got Flamethrower ammo!");  // the last one's
    // The slot of the last crate taken is selected, which like the message depends on the order in
    // world.crates.
    EXPECT_EQ(world.selectedSlot, 2);

    // A collected crate is not taken twice.
    updatePlayer(p, heldCommand().play);
    EXPECT_EQ(world.weaponSlots[1].ammo, 8);
}

// Everything that could act is set up at once: keys and the mouse button held, a crate and a jeep
// right on the tank, a cool-down running. Even friction and the cool-down must stand still, so
// life 0 has to be checked before anything else in updatePlayer.
TEST_F(PlayerTest, ADestroyedTankDoesNothing) {
    gameEnter();
    Player* p = world.player;
    p->life = 0;
    p->speed = 3;
    p->fireCooldown = 4;
    Crate* c = placeCrate(400, 400, ITEM_HEAL, true);
    Jeep* j = placeJeep(400, 400, 1, true);
    hold({ALLEGRO_KEY_W, ALLEGRO_KEY_D});
    inputDown[INPUT_SLOT_MOUSE1] = true;
    updatePlayer(p, heldCommand().play);
    EXPECT_EQ(p->x, 400);
    EXPECT_EQ(p->speed, 3);
    EXPECT_EQ(p->hullAngle, 0);
    EXPECT_EQ(p->fireCooldown, 4);
    EXPECT_FALSE(c->collected);
    EXPECT_FALSE(j->dead);
    EXPECT_TRUE(world.projectiles.empty());
}
