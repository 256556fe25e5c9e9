// Crates: the drop timer, the fall and landing, collection, pickups and the purge.
#include "combat_fixture.h"

#include "core/mathutil.h"

#include <map>

namespace {

// Smoke puffs are the animated sprites above the vehicles.
bool isSmoke(const GSprite* s) { return s->depth == 6 && s->animationSet; }

// Counts over the whole render list, not per crate, so the landing test can read the result as one
// crate's ring only because it places a single crate.
int countSmoke() {
    int n = 0;
    for (GSprite* s : renderList) n += isSmoke(s) ? 1 : 0;
    return n;
}

}  // namespace

// Every row starts from slot 0 and 3 rounds, so both the switch and the adding up show. Homing,
// for one, must end at slot 1 with 3 + 8 = 11; a grant that overwrote the count would leave 8.
TEST_F(CombatTest, GrantPickupFillsTheFixedSlotAndSwitchesToIt) {
    struct Case {
        int kind;
        const char* message;
        int slot, amount;
    };
    const Case cases[] = {
        {ITEM_HOMING, "Received Homing Missiles!", 1, 8},
        {ITEM_FLAMETHROWER, "You got Flamethrower ammo!", 2, 35},
        {ITEM_LASER, "Devastating Laser gun received!", 4, 90},
        {ITEM_ZAP, "Zap gun stashed in your armory!", 3, 40},  // kind 5 goes to slot 3
        {ITEM_NUKE, "ATTENTION: You have the Nuclear Missile!", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // No row uses slot 0, so the selection check cannot pass on what the row before left
        // behind.
        world.selectedSlot = 0;
        world.weaponSlots[c.slot].ammo = 3;  // ammunition has no upper limit: it adds up
        grantPickup(c.kind);
        EXPECT_EQ(world.pickupMessage, c.message);
        EXPECT_EQ(world.weaponSlots[c.slot].ammo, 3 + c.amount);
        EXPECT_EQ(world.selectedSlot, c.slot);
        EXPECT_EQ(world.player->life, 200);
    }
}

TEST_F(CombatTest, HealAddsTwentyUpToTwoHundredAndKeepsTheSelection) {
    struct Case {
        float before, after;
    };
    // 190 + 20 and 185 + 20 would pass 200 and are cut to it, a full tank stays full, and 0.5
    // becoming 20.5 shows that life is not rounded to whole points.
    const Case cases[] = {{50, 70}, {190, 200}, {200, 200}, {185, 200}, {0.5f, 20.5f}};
    for (const Case& c : cases) {
        world.player->life = c.before;
        world.selectedSlot = 2;
        // Cleared each round, or the message of the round before would satisfy the check.
        world.pickupMessage.clear();
        grantPickup(ITEM_HEAL);
        EXPECT_EQ(world.player->life, c.after) << c.before;
        EXPECT_EQ(world.pickupMessage, "Healed!");
        EXPECT_EQ(world.selectedSlot, 2);
    }
    // Collected after the tank is gone: the message alone.
    delete world.player;
    // After the delete the pointer would dangle; only null can tell grantPickup that there is no
    // tank to heal.
    world.player = nullptr;
    world.pickupMessage.clear();
    grantPickup(ITEM_HEAL);
    EXPECT_EQ(world.pickupMessage, "Healed!");
}

TEST_F(CombatTest, UnknownPickupChangesNothing) {
    // A message and a slot set beforehand, so that clearing either one would show as well as
    // replacing it.
    world.pickupMessage = "Healed!";
    world.selectedSlot = 4;
    for (int kind : {0, 1, 8, -3}) {
        grantPickup(kind);
        EXPECT_EQ(world.pickupMessage, "Healed!");
        EXPECT_EQ(world.selectedSlot, 4);
        for (const WeaponSlot& s : world.weaponSlots) EXPECT_EQ(s.ammo, 0);
        EXPECT_EQ(world.player->life, 200);
    }
}

TEST_F(CombatTest, FirstCrateDropsAfter300TicksAndTheNextOnesEvery401To800) {
    // This makes 299 calls; the single call after the empty check is the 300th and must drop the
    // crate.
    for (int tick = 1; tick < 300; tick++) tickCrateDrop();
    EXPECT_TRUE(world.crates.empty());
    tickCrateDrop();
    ASSERT_EQ(world.crates.size(), 1u);
    // The drop itself has already set the wait for the next crate.
    EXPECT_GE(world.crateSpawnTimer, 401);
    EXPECT_LE(world.crateSpawnTimer, 800);

    std::map<int, int> kinds;
    // With the crate from the timer that makes 3001, the divisor below. None of them is stepped,
    // so none lands, and the limit on lying crates, which spares falling ones, retires nobody: all
    // keep their life and sprite.
    for (int i = 0; i < 3000; i++) spawnCrate();
    for (Crate* c : world.crates) {
        EXPECT_GE(c->x, 213);
        EXPECT_LE(c->x, 812);
        EXPECT_GE(c->y, 85);
        EXPECT_LE(c->y, 684);
        EXPECT_EQ(c->height, 6.0f);
        EXPECT_EQ(c->life, 100);
        EXPECT_FALSE(c->landed);
        EXPECT_FALSE(c->collected);
        ASSERT_NE(c->sprite, nullptr);
        // Height is 6 but the sprite's depth is not: stepCrates copies the height over from the
        // first tick on.
        EXPECT_EQ(c->sprite->depth, -0.1f);
        EXPECT_EQ(c->sprite->actions.size(), 2u);  // shrinking in width and height
        kinds[c->kind]++;
    }
    // Shares 14, 25, 25, 10, 20 and 6 per cent; never kind 0 or 1.
    const std::map<int, double> shares = {{ITEM_HEAL, 0.14},  {ITEM_HOMING, 0.25},
                                          {ITEM_FLAMETHROWER, 0.25}, {ITEM_LASER, 0.10},
                                          {ITEM_ZAP, 0.20},   {ITEM_NUKE, 0.06}};
    // Has to come before the loop, whose kinds[] lookup would add an entry for any kind that never
    // dropped.
    EXPECT_EQ(kinds.size(), shares.size());
    // The margin allows for chance: nukes may make up 0.035 to 0.085 of the crates, about 105 to
    // 255 of 3001.
    for (const auto& s : shares)
        EXPECT_NEAR(kinds[s.first] / 3001.0, s.second, 0.025) << "kind " << s.first;
}

TEST(CrateRoll, EachRollFallsInTheBandOfOneKind) {
    // Bands of 14 heal, then by item kind: 25 homing, 25 flame, 10 laser, 20 zap, 6 nuke.
    const struct {
        int first, last, kind;
    } bands[] = {
        {1, 14, ITEM_HEAL},   {15, 39, ITEM_HOMING}, {40, 64, ITEM_FLAMETHROWER},
        {65, 74, ITEM_LASER}, {75, 94, ITEM_ZAP},    {95, 100, ITEM_NUKE},
    };
    // Both ends of a band belong to it, so 15 to 39 is 25 rolls. The bands join without a gap from
    // 1 to 100, and a limit that is off by one fails with its roll named.
    for (const auto& b : bands)
        for (int roll = b.first; roll <= b.last; roll++)
            EXPECT_EQ(crateKindOfRoll(roll), b.kind) << "roll " << roll;
}

TEST_F(CombatTest, CrateFallsSpinningAndLandsWithARingOfSmoke) {
    Crate* c = placeCrate(500, 300, ITEM_HOMING, false);
    c->spin = 1.0f;
    int ticks = 0;
    float lastHeight = c->height;
    // The limit of 100 ends the loop if a crate never lands; the tick count below then fails
    // instead of the test hanging.
    while (!c->landed && ticks < 100) {
        stepCrates();
        ticks++;
        // The sprite shows the height from before this tick's fall.
        EXPECT_EQ(c->sprite->depth, lastHeight);
        lastHeight = c->height;
        // The ring appears in the same tick as the landing, so only the ticks before it must be
        // free of smoke.
        if (!c->landed) {
            EXPECT_EQ(countSmoke(), 0);
        }
    }
    // From 6.0 down to -0.1 is 6.1, which takes 61 ticks at 0.1 each; float rounding may leave the
    // crate a hair too high and cost one more.
    EXPECT_GE(ticks, 61);
    EXPECT_LE(ticks, 62);
    // Compared exactly: landing has to set this height, since repeated subtraction would end
    // slightly beside it.
    EXPECT_EQ(c->height, -0.1f);
    EXPECT_NEAR(c->spin, 1.0f + 0.01f * ticks, 1e-4);
    EXPECT_EQ(countSmoke(), 6);  // the smoke ring
    for (GSprite* s : renderList) {
        if (!isSmoke(s)) continue;
        EXPECT_NEAR(distance(500, 300, s->x, s->y), 35, 2.5);
    }

    // Lying still afterwards.
    const float spin = c->spin;
    // A crate that landed again would add a second ring and make it 12 puffs.
    for (int i = 0; i < 10; i++) stepCrates();
    EXPECT_EQ(c->spin, spin);
    EXPECT_EQ(c->height, -0.1f);
    EXPECT_EQ(countSmoke(), 6);
}

TEST_F(CombatTest, SpinIgnoresTheStepWhileTheFallFollowsIt) {
    Crate* c = placeCrate(500, 300, ITEM_HOMING, false);
    c->spin = 0;
    // The step is held in two places; setting both gives the code one value whichever it reads.
    world.step = timeStep = 2.5;
    stepCrates();
    // The fall is 0.1 x 2.5 = 0.25, while the spin below gains its plain 0.01 and not 0.025.
    EXPECT_NEAR(c->height, 6.0f - 0.25f, 1e-5);
    EXPECT_NEAR(c->spin, 0.01f, 1e-6);
}

TEST_F(CombatTest, TankCollectsEveryLandedCrateInReachButNoFallingOne) {
    Player* tank = world.player;
    // Lies right where the tank stands, so only its being in the air can keep it from being
    // collected.
    Crate* falling = placeCrate(400, 400, ITEM_NUKE, false);
    Crate* homing = placeCrate(440, 400, ITEM_HOMING, true);
    Crate* laser = placeCrate(400, 350, ITEM_LASER, true);
    Crate* distant = placeCrate(480, 400, ITEM_ZAP, true);  // 80 away

    updatePlayer(tank, heldCommand().play);
    EXPECT_FALSE(falling->collected);
    EXPECT_GT(falling->life, 0);
    for (Crate* c : {homing, laser}) {
        EXPECT_TRUE(c->collected);
        // Life 0 hands the crate to the purge, while its sprite lives on for 60 ticks to fade.
        EXPECT_EQ(c->life, 0);
        EXPECT_TRUE(c->sprite->mortal);
        EXPECT_EQ(c->sprite->life, 60);
    }
    EXPECT_FALSE(distant->collected);
    EXPECT_EQ(world.weaponSlots[1].ammo, 8);
    EXPECT_EQ(world.weaponSlots[4].ammo, 90);
    EXPECT_EQ(world.pickupMessage, "Devastating Laser gun received!");  // the last one's
    EXPECT_EQ(world.selectedSlot, 4);
    EXPECT_EQ(world.pickupMessageAlpha, 1);

    while (!falling->landed) stepCrates();
    // The nuke crate has not moved sideways, so landing alone makes the difference.
    updatePlayer(tank, heldCommand().play);
    EXPECT_TRUE(falling->collected);
    EXPECT_EQ(world.weaponSlots[5].ammo, 1);
    EXPECT_EQ(world.selectedSlot, 5);
}

TEST_F(CombatTest, CratePurgeRemovesLeftoverSpritesButLetsCollectedOnesFade) {
    Crate* lying = placeCrate(300, 300, ITEM_HEAL, true);
    Crate* collected = placeCrate(400, 300, ITEM_ZAP, true);
    Crate* spent = placeCrate(500, 300, ITEM_LASER, true);
    // Still falling, in spite of the name: the purge goes by life and not by landing.
    Crate* alsoLying = placeCrate(600, 300, ITEM_NUKE, false);
    // These four lines put the crate in the state the tank leaves it in; the spent one below has
    // no life either but was never collected.
    collected->life = 0;
    collected->collected = true;
    collected->sprite->life = 60;
    collected->sprite->mortal = true;
    spent->life = 0;
    // Both sprites are noted before the purge, which takes their crates off the list.
    GSprite* collectedSprite = collected->sprite;
    GSprite* spentSprite = spent->sprite;

    purgeCrates();
    EXPECT_EQ(world.crates, (std::deque<Crate*>{lying, alsoLying}));
    EXPECT_EQ(collectedSprite->life, 60);
    EXPECT_EQ(spentSprite->life, 0);
    EXPECT_TRUE(spentSprite->mortal);
}

TEST_F(CombatTest, UncollectedCratesStayBoundedOldestLandedOneFadesFirst) {
    // A falling crate first, then landed ones up to the cap.
    Crate* falling = placeCrate(200, 200, ITEM_HEAL, false);
    std::vector<Crate*> landed;
    // One fewer than the limit, because the falling crate counts too; the next spawn is the one
    // too many.
    for (int i = 0; i < MAX_LYING_CRATES - 1; i++)
        landed.push_back(placeCrate(220 + 10 * i, 300, ITEM_ZAP, true));
    // Noted now, because retiring the crate clears its sprite pointer; that is also what keeps the
    // later purge from cutting the fade short.
    GSprite* oldestSprite = landed[0]->sprite;

    spawnCrate();
    EXPECT_EQ(landed[0]->life, 0);
    EXPECT_EQ(landed[0]->sprite, nullptr);
    EXPECT_GT(falling->life, 0);
    for (size_t i = 1; i < landed.size(); i++) EXPECT_GT(landed[i]->life, 0) << i;
    // It fades out rather than blinking away, and the purge leaves the fade alone.
    EXPECT_TRUE(oldestSprite->mortal);
    EXPECT_EQ(oldestSprite->life, 60);
    purgeCrates();
    EXPECT_EQ(oldestSprite->life, 60);
    EXPECT_EQ(world.crates.size(), (size_t)MAX_LYING_CRATES);

    // An hour of drops with nobody collecting: the field never holds more.
    for (int i = 0; i < 400; i++) {
        spawnCrate();
        // Seventy ticks outlast the fall of at most 62, so each crate is down before the next one
        // drops and there is a landed one to retire.
        for (int t = 0; t < 70; t++) stepCrates();
    }
    int lying = 0;
    for (Crate* c : world.crates) lying += c->life > 0 ? 1 : 0;
    EXPECT_EQ(lying, MAX_LYING_CRATES);
    // Retired crates may stay on the list for a moment, hence the 2 to spare. The loop never calls
    // purgeCrates itself, so the list stays this short only if spawning or stepping clears them
    // out.
    EXPECT_LE(world.crates.size(), (size_t)MAX_LYING_CRATES + 2);
}
