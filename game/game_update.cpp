#include "game/game_update.h"

#include "core/timestep.h"
#include "game/game_enter.h"
#include "input/firing.h"
#include "records/replay_file.h"
#include "records/replay_record.h"
#include "records/replay_watch.h"
#include "records/round_score.h"
#include "render/screen.h"
#include "rules/step_world.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/name_entry.h"
#include "screens/pause.h"
#include "screens/play_again.h"
#include "screens/score_notice.h"
#include "screens/screens.h"
#include "screens/screenshot.h"
#include "world/tank.h"
#include "world/world.h"

static void saveOnRequest(const TickCommand& cmd) {
    if (cmd.savePicture && world.gameOver) saveScreenshot();
}

static void watchFrame(const TickCommand& input) {
    WatchedCursor cursor{input.cursorX, input.cursorY, input.cursorPrevX, input.cursorPrevY};
    watchUpdate(input, cursor);
    lastCommand.cursorX = cursor.x;
    lastCommand.cursorY = cursor.y;
    lastCommand.cursorPrevX = cursor.prevX;
    lastCommand.cursorPrevY = cursor.prevY;
    // A replay watched to its end ends on its round's Game Over, the same panel.
    if (world.gameOver && !screens.gameOverPanel) buildGameOverPanel();
}

void gameUpdate(const TickCommand& input) {
    lastCommand = input;
    // The menus ran first in this tick: a language chosen there shows at once.
    keepGameOverPanelInLanguage();
    if (watchingReplay()) {
        watchFrame(input);
        return;
    }
    if (!stepPause(input)) {
        // A pause lets go of the triggers, as it does of keys held while the window
        // was away: the round goes on firing only once pressed again.
        releaseFiring(firingLatch);
        saveOnRequest(input);  // the world stands still, but the Game Over panel can be saved
        return;
    }
    if (newRoundRequested(input)) {
        startNewRound();
        return;
    }
    if (input.watchReplay && world.gameOver && haveLastReplay) {
        watchRound(lastReplay);
        return;
    }

    // The round and its replay step and aim by the same quanta. A slower round
    // takes shorter steps, never fewer ticks; the notices and the clock keep time.
    timeStep = quantizeStep(timeStep);
    const double worldStep = quantizeStep(timeStep * (world.setup.speedPercent / 100.0));
    TickCommand cmd = input;
    // What Toggle latched is what the round fires and its replay keeps; once the
    // round is over its keys may be typing a name, and latch nothing.
    if (world.gameOver)
        releaseFiring(firingLatch);
    else
        latchFiring(firingMode, firingLatch, input, cmd.play);
    quantizeCommand(cmd.play);
    recordTick(worldStep, cmd.play, aspectRatio);
    const bool alive = world.player->life > 0;
    stepWorld(cmd.play, worldStep, aspectRatio);
    fadeSaveFailedNotice(timeStep);
    if (alive) countRoundTime(timeStep);
    recordChecksum();
    saveOnRequest(cmd);

    if (world.player->life <= 0 && endRound()) {
        releaseFiring(firingLatch);
        buildGameOverPanel();
        showScoreNotice(recordRoundEnd());
        beginNameEntry();
        finishRecording();
    }
}
