#include "game/game.h"

#include "core/text.h"
#include "core/timestep.h"
#include "game/crates.h"
#include "game/jeeps.h"
#include "game/name_entry.h"
#include "game/new_round.h"
#include "game/pause.h"
#include "game/replay_record.h"
#include "game/replay_watch.h"
#include "game/round_score.h"
#include "player/armory.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "world/world.h"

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
    world.saveFailedNotice = fadeDown(world.saveFailedNotice, 1, step);
}

static void saveOnRequest(const TickCommand& cmd) {
    if (cmd.savePicture && world.gameOver) saveScreenshot();
}

TickCommand lastCommand;

void stepWorld(World& w, const PlayCommand& cmd, double step, float fieldAspect) {
    w.step = step;
    w.fieldAspect = fieldAspect;
    Player* player = w.player;

    updatePlayer(player, cmd);
    stepProjectiles();
    stepJeeps();
    updateSprites(step);
    stepCrates();

    if (player->life > 0) w.score += 1;

    tickJeepSpawn();
    tickCrateDrop();
    advanceLevels();
    selectWeapon(cmd);
}

void gameUpdate(const TickCommand& input) {
    lastCommand = input;
    if (watchingReplay()) {
        watchUpdate(input);
        return;
    }
    if (!stepPause(input)) {
        saveOnRequest(input);  // the world stands still, but the Game Over panel can be saved
        return;
    }
    if (newRoundRequested(input)) {
        startNewRound();
        return;
    }
    if (input.watchReplay && world.gameOver && haveLastReplay) {
        startWatching(lastReplay);
        return;
    }

    // The round and its replay step and aim by the same quanta.
    timeStep = quantizeStep(timeStep);
    TickCommand cmd = input;
    quantizeCommand(cmd.play);
    recordTick(timeStep, cmd.play, aspectRatio);
    const bool alive = world.player->life > 0;
    stepWorld(world, cmd.play, timeStep, aspectRatio);
    if (alive) countRoundTime(timeStep);
    recordChecksum();
    saveOnRequest(cmd);

    if (!world.gameOver && world.player->life <= 0) {
        buildGameOverPanel();
        recordRoundEnd();
        beginNameEntry();
        finishRecording();
    }
}
