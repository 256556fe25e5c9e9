// The two triggers: machine gun and the six armory weapons sharing one cool-down.
#include "combat_fixture.h"

#include "core/mathutil.h"
#include "player/weapons.h"

#include <algorithm>
#include <cmath>

namespace {

int countKind(int kind) {
    int n = 0;
    for (Projectile* p : world.projectiles) n += p->kind == kind ? 1 : 0;
    return n;
}

// Pass the list's size from before a shot as start to see only what the shot added; this relies on
// new sprites going to the end of renderList. The exact comparison works because the depths asked
// for (6, 7 and -0.5) have exact float values.
std::vector<GSprite*> spritesAtDepth(float depth, size_t start = 0) {
    std::vector<GSprite*> found;
    for (size_t i = start; i < renderList.size(); i++)
        if (renderList[i]->depth == depth) found.push_back(renderList[i]);
    return found;
}

}  // namespace

class WeaponsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Headless display of 1024 x 768 at 4:3: display pixels equal virtual units.
        aimAt(900, 400);  // straight to the right of the tank at (400, 400)
    }
    // Sets the mouse, the player's aim and the turret together, because several tests call the
    // fire functions directly, with no updatePlayer in between. With the tank at (400, 400),
    // aiming at (900, 400) gives atan2(0, 500) = 0, so a muzzle offset shows up in x alone.
    static void aimAt(float x, float y) {
        mouseX = x;
        mouseY = y;
        world.player->aimX = x;
        world.player->aimY = y;
        world.player->turretAngle = std::atan2(y - world.player->y, x - world.player->x);
    }
};

TEST_F(WeaponsTest, MachineGunSpraysBulletsFromFifteenAhead) {
    inputDown[INPUT_SLOT_MOUSE1] = true;
    float lowest = 1e9f, highest = -1e9f;
    for (int shot = 0; shot < 300; shot++) {
        // Clearing the cool-down lets every pass fire without waiting out the 5 ticks.
        world.player->fireCooldown = 0;
        fireMachineGun(world.player, heldCommand().play.fireGun);
        Projectile* b = world.projectiles.back();
        ASSERT_EQ(b->kind, PROJECTILE_BULLET);
        EXPECT_FLOAT_EQ(b->x, 415);
        EXPECT_FLOAT_EQ(b->y, 400);
        lowest = std::min(lowest, radToDeg(b->angle));
        highest = std::max(highest, radToDeg(b->angle));
        EXPECT_EQ(world.player->fireCooldown, 5);
    }
    // The spread is not symmetric about the aim. Testing for the ends themselves, not just for
    // staying within them, also catches a spread that is too narrow; 300 shots give both ends time
    // to turn up.
    EXPECT_NEAR(lowest, -6.5f, 1e-3);
    EXPECT_NEAR(highest, 7.5f, 1e-3);
}

// With one shared cool-down, the gun takes the first tick and then each tick on which the
// cool-down runs out, so the missile never gets a turn.
TEST_F(WeaponsTest, HoldingBothButtonsFiresOnlyTheMachineGun) {
    inputDown[INPUT_SLOT_MOUSE1] = true;
    inputDown[INPUT_SLOT_MOUSE2] = true;
    for (int tick = 1; tick <= 30; tick++) updatePlayer(world.player, heldCommand().play);
    EXPECT_EQ(countKind(PROJECTILE_BULLET), 6);  // ticks 1, 6, 11, 16, 21 and 26
    EXPECT_EQ(countKind(PROJECTILE_MISSILE), 0);
}

