// Projectiles: hits on jeeps and the tank, blasts, flames, homing and the purges.
#include "combat_fixture.h"
#include "sized_picture.h"

#include "core/mathutil.h"
#include "resources/data_manifest.h"

#include <cmath>
#include <string>

namespace {

// A row's file, or each of its numbered family, is in the manifest as that kind of file;
// a family one longer is not: a row's count leaves none of its files unused.
void expectListed(const char* path, int count, const char* extension, DataKind kind) {
    // With a count the path is only a stem: a count of 2 checks stem1 and stem2 with the extension
    // and wants no stem3. With count 0 the path is already the whole file name and the extension
    // is not added.
    std::vector<std::string> files;
    for (int i = 1; i <= count; i++) files.push_back(path + std::to_string(i) + extension);
    if (count == 0) files.push_back(path);
    for (const std::string& f : files) {
        const DataFile* listed = findDataFile(f);
        // A failed ASSERT leaves only this helper; the test that called it goes on with its next
        // check.
        ASSERT_NE(listed, nullptr) << f;
        EXPECT_EQ(listed->kind, kind) << f;
    }
    if (count > 0) {
        // This catches a file added to a family without raising the count in its row.
        EXPECT_EQ(findDataFile(path + std::to_string(count + 1) + extension), nullptr) << path;
    }
}

}  // namespace

// Runs over the whole kind table, so a new row is covered without touching the test. A kind put
// after PROJECTILE_FLAME fails the first check until that line is updated.
TEST(ProjectileKinds, EveryKindHasARowThatFliesAndNamesListedFiles) {
    EXPECT_EQ(PROJECTILE_KIND_COUNT, PROJECTILE_FLAME + 1);
    for (int kind = 0; kind < PROJECTILE_KIND_COUNT; kind++) {
        const ProjectileKindInfo& k = PROJECTILE_KINDS[kind];
        SCOPED_TRACE(k.name);
        Projectile p;
        p.kind = kind;
        // Addresses are compared: kindOf must return the table's own row, not a copy or a
        // neighbour.
        EXPECT_EQ(&kindOf(&p), &k);
        EXPECT_GT(k.speed, 0);
        EXPECT_GT(k.life, 0);
        EXPECT_GT(k.alpha, 0);
        EXPECT_LE(k.alpha, 1);
        // Either both growth fields are set or neither is; a size to grow to without a duration,
        // or the reverse, fails.
        EXPECT_EQ(k.growTo > 0, k.growTicks > 0) << "a growth takes its time";
        ASSERT_NE(k.picture, nullptr);
        expectListed(k.picture, k.pictureCount, ".png", DATA_PICTURE);
        // Both sounds are optional. A launch sound is one file with its full name, while hit
        // sounds may be a numbered family.
        if (k.launchSound) expectListed(k.launchSound, 0, "", DATA_SOUND);
        if (k.hitSound) expectListed(k.hitSound, k.hitSoundCount, ".ogg", DATA_SOUND);
    }
}

TEST_F(CombatTest, InitGivesEveryKindItsSpeedLifetimeAndSprite) {
    struct Case {
        int kind;
        float speed, lifetime;
        bool blur;
    };
    const Case cases[] = {
        {PROJECTILE_MISSILE, 16, 100, true},
        {PROJECTILE_BULLET, 16, 100, true},
        {PROJECTILE_HOMING_MISSILE, 16, 100, true},
        {PROJECTILE_FLAME, 3, 220, false},
    };
    Jeep* target = placeJeep(900, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Projectile p;
        // Only the homing missile gets a target. Id 0 stands for no target.
        initProjectile(&p, 12, 34, 0.5f, c.kind, c.kind == PROJECTILE_HOMING_MISSILE ? target->id : 0);
        EXPECT_EQ(p.x, 12);
        EXPECT_EQ(p.y, 34);
        EXPECT_EQ(p.angle, 0.5f);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.speed, c.speed);
        EXPECT_EQ(p.lifetime, c.lifetime);
        EXPECT_FALSE(p.dead);
        EXPECT_EQ(p.targetId, c.kind == PROJECTILE_HOMING_MISSILE ? target->id : 0);
        ASSERT_NE(p.sprite, nullptr);
        EXPECT_EQ(p.sprite->depth, 2);
        EXPECT_EQ(p.sprite->useMotionBlur, c.blur);
        // The record is local and never joins world.projectiles, but initProjectile has already
        // put its sprite at the end of renderList.
        EXPECT_EQ(renderList.back(), p.sprite);
    }
}

