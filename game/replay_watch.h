// Watching a recorded round in the game's window: from its seed, tick by tick
// with the recorded steps and commands, with a "Replay" label and a progress bar.
#pragma once

#include "game/replay_file.h"
#include "input/command.h"

class GFont;

const char* const REPLAY_LABEL = "Replay";
// Right: this much recorded time is run without drawing.
const double REPLAY_SKIP_TICKS = 600;
const int REPLAY_FAST_TICKS = 4;

bool watchingReplay();
// The display took another size while a replay is watched: the rounds after it
// take this aspect ratio, the replay keeps its own.
void keepAspectAfterWatching(float aspect);
// Shows the replay in place of the World; the round being recorded, if any, is dropped.
void startWatching(const Replay& replay);
// One frame of watching: V stops (the rest runs unseen, so the round ends as it
// did), Right skips ten seconds, Space toggles four ticks a frame.
void watchUpdate(const TickCommand& cmd);
// True once a replay was watched to its end or stopped (--replay then exits).
bool replayWatchEnded();
void drawReplayOverlay(GFont* font, int W, int H);

// One recorded tick on the World: the field's width, the step, the command.
// The World then moves as it did in the round.
void playReplayTick(const ReplayTick& tick);
