#include "game/replay_watch.h"

#include "core/log.h"
#include "core/timestep.h"
#include "game/game.h"
#include "game/new_round.h"
#include "game/replay_record.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/textdraw.h"
#include "resources/audio.h"
#include "world/tank.h"
#include "world/world.h"

#include <allegro5/allegro_primitives.h>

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
    stepWorld(world, tick.cmd, tick.step, tick.aspect);
}

void startWatching(const Replay& replay) {
    dropRecording();
    watched = replay;
    cursor = replayCursor(watched.ticks);
    havePending = nextTick(cursor, pending);
    played = 0;
    keptBeatBest = world.beatBest;
    keptAspect = aspectRatio;
    clearRound();
    beginRound(watched.seed);
    owed = 0;
    fast = false;
    ended = false;
    watching = true;
    logLine("Watching a replay of " + std::to_string(watched.ticks.count) + " ticks");
}

static void playFrame() {
    const ReplayTick t = pending;
    havePending = nextTick(cursor, pending);
    ++played;
    playReplayTick(t);
    // The cursor where the recorded aim was.
    lastCommand.cursorPrevX = lastCommand.cursorX;
    lastCommand.cursorPrevY = lastCommand.cursorY;
    lastCommand.cursorX = toDisplayX(t.cmd.aimX);
    lastCommand.cursorY = toDisplayY(t.cmd.aimY);
}

// Recorded ticks without drawing or sound, until `ticks` of recorded time passed.
static void runUnseen(double ticks) {
    silenceEffects(true);
    double passed = 0;
    while (havePending && passed < ticks) {
        passed += pending.step;
        playFrame();
    }
    silenceEffects(false);
}

static void endWatching() {
    runUnseen(1e300);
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
        buildGameOverPanel();
    }
    world.beatBest = keptBeatBest;
    logLine("Replay ended at score " + std::to_string(world.score));
}

void watchUpdate(const TickCommand& cmd) {
    if (cmd.watchReplay) {
        endWatching();
        return;
    }
    const double frame = timeStep;  // this frame's own step, before a recorded one replaces it
    if (cmd.replayFast) fast = !fast;
    if (cmd.replaySkip) runUnseen(REPLAY_SKIP_TICKS);
    owed += frame * (fast ? REPLAY_FAST_TICKS : 1);
    for (int i = 0; i < MOST_TICKS_A_FRAME && havePending; ++i) {
        const double step = pending.step;
        if (owed < step * 0.5) break;  // the nearest whole tick
        owed -= step;
        playFrame();
    }
    if (owed > MOST_TICKS_A_FRAME) owed = MOST_TICKS_A_FRAME;  // a stall is not made up
    if (!havePending) endWatching();
}

void drawReplayOverlay(GFont* font, int W, int H) {
    if (!watching) return;
    const std::string label = fast ? std::string(REPLAY_LABEL) + " x4" : REPLAY_LABEL;
    drawOutlinedText(font, label, W / 2, 16, 44, ALLEGRO_ALIGN_CENTRE, SOLID_WHITE);
    // The progress bar under the label, clear of the weapon panel at the bottom.
    (void)H;
    const float done = watched.ticks.count == 0 ? 1.0f : (float)played / (float)watched.ticks.count;
    const float left = W * 0.35f, right = W * 0.65f, y = 68.0f, h = 8.0f;
    al_draw_filled_rectangle(left, y, right, y + h, ALLEGRO_COLOR{0, 0, 0, 0.5f});
    al_draw_filled_rectangle(left, y, left + (right - left) * done, y + h, SOLID_WHITE);
    al_draw_rectangle(left, y, right, y + h, SOLID_WHITE, 1);
}