// Each bullet takes one hit point and is spent, and only the third destroys the jeep.
TEST_F(CombatTest, BulletsWearDownHitPointsOneByOne) {
    Jeep* j = placeJeep(500, 500, 3, true);
    for (int shot = 1; shot <= 3; shot++) {
        SCOPED_TRACE(shot);
        Projectile* b = placeProjectile(500, 505, 0, PROJECTILE_BULLET);
        updateProjectile(b);
        EXPECT_TRUE(b->dead);
        EXPECT_EQ(b->lifetime, 0);
        EXPECT_EQ(j->hitPoints, 3 - shot);
        EXPECT_EQ(j->dead, shot == 3);
    }
    // The score fits 200 x scale, and the scale still reflects the 3 hit points the jeep began
    // with: 3 x 0.1 + 0.9 = 1.2, so 240.
    EXPECT_EQ(world.score, 240);
}

TEST_F(CombatTest, HitRadiusScalesWithTheJeep) {
    // Bullets and missiles need to come within 15 x scale, flames within 40 x scale.
    struct Case {
        int kind;
        float hitPoints, gap;
        bool hits;
    };
    // One hit point gives scale 1 and seven give 1.6, so the radii are 15 and 24 for bullets and
    // missiles, 40 and 64 for flames. The gaps lie a few units to either side of these.
    const Case cases[] = {
        {PROJECTILE_BULLET, 1, 13, true},   {PROJECTILE_BULLET, 1, 17, false}, {PROJECTILE_BULLET, 7, 22, true},
        {PROJECTILE_MISSILE, 1, 17, false}, {PROJECTILE_MISSILE, 7, 22, true}, {PROJECTILE_FLAME, 1, 36, true},
        {PROJECTILE_FLAME, 1, 44, false},   {PROJECTILE_FLAME, 7, 60, true},   {PROJECTILE_FLAME, 7, 68, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " hp " << c.hitPoints << " gap "
                                        << c.gap);
        // The world is not renewed between rows, so the jeeps of earlier rows are made wrecks,
        // which shots pass by. Otherwise they would stand at the same point and could take the
        // hit.
        for (Jeep* j : world.jeeps) j->dead = true;
        Jeep* j = placeJeep(200, 600, c.hitPoints);
        Projectile* p = placeProjectile(200 + c.gap, 600, 0, c.kind);
        updateProjectile(p);
        // A bullet only takes one of seven hit points, so a loss counts as a hit as much as a
        // destroyed jeep does.
        const bool struck = j->dead || j->hitPoints < c.hitPoints;
        EXPECT_EQ(struck, c.hits);
    }
}

// The blast kills whatever the hit points: the jeep with 7 goes at once. The wreck is inside the
// radius too and must not score again.
TEST_F(CombatTest, MissileDestroysEveryLivingJeepWithin250OfTheImpact) {
    Jeep* hit = placeJeep(300, 300, 7);
    Jeep* near = placeJeep(300, 500);      // 200 away
    Jeep* diagonal = placeJeep(440, 440);  // 198 away
    Jeep* far = placeJeep(300, 580);       // 280 away
    Jeep* wreck = placeJeep(350, 300);
    wreck->dead = true;
    const int scoreBefore = world.score;

    // Set up through initProjectile so that it flies its first tick in full: 284 + 16 = 300, right
    // onto the first jeep.
    Projectile* m = new Projectile;
    initProjectile(m, 284, 300, 0, PROJECTILE_MISSILE, 0);  // reaches 300 in one tick
    world.projectiles.push_back(m);
    // Kept aside so the sprite can be checked on its own after the hit.
    GSprite* missileSprite = m->sprite;
    const size_t spritesBefore = renderList.size();
    stepProjectiles();

    EXPECT_TRUE(hit->dead);
    EXPECT_TRUE(near->dead);
    EXPECT_TRUE(diagonal->dead);
    EXPECT_FALSE(far->dead);
    // Reading m here relies on the projectile purge not being due on the first tick; it would have
    // deleted the record.
    EXPECT_TRUE(m->dead);
    EXPECT_EQ(missileSprite->life, 0);
    EXPECT_TRUE(missileSprite->mortal);
    // 200 x scale for each: 320 for the jeep with scale 1.6 and 200 for each of the two with scale
    // 1, with nothing for the wreck.
    EXPECT_EQ(world.score - scoreBefore, 320 + 200 + 200);
    // The blast's own fireball and three destroyed jeeps' worth of debris.
    EXPECT_GE(renderList.size() - spritesBefore, 1u + 3 * 19);
}