TEST_F(WeaponsTest, MissileCoolDownHoldsBackTheMachineGunToo) {
    inputDown[INPUT_SLOT_MOUSE2] = true;
    updatePlayer(world.player, heldCommand().play);
    ASSERT_EQ(countKind(PROJECTILE_MISSILE), 1);
    Projectile* m = world.projectiles.back();
    EXPECT_FLOAT_EQ(m->x, 445);
    EXPECT_FLOAT_EQ(m->y, 400);
    EXPECT_EQ(world.player->fireCooldown, 30);
    // Slot 0 is the unlimited missile: it fires with 0 ammunition and stays at 0 and selected.
    EXPECT_EQ(world.weaponSlots[0].ammo, 0);
    EXPECT_EQ(world.selectedSlot, 0);

    inputDown[INPUT_SLOT_MOUSE2] = false;
    inputDown[INPUT_SLOT_MOUSE1] = true;
    // The cool-down of 30 loses one a tick and reaches 0 on the 30th, which may already fire. So
    // 29 ticks give no bullet and the next one gives the first.
    for (int tick = 1; tick <= 29; tick++) updatePlayer(world.player, heldCommand().play);
    EXPECT_EQ(countKind(PROJECTILE_BULLET), 0);
    updatePlayer(world.player, heldCommand().play);
    EXPECT_EQ(countKind(PROJECTILE_BULLET), 1);
}

TEST_F(WeaponsTest, HomingWithNoLivingJeepDoesNothingAndSpendsNothing) {
    setSlot(1, 8);
    inputDown[INPUT_SLOT_MOUSE2] = true;
    // The second pass needs no reset, since the first must leave the cool-down, ammunition and
    // selection untouched.
    for (bool withWreck : {false, true}) {
        if (withWreck) placeJeep(700, 400)->dead = true;
        // Counted after the wreck is placed, so that only sprites added by the trigger itself
        // could change the figure.
        const size_t sprites = renderList.size();
        fireSelectedWeapon(world.player, heldCommand().play.fireWeapon);
        EXPECT_TRUE(world.projectiles.empty());
        EXPECT_EQ(world.player->fireCooldown, 0);
        EXPECT_EQ(world.weaponSlots[1].ammo, 8);
        EXPECT_EQ(world.selectedSlot, 1);
        EXPECT_EQ(renderList.size(), sprites);
    }
}

TEST_F(WeaponsTest, HomingLocksOnTheLivingJeepNearestTheCursorAndMarksIt) {
    setSlot(1, 8);
    inputDown[INPUT_SLOT_MOUSE2] = true;
    aimAt(810, 610);
    placeJeep(810, 610)->dead = true;  // right under the cursor, but a wreck
    placeJeep(100, 100);
    // This jeep and the one at (820, 620) are both 14.1 from the cursor at (810, 610). The one
    // placed first must win, so a later jeep has to be strictly nearer to replace it.
    Jeep* first = placeJeep(800, 600);  // tied with the next one
    placeJeep(820, 620);
    const size_t start = renderList.size();

    fireSelectedWeapon(world.player, heldCommand().play.fireWeapon);
    ASSERT_EQ(world.projectiles.size(), 1u);
    Projectile* m = world.projectiles.back();
    EXPECT_EQ(m->kind, PROJECTILE_HOMING_MISSILE);
    EXPECT_EQ(m->targetId, first->id);
    EXPECT_EQ(world.player->fireCooldown, 30);
    EXPECT_EQ(world.weaponSlots[1].ammo, 7);

    // Depth alone does not single out the marker, as other sprites may share it; its life of 150
    // does.
    std::vector<GSprite*> markers;
    for (GSprite* s : spritesAtDepth(6, start))
        if (s->life == 150) markers.push_back(s);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->x, 800);
    EXPECT_EQ(markers[0]->y, 600);

    // The last missile puts the selection back on the unlimited one.
    world.player->fireCooldown = 0;
    world.weaponSlots[1].ammo = 1;
    fireSelectedWeapon(world.player, heldCommand().play.fireWeapon);
    EXPECT_EQ(world.weaponSlots[1].ammo, 0);
    EXPECT_EQ(world.selectedSlot, 0);
}

