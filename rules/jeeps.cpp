/*
 * Runs the jeeps from arrival to removal. tickJeepSpawn counts a timer down and calls spawnJeep,
 * which sets the next wait and adds a jeep with its sprite to world.jeeps; stepJeeps then updates
 * each one, and the dead stay listed until a purge. Timers and movement scale with world.step. The
 * random draws come from world.rng, so adding, dropping or reordering one changes how a seeded
 * round plays out.
 */
#include "rules/jeeps.h"

#include "anim/animation.h"
#include "core/mathutil.h"
#include "player/effects.h"
#include "player/explosion.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "world/difficulty.h"
#include "world/field.h"
#include "world/world.h"

#include <cmath>

// Reads world.setup, which must already hold the new round's level.
void scheduleFirstJeep() { world.jeepSpawnTimer = difficultyRow(world.setup.level).firstJeepAfter; }

void tickJeepSpawn() {
    const DifficultyRow& level = difficultyRow(world.setup.level);
    // While the limit blocks a spawn the timer stays at or below zero, so the next jeep comes on
    // the first tick with room. With a limit of 5, four listed jeeps allow another and five do
    // not.
    world.jeepSpawnTimer -= world.step;
    // Dead jeeps still waiting for the purge count toward the limit.
    if (world.jeepSpawnTimer <= 0 &&
        world.difficulty / level.limitEvery + level.jeepLimit > static_cast<float>(world.jeeps.size())) {
        spawnJeep();
    }
}

void spawnJeep() {
    const DifficultyRow& level = difficultyRow(world.setup.level);
    world.jeepSpawnTimer =
        randomInt(world.rng, level.gapRoll) + level.gapBase - world.difficulty * level.gapShrink;
    if (world.jeepSpawnTimer < level.shortestGap) world.jeepSpawnTimer = level.shortestGap;

    // Each axis is placed on its own, so a jeep starts by a corner of the field: a roll of 30
    // gives -20, just before the near edge, and 80 gives 30, moved to 30 past the far one.
    float ox = randomInt(world.rng, 100) - 50;
    float oy = randomInt(world.rng, 100) - 50;
    if (ox > 0) ox += fieldWidth(world);
    if (oy > 0) oy += VIRTUAL_HEIGHT;

    Jeep* jeep = new Jeep;
    jeep->id = world.nextJeepId++;
    jeep->kind = JEEP_KIND;
    const EnemyKind& kind = kindOf(jeep);
    // Holds for the first update only, which replaces it with the cruising speed once it has
    // accelerated and steered.
    jeep->maxSpeed = kind.startSpeed;
    jeep->x = ox;
    jeep->y = oy;
    jeep->heading = degToRad(randomInt(world.rng, 360));

    // Rolls up to 6 all give 1 hit point, and higher ones give more: a 9 makes 4 hit points and a
    // scale of 1.3.
    const int r = randomInt(world.rng, kind.hitPointsDie);
    jeep->hitPoints = r > 5 ? r - 5 : 1;
    // In double, so that 200 x scale gives whole scores (1.6 would otherwise round below).
    jeep->scale = jeep->hitPoints * 0.1 + 0.9;

    GSprite* sprite = addSprite(new GSprite(new GAnimationSet(kind.animation), jeep->x,
                                            jeep->y, jeep->scale, 0, SOLID_WHITE));
    sprite->shadowOffset = 4;
    jeep->sprite = sprite;

    // Every jeep gets its own slightly faded shade.
    const float c1 = randomInt(world.rng, 40) / 100.0f;
    // One statement per draw fixes their order; as arguments of a single call they could be
    // evaluated in any order.
    const float c2 = randomInt(world.rng, 40) / 100.0f;
    const float c3 = randomInt(world.rng, 40) / 100.0f;
    sprite->tint = al_map_rgba_f(1 - c1, 1 - c2, 1 - c3, 1);

    world.jeeps.push_back(jeep);
}

