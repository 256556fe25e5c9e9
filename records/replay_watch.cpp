#include "records/replay_watch.h"

#include "core/log.h"
#include "core/timestep.h"
#include "records/replay_record.h"
#include "render/screen.h"
#include "resources/audio.h"
#include "rules/step_world.h"
#include "world/tank.h"
#include "world/world.h"


static Replay watched;
static ReplayCursor cursor;
static ReplayTick pending;  // the next tick to play
static bool havePending = false;
static uint32_t played = 0;
static bool watching = false;
static bool fast = false;
static bool ended = false;
static bool keptBeatBest = false;
static float keptAspect = 0;
// Recorded time owed to the watcher: frames that come late play more ticks, so the
// replay keeps to the clock as the round did.
static double owed = 0;
const int MOST_TICKS_A_FRAME = 12;

bool watchingReplay() { return watching; }

void keepAspectAfterWatching(float aspect) {
    if (watching) keptAspect = aspect;
}
bool replayWatchEnded() { return ended; }

void playReplayTick(const ReplayTick& tick) {
    aspectRatio = tick.aspect;  // drawn in the proportions it was played in
    timeStep = tick.step;
    stepWorld(tick.cmd, tick.step, tick.aspect);
}

void startWatching(const Replay& replay) {
    dropRecording();
    watched = replay;
    cursor = replayCursor(watched.ticks);
    havePending = nextTick(cursor, pending);
    played = 0;
    keptBeatBest = world.beatBest;
    keptAspect = aspectRatio;
    owed = 0;
    fast = false;
    ended = false;
    watching = true;
    logLine("Watching a replay of " + std::to_string(watched.ticks.count) + " ticks");
}

static void playFrame(WatchedCursor& shown) {
    const ReplayTick t = pending;
    havePending = nextTick(cursor, pending);
    ++played;
    playReplayTick(t);
    // The cursor where the recorded aim was.
    shown.prevX = shown.x;
    shown.prevY = shown.y;
    shown.x = toDisplayX(t.cmd.aimX);
    shown.y = toDisplayY(t.cmd.aimY);
}

// Recorded ticks without drawing or sound, until `ticks` of recorded time passed;
// returns the time passed (less at the end of the recording).
static double runUnseen(double ticks, WatchedCursor& shown) {
    silenceEffects(true);
    double passed = 0;
    while (havePending && passed < ticks) {
        passed += pending.step;
        playFrame(shown);
    }
    silenceEffects(false);
    return passed;
}

static void endWatching(WatchedCursor& shown) {
    runUnseen(1e300, shown);
    watching = false;
    ended = true;
    aspectRatio = keptAspect;
    // The round ends as it ended when it was played: Game Over, the same panel.
    // A recording that stopped before the tank did (cut after three hours, or
    // quit) ends there too, with the score the round ended with; the tank stops,
    // so the round is not played on into a second end.
    if (!world.gameOver && world.player) {
        if (world.player->life > 0) {
            world.player->life = 0;
            world.score = watched.roundScore;
        }
        endRound();
    }
    world.beatBest = keptBeatBest;
    logLine("Replay ended at score " + std::to_string(world.score));
}

void watchUpdate(const TickCommand& cmd, WatchedCursor& shown) {
    // The pad's B or Back leaves, as it goes back on the menus.
    if (cmd.watchReplay || cmd.backByPad) {
        endWatching(shown);
        return;
    }
    const double frame = timeStep;  // this frame's own step, before a recorded one replaces it
    if (cmd.replayFast) fast = !fast;
    if (cmd.replaySkip) {
        const uint32_t from = played;
        const double passed = runUnseen(REPLAY_SKIP_TICKS, shown);
        // Ticks and time differ when the round's frames were late (steps over 1).
        logLine("Replay skipped from tick " + std::to_string(from) + " to " + std::to_string(played) +
                ", " + std::to_string((int)passed) + " sixtieths of a second");
    }
    // A round played slower recorded shorter steps: watched at its own speed, it lasts as it did.
    owed += frame * (watched.setup.speedPercent / 100.0) * (fast ? REPLAY_FAST_TICKS : 1);
    for (int i = 0; i < MOST_TICKS_A_FRAME && havePending; ++i) {
        const double step = pending.step;
        if (owed < step * 0.5) break;  // the nearest whole tick
        owed -= step;
        playFrame(shown);
    }
    if (owed > MOST_TICKS_A_FRAME) owed = MOST_TICKS_A_FRAME;  // a stall is not made up
    if (!havePending) endWatching(shown);
}

float replayProgress() {
    return watched.ticks.count == 0 ? 1.0f : (float)played / (float)watched.ticks.count;
}

bool replayFastForward() { return fast; }
