// While a replay is watched: its label and a progress bar at the top.
#pragma once

class GFont;

const char* const REPLAY_LABEL = "Replay";

void drawReplayOverlay(GFont* font, int W, int H);
