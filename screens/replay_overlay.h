// While a replay is watched: its label and a progress bar at the top.
#pragma once

#include "core/translate.h"

class GFont;

const char* const REPLAY_LABEL = N_("Replay");

void drawReplayOverlay(GFont* font, int W, int H);
// Where the label and its bar end, from the window's top; 0 while no replay is watched.
float replayOverlayBottom();
