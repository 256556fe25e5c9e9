/*
 * Moves the game state on by one tick, working on the shared world. stepWorld stores the step
 * there before anything else, because advanceLevels takes its time from world.step and not from an
 * argument. Once endRound has set gameOver, advanceLevels goes on fading but the difficulty stands
 * still.
 */
#include "rules/step_world.h"

#include "player/armory.h"
#include "player/hit_cue.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "render/sprite.h"
#include "rules/crates.h"
#include "rules/jeeps.h"
#include "world/tank.h"
#include "world/world.h"

// Stops at 0: a level of 0.004 less 0.006 gives 0.
static float fadeDown(float level, float perTick, float step) {
    level -= perTick * step;
    return level < 0 ? 0 : level;
}

void advanceLevels() {
    const float step = (float)world.step;
    // The round's difficulty stops with it: the HUD and the score table show where it got.
    if (!world.gameOver) world.difficulty += 0.001f * step;
    world.pickupMessageAlpha = fadeDown(world.pickupMessageAlpha, 0.006f, step);
    world.nukeFlash = fadeDown(world.nukeFlash, 0.01f, step);
    world.nukeBlast = fadeDown(world.nukeBlast, 0.002f, step);
    world.tankHitCueTicks = fadeDown(world.tankHitCueTicks, 1, step);
    tintTankForHit(world.player);
}

void stepWorld(const PlayCommand& cmd, double step, float fieldAspect) {
    world.step = step;
    world.fieldAspect = fieldAspect;
    Player* player = world.player;

    updatePlayer(player, cmd);
    stepProjectiles();
    stepJeeps();
    updateSprites(step);
    stepCrates();

    // One point a call, whatever the length of the step.
    if (player->life > 0) world.score += 1;

    tickJeepSpawn();
    tickCrateDrop();
    advanceLevels();
    selectWeapon(cmd);
}

bool endRound() {
    if (world.gameOver) return false;
    world.gameOver = true;
    return true;
}