TEST_F(CombatTest, FlameBurnsOneJeepPerTickAndFliesOnFor220Ticks) {
    world.player->life = 0;
    // All three are within the flame's reach of 40 from the start, so nothing but the limit of one
    // per tick spreads their deaths over three ticks.
    Jeep* convoy[3] = {placeJeep(110, 100), placeJeep(112, 104), placeJeep(108, 96)};
    Projectile* f = new Projectile;
    initProjectile(f, 100, 100, 0, PROJECTILE_FLAME, 0);
    world.projectiles.push_back(f);

    for (int tick = 1; tick <= 3; tick++) {
        updateProjectile(f);
        EXPECT_EQ(countDead(), tick);
        EXPECT_FALSE(f->dead);
    }
    EXPECT_TRUE(convoy[0]->dead && convoy[1]->dead && convoy[2]->dead);

    // Ticks 4 to 219 leave one tick of life, and the next update is the 220th.
    for (int tick = 4; tick < 220; tick++) updateProjectile(f);
    EXPECT_GT(f->lifetime, 0);
    updateProjectile(f);
    EXPECT_LE(f->lifetime, 0);
    EXPECT_FALSE(f->dead);  // ran out: the purge takes its sprite
    EXPECT_NEAR(f->x, 100 + 220 * 3, 1e-2);
    // A projectile without lifetime no longer moves: it stays at 100 + 660 = 760 until the purge.
    updateProjectile(f);
    EXPECT_NEAR(f->x, 100 + 220 * 3, 1e-2);
}

// The random size factor may fall below zero, down to about -0.14, and up to about 0.35. On a
// picture 40 wide that is -5.6 to 14. The hit test must not depend on this size.
TEST_F(CombatTest, FlameWithANegativeSizeIsDrawnMirroredAndStillBurns) {
    SizedPicture pictures[] = {{"Data/Graphics/Flame1.png", 40, 40},
                              {"Data/Graphics/Flame2.png", 40, 40},
                              {"Data/Graphics/Flame3.png", 40, 40}};
    for (const SizedPicture& p : pictures) EXPECT_EQ(p.saved, nullptr);  // nothing loads without a display
    Projectile* negative = nullptr;
    // New flames are drawn until one comes out negative. The loop ends there, and 500 tries bound
    // it if none does.
    for (int i = 0; i < 500 && !negative; i++) {
        Projectile* f = placeProjectile(700, 700, 0, PROJECTILE_FLAME);
        EXPECT_GE(f->sprite->width, -0.1401f * 40);
        EXPECT_LE(f->sprite->width, 0.3501f * 40);
        if (f->sprite->width < 0) negative = f;
    }
    ASSERT_NE(negative, nullptr);
    // Width and height share one factor, so a negative flame is flipped both ways.
    EXPECT_EQ(negative->sprite->height, negative->sprite->width);

    // 10 away is within the flame's reach of 40, which comes from the jeep's scale and not from
    // the sprite.
    Jeep* j = placeJeep(710, 700);
    updateProjectile(negative);
    EXPECT_TRUE(j->dead);
}

// The reach is 25 for the three kinds tried here, and a hit costs one life whichever it is. A
// flame flies on through jeeps but is spent on the tank.
TEST_F(CombatTest, AnyShotWithin25HitsTheLivingTank) {
    struct Case {
        int kind;
        float gap, life;
        bool hits;
    };
    const Case cases[] = {
        {PROJECTILE_BULLET, 20, 200, true},  {PROJECTILE_MISSILE, 20, 200, true}, {PROJECTILE_FLAME, 20, 200, true},
        {PROJECTILE_BULLET, 27, 200, false}, {PROJECTILE_BULLET, 20, 0, false},   // passes a wreck by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " gap " << c.gap);
        world.player->life = c.life;
        Projectile* p = placeProjectile(400 + c.gap, 400, 0, c.kind);
        updateProjectile(p);
        EXPECT_EQ(world.player->life, c.hits ? c.life - 1 : c.life);
        EXPECT_EQ(p->dead, c.hits);
    }
}

// The bullet flies down toward the tank and is 5 from the jeep and 15 from the tank, so both are
// in reach. Jeeps are checked first, and a spent bullet does not go on to hit the tank as well.
TEST_F(CombatTest, JeepBulletHitsAnotherJeepInItsPathBeforeTheTank) {
    Jeep* inTheWay = placeJeep(400, 380);
    Projectile* b = placeProjectile(400, 385, degToRad(90), PROJECTILE_BULLET);
    updateProjectile(b);
    EXPECT_TRUE(inTheWay->dead);
    EXPECT_EQ(world.player->life, 200);
}