TEST_F(WeaponsTest, FlamethrowerShootsFlamesWithinItsSpread) {
    setSlot(2, 35);
    inputDown[INPUT_SLOT_MOUSE2] = true;
    float lowest = 1e9f, highest = -1e9f;
    // 30 shots from 35 leave 5, so the slot never runs dry and the selection stays on the
    // flamethrower.
    for (int shot = 0; shot < 30; shot++) {
        world.player->fireCooldown = 0;
        fireSelectedWeapon(world.player, heldCommand().play.fireWeapon);
        ASSERT_EQ(world.projectiles.back()->kind, PROJECTILE_FLAME);
        EXPECT_EQ(world.player->fireCooldown, 3);
        lowest = std::min(lowest, radToDeg(world.projectiles.back()->angle));
        highest = std::max(highest, radToDeg(world.projectiles.back()->angle));
    }
    EXPECT_EQ(world.weaponSlots[2].ammo, 5);
    // These are only bounds, as 30 shots need not reach the ends at -4 and 5 degrees; the checks
    // below ask for at least one shot on each side of the aim.
    EXPECT_GE(lowest, -4.0f - 1e-3f);
    EXPECT_LE(highest, 5.0f + 1e-3f);
    EXPECT_LT(lowest, 0);
    EXPECT_GT(highest, 0);
}

TEST_F(WeaponsTest, ZapGunZapsEveryJeepInReachEvenPastItsLastAmmunition) {
    // Two rounds for three jeeps in reach: the ammunition runs out in the middle of the volley,
    // yet the third jeep must still be zapped.
    setSlot(3, 2);
    inputDown[INPUT_SLOT_MOUSE2] = true;
    // The muzzle is at (445, 400).
    Jeep* a = placeJeep(745, 400);          // 300 away
    Jeep* b = placeJeep(445, 200, 3);       // 200 away, takes three zaps
    // This one is 100 back and 100 down from the muzzle, so reach is a plain distance and does not
    // depend on where the turret points.
    Jeep* c = placeJeep(345, 500);          // 141.4 away
    Jeep* far = placeJeep(445, 1000);       // 600 away
    const size_t start = renderList.size();

    fireSelectedWeapon(world.player, heldCommand().play.fireWeapon);
    EXPECT_TRUE(a->dead);
    EXPECT_FALSE(b->dead);
    EXPECT_EQ(b->hitPoints, 2);
    EXPECT_TRUE(c->dead);
    EXPECT_FALSE(far->dead);
    EXPECT_EQ(far->hitPoints, 1);
    EXPECT_EQ(world.weaponSlots[3].ammo, 0);
    EXPECT_EQ(world.selectedSlot, 0);
    // Running out moves the selection to slot 0 during the volley; the zap still to come must not
    // take that slot below 0.
    EXPECT_EQ(world.weaponSlots[0].ammo, 0);
    EXPECT_EQ(world.player->fireCooldown, 3);

    // One bolt per zapped jeep, exactly as long as the gap.
    std::vector<float> lengths;
    for (GSprite* s : spritesAtDepth(-0.5f, start))
        if (s->life == 20) lengths.push_back(s->width);
    // Sorted so that the check does not depend on the order in which the jeeps are zapped.
    std::sort(lengths.begin(), lengths.end());
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_NEAR(lengths[0], 141.421f, 1e-2);
    EXPECT_NEAR(lengths[1], 200, 1e-2);
    EXPECT_NEAR(lengths[2], 300, 1e-2);
}

TEST_F(WeaponsTest, ZapGunWithNothingInReachKeepsTrying) {
    setSlot(3, 40);
    inputDown[INPUT_SLOT_MOUSE2] = true;
    placeJeep(445, 1000);
    fireSelectedWeapon(world.player, heldCommand().play.fireWeapon);
    EXPECT_EQ(world.weaponSlots[3].ammo, 40);
    // No zap means no cool-down, so a held trigger can try again on the very next tick.
    EXPECT_EQ(world.player->fireCooldown, 0);
}