void stepJeeps() {
    // Purging before the loop leaves the list alone while it is walked.
    if (purgeDue(world.jeepPurgeTimer, world.step)) purgeJeeps();
    for (Jeep* jeep : world.jeeps) updateJeep(jeep);
}

// Fires from 25 units out along aimAngle, which the caller must have set this tick.
static void fireAtTank(Jeep* jeep) {
    const float mx = jeep->x + std::cos(jeep->aimAngle) * 25;
    const float my = jeep->y + std::sin(jeep->aimAngle) * 25;
    spawnMuzzleLight(mx, my, 1.0f);
    spawnSmoke(mx, my, 0.3f);
    launchProjectile(mx, my, jeep->aimAngle, PROJECTILE_BULLET, 0);
    jeep->shotCooldown = randomInt(world.rng, 10) + 15;
    playEffect(kindOf(jeep).shotSound, 1.0f);
}

void updateJeep(Jeep* jeep) {
    if (jeep->dead) return;
    // The blast may kill the jeep, so dead is tested again before it can move or shoot.
    if (world.nukeBlast > 0) explodeJeep(jeep);
    if (jeep->dead) return;

    const float step = static_cast<float>(world.step);

    // The sprite shows where the jeep was before this tick's move.
    if (jeep->sprite) {
        jeep->sprite->x = jeep->x;
        jeep->sprite->y = jeep->y;
        jeep->sprite->angle = jeep->heading + degToRad(270);
    }

    // Closes a tenth of the gap per unit of step: towards 4 from rest, at step 1, the speed goes
    // 0.4, then 0.76.
    jeep->speed += step * (jeep->maxSpeed - jeep->speed) / 10;

    jeep->steerTimer -= step;
    if (jeep->steerTimer < 0) {
        jeep->steerTimer = 50;
        // Draws other than 1 and 2 clear both flags, and the jeep drives straight until the next
        // choice.
        const int r = randomInt(world.rng, 6);
        jeep->turningLeft = r == 2;
        jeep->turningRight = r == 1;
    }
    // The turn rate grows with the speed: a standing jeep cannot turn.
    if (jeep->turningLeft) jeep->heading -= jeep->speed / jeep->maxSpeed * 0.04f * step;
    if (jeep->turningRight) jeep->heading += jeep->speed / jeep->maxSpeed * 0.04f * step;
    jeep->heading = wrapAngle(jeep->heading);
    jeep->maxSpeed = kindOf(jeep).cruiseSpeed;

    if (jeep->speed > 1) {
        // The timer has to fall below zero, so at step 1 a print comes every third tick: 2, 1, 0,
        // -1.
        jeep->printTimer -= step;
        if (jeep->printTimer < 0) {
            jeep->printTimer = 2;
            spawnTrackPrint(jeep->x, jeep->y, jeep->heading + degToRad(90),
                            0.5f * jeep->scale - 0.1f);
        }
    }

    jeep->aimAngle = 0;
    jeep->shotCooldown -= step;
    // Stopping at exactly 0 is what lets the test for a shot below compare with ==.
    if (jeep->shotCooldown < 0) jeep->shotCooldown = 0;

    Player* tank = world.player;
    if (tank && tank->life > 0 &&
        distance(tank->x, tank->y, jeep->x, jeep->y) < kindOf(jeep).firingRange) {
        jeep->aimAngle = std::atan2(tank->y - jeep->y, tank->x - jeep->x);
        if (jeep->shotCooldown == 0) fireAtTank(jeep);
    }

    // The move comes after the shot, which therefore leaves from where the sprite was just placed.
    jeep->x += std::cos(jeep->heading) * step * jeep->speed;
    jeep->y += std::sin(jeep->heading) * step * jeep->speed;
    wrapAroundField(world, jeep->x, jeep->y, 0);
}

void purgeJeeps() {
    // A homing missile that still aims at a jeep deleted here finds no jeep by
    // its id any more and blows up at its next update.
    purgeDead(
        world.jeeps, [](const Jeep* jeep) { return !jeep->dead; }, [](Jeep*) {});
}