TEST_F(CombatTest, HomingMissileTurnsFourDegreesPerTickTheShortWay) {
    struct Case {
        float heading, targetBearing, step, want;
    };
    // The turn is limited to 4 degrees x step. Headings are not wrapped: from 178 toward -176 the
    // short way is +6, so the result is 182 and not -178. A snap takes the target's own bearing
    // instead, so 179 toward -179 ends at -179 and not at 181.
    const Case cases[] = {
        {0, 90, 1, 4},          // target to the clockwise side
        {0, -90, 1, -4},
        {0, 3, 1, 3},           // within 4: snaps onto the line
        {0, -3.9f, 1, -3.9f},
        {0, 10, 2, 8},          // the turn scales with the step
        {178, -176, 1, 182},    // across the half turn: still the short way
        {-178, 176, 1, -182},
        {179, -179, 1, -179},   // 2 degrees left across the half turn: snaps
        {0, 179, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " bearing "
                                        << c.targetBearing);
        world.step = timeStep = c.step;
        const float b = degToRad(c.targetBearing);
        // At 600 away the target is far outside the hit radius, so the tick shows the turn alone.
        Jeep* target = placeJeep(500 + 600 * std::cos(b), 400 + 600 * std::sin(b));
        Projectile* m = placeProjectile(500, 400, degToRad(c.heading), PROJECTILE_HOMING_MISSILE, target);
        updateProjectile(m);
        EXPECT_NEAR(radToDeg(m->angle), c.want, 1e-3);
        EXPECT_FALSE(m->dead);
        target->dead = true;  // out of the next cases' way
    }
}

TEST_F(CombatTest, HomingMissileWhoseTargetDiedBlowsUpWhereItIs) {
    Jeep* target = placeJeep(900, 100);
    // 20 away is outside the direct hit radius of 15 for scale 1 but well inside the blast, so its
    // death proves that the missile exploded.
    Jeep* bystander = placeJeep(520, 600);
    Projectile* m = placeProjectile(500, 600, 0, PROJECTILE_HOMING_MISSILE, target);
    target->dead = true;
    updateProjectile(m);
    EXPECT_TRUE(m->dead);
    EXPECT_TRUE(bystander->dead);
}

// The missile holds the id of its target, not a pointer, and looks it up with findJeep each tick.
// Once the purge has deleted the jeep the lookup finds nothing, and the missile explodes just as
// it does for a dead target.
TEST_F(CombatTest, HomingMissileWhoseTargetWasPurgedBlowsUpWithoutReadingIt) {
    // Far from the tank and the other jeeps' reach, heading straight at its target.
    Jeep* target = placeJeep(900, 700, 1, true);
    Jeep* bystander = placeJeep(150, 130);
    Projectile* m = new Projectile;
    initProjectile(m, 100, 100, 0, PROJECTILE_HOMING_MISSILE, target->id);
    world.projectiles.push_back(m);
    Projectile* unrelated = placeProjectile(50, 700, 0, PROJECTILE_BULLET);

    updateProjectile(m);
    EXPECT_FALSE(m->dead);
    EXPECT_GT(m->angle, 0);  // turning toward the target

    // Something else destroys the target and the purge deletes it before the missile looks again.
    target->dead = true;
    purgeJeeps();
    ASSERT_EQ(world.jeeps.size(), 1u);
    // The missile keeps the old id; it simply no longer matches a jeep in the world.
    EXPECT_EQ(findJeep(m->targetId), nullptr);
    EXPECT_EQ(unrelated->targetId, 0);
    // A jeep that arrives later, even in the freed memory, is not the missile's target.
    Jeep* newcomer = placeJeep(900, 700);
    // Ids come from a running counter, so a new jeep cannot inherit the old one's id even when it
    // gets the same address.
    EXPECT_NE(newcomer->id, m->targetId);
    newcomer->dead = true;

    const float angle = m->angle;
    updateProjectile(m);
    EXPECT_TRUE(m->dead);
    EXPECT_TRUE(bystander->dead);  // its blast, where it was
    // The lost target is noticed before steering, so the missile does not turn on its last tick.
    EXPECT_EQ(m->angle, angle);
}

TEST_F(CombatTest, HomingMissileSurvivesItsTargetsPurgeInsideAGameTick) {
    // Same order as the game update: projectiles, then the jeeps with their purge.
    Jeep* target = placeJeep(900, 700, 1, true);
    Projectile* m = new Projectile;
    initProjectile(m, 100, 100, 0, PROJECTILE_HOMING_MISSILE, target->id);
    world.projectiles.push_back(m);
    // The two timers set up the order: projectiles are not purged during the test, so m stays
    // readable, while the jeep timer runs out in the very next stepJeeps.
    world.projectilePurgeTimer = 1000;
    world.jeepPurgeTimer = 0.5f;

    stepProjectiles();
    target->dead = true;  // e.g. rammed
    stepJeeps();          // the purge runs and deletes it
    EXPECT_TRUE(world.jeeps.empty());
    // The missile looks for its target again only now, after the jeep has been deleted.
    stepProjectiles();
    EXPECT_TRUE(m->dead);
}