TEST_F(WeaponsTest, LaserBurnsEveryTickAndTheMachineGunBlocksIt) {
    setSlot(4, 90);
    inputDown[INPUT_SLOT_MOUSE2] = true;
    Jeep* onBeam = placeJeep(1100, 400);      // beyond the view, still within the beam
    Jeep* grazed = placeJeep(700, 440);       // 40 off the line: inside 40 + 6
    Jeep* aside = placeJeep(700, 460);        // 60 off the line
    // On the beam's line but to the left of the tank: the beam must start at the muzzle and not
    // reach backwards.
    Jeep* behind = placeJeep(300, 400);
    const size_t start = renderList.size();

    for (int tick = 1; tick <= 3; tick++) updatePlayer(world.player, heldCommand().play);
    // One unit a tick, 90 - 3 = 87, and no cool-down, which is what lets the laser burn on
    // consecutive ticks.
    EXPECT_EQ(world.weaponSlots[4].ammo, 87);
    EXPECT_EQ(world.player->fireCooldown, 0);
    EXPECT_TRUE(onBeam->dead);
    EXPECT_TRUE(grazed->dead);
    EXPECT_FALSE(aside->dead);
    EXPECT_FALSE(behind->dead);
    int beams = 0;
    for (GSprite* s : spritesAtDepth(6, start)) {
        if (s->width != 1024) continue;
        beams++;
        // A sprite's position is its centre, so a beam 1024 long from the muzzle at 445 sits at
        // 957 and ends at 1469.
        EXPECT_NEAR(s->x, 445 + 512, 1e-3);
        EXPECT_EQ(s->height, 20);
    }
    EXPECT_EQ(beams, 3);

    inputDown[INPUT_SLOT_MOUSE1] = true;
    for (int tick = 1; tick <= 12; tick++) updatePlayer(world.player, heldCommand().play);
    EXPECT_EQ(world.weaponSlots[4].ammo, 87);
    // The laser left the cool-down at 0, so the gun fires on ticks 1, 6 and 11. On the ticks
    // between, its cool-down holds the laser back, and the ammunition stays at 87.
    EXPECT_EQ(countKind(PROJECTILE_BULLET), 3);
}

TEST_F(WeaponsTest, NuclearMissileSetsOffTwentyBlastsAndTheJeepsGoAsTheyUpdate) {
    setSlot(5, 1);
    inputDown[INPUT_SLOT_MOUSE2] = true;
    Jeep* j = placeJeep(100, 700);
    const size_t start = renderList.size();

    fireSelectedWeapon(world.player, heldCommand().play.fireWeapon);
    std::vector<GSprite*> blasts = spritesAtDepth(7, start);
    ASSERT_EQ(blasts.size(), 20u);
    // The blasts fall at random, so only the limits can be checked: the whole 1024 x 768 field,
    // counted from 1.
    for (GSprite* s : blasts) {
        EXPECT_GE(s->x, 1);
        EXPECT_LE(s->x, 1024);
        EXPECT_GE(s->y, 1);
        EXPECT_LE(s->y, 768);
        EXPECT_EQ(s->life, 200);
    }
    EXPECT_EQ(world.nukeBlast, 1);
    EXPECT_EQ(world.nukeFlash, 1);
    // The longest cool-down of these weapons, equal to the 200 ticks of life given to each blast.
    EXPECT_EQ(world.player->fireCooldown, 200);
    EXPECT_EQ(world.weaponSlots[5].ammo, 0);
    EXPECT_EQ(world.selectedSlot, 0);
    EXPECT_FALSE(j->dead);  // not in the tick it is fired

    // The shot only starts the blast counter; each jeep finds out in its own update, so one
    // stepJeeps is enough, with no projectile having to reach it.
    stepJeeps();
    EXPECT_TRUE(j->dead);
}
