// Watching a recorded round in the game's window: from its seed, tick by tick
// with the recorded steps and commands.
#pragma once

#include "input/command.h"
#include "records/replay_file.h"

// Right: this much recorded time is run without drawing.
const double REPLAY_SKIP_TICKS = 600;
const int REPLAY_FAST_TICKS = 4;

bool watchingReplay();
// The display took another size while a replay is watched: the rounds after it
// take this aspect ratio, the replay keeps its own.
void keepAspectAfterWatching(float aspect);
// The replay takes the place of the World's round, whose recording, if any, is
// dropped; the round to show begins after this, from replay.seed.
void startWatching(const Replay& replay);
// Where the cursor is drawn, in display pixels, and where it was the tick before:
// each tick played puts it where the recorded aim was.
struct WatchedCursor {
    float x = 0, y = 0, prevX = 0, prevY = 0;
};
// One frame of watching: V (or the pad's B or Back) stops (the rest runs unseen, so the round ends as it
// did, and at its Game Over), Right skips ten seconds, Space toggles four ticks a frame.
void watchUpdate(const TickCommand& cmd, WatchedCursor& cursor);
// True once a replay was watched to its end or stopped (--replay then exits).
bool replayWatchEnded();
// How far the replay watched has got, 0 to 1, and whether it plays four ticks a frame.
float replayProgress();
bool replayFastForward();

// One recorded tick on the World: the field's width, the step, the command.
// The World then moves as it did in the round.
void playReplayTick(const ReplayTick& tick);