// Covers both ways to be spent: a lifetime that ran out with dead still false, and a killed
// projectile. The ones still flying must keep their order in the queue.
TEST_F(CombatTest, ProjectilePurgeDeletesSpentOnesAndRemovesLeftoverSprites) {
    Projectile* flying = placeProjectile(100, 100, 0, PROJECTILE_BULLET);
    Projectile* ranOut = placeProjectile(200, 100, 0, PROJECTILE_BULLET);
    Projectile* killed = placeProjectile(300, 100, 0, PROJECTILE_BULLET);
    Projectile* alsoFlying = placeProjectile(400, 100, 0, PROJECTILE_MISSILE);
    // The purge deletes the record, so its sprite pointer has to be taken before.
    GSprite* ranOutSprite = ranOut->sprite;
    ranOut->lifetime = 0;
    killProjectile(killed);

    purgeProjectiles();
    EXPECT_EQ(world.projectiles, (std::deque<Projectile*>{flying, alsoFlying}));
    // The purge does not delete the sprite itself; it marks it as mortal with no life left.
    EXPECT_EQ(ranOutSprite->life, 0);
    EXPECT_TRUE(ranOutSprite->mortal);
    EXPECT_GT(flying->sprite->life, 0);
}

// Both timers start at 50 and purge only once they fall below 0, so the first purge comes on step
// 51. They then start again from 60, and the next purge comes on step 61 after that. The table
// holds plain function pointers, so one loop serves both lists.
TEST_F(CombatTest, ProjectilesAndCratesArePurgedFiftyTicksInThenEverySixty) {
    struct Case {
        const char* what;
        void (*addSpent)();
        void (*step)();
        size_t (*count)();
    };
    const Case cases[] = {
        {"projectiles", [] { placeProjectile(100, 100, 0, PROJECTILE_BULLET)->lifetime = 0; },
         stepProjectiles, [] { return world.projectiles.size(); }},
        {"crates",
         [] { placeCrate(100, 100, ITEM_HEAL, true)->life = 0; },
         stepCrates, [] { return world.crates.size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWorld();
        world.player->life = 0;
        c.addSpent();
        for (int t = 1; t <= 50; t++) c.step();
        EXPECT_EQ(c.count(), 1u);  // the timer sits at exactly 0
        c.step();
        EXPECT_EQ(c.count(), 0u);

        c.addSpent();
        for (int t = 1; t <= 60; t++) c.step();
        EXPECT_EQ(c.count(), 1u);
        c.step();
        EXPECT_EQ(c.count(), 0u);
    }
}

// Every field a used record may carry over is checked: a dead flag, a lifetime below zero and the
// id of a jeep that still exists. If that id survived, the new missile would still carry a target.
TEST_F(CombatTest, InitOnAUsedRecordStartsItOverLikeANewOne) {
    Jeep* oldTarget = placeJeep(900, 100);
    Projectile p;
    initProjectile(&p, 12, 34, 0.5f, PROJECTILE_FLAME, 0);
    p.dead = true;
    p.targetId = oldTarget->id;
    p.lifetime = -3;

    initProjectile(&p, 50, 60, 1.0f, PROJECTILE_MISSILE, 0);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 60);
    EXPECT_EQ(p.kind, PROJECTILE_MISSILE);
    EXPECT_EQ(p.speed, 16);
    EXPECT_EQ(p.lifetime, 100);
    EXPECT_FALSE(p.dead);
    EXPECT_EQ(p.targetId, 0);
    ASSERT_NE(p.sprite, nullptr);
    EXPECT_EQ(renderList.back(), p.sprite);
}

TEST_F(CombatTest, MissileFliesSixteenHundredUnitsWithNothingInItsWay) {
    world.player->life = 0;
    Projectile* m = new Projectile;
    initProjectile(m, 0, 0, 0, PROJECTILE_MISSILE, 0);
    world.projectiles.push_back(m);
    // The lifetime allows 100 ticks x 16 = 1600, and the last 20 updates must add nothing. The end
    // lies beyond the 1024 wide view, so a projectile neither wraps nor stops at the edge as the
    // tank does.
    for (int t = 0; t < 120; t++) updateProjectile(m);
    EXPECT_NEAR(m->x, 1600, 1e-2);
    EXPECT_LE(m->lifetime, 0);
}
