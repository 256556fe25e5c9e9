// The score table and the best score as the HUD and the menus draw them.
#pragma once

#include "records/score_table.h"

#include <string>

class GFont;

// "Hard", or "Hard 50 %" for a round played slower than 100 %.
std::string scoreLevelText(const ScoreEntry& entry);

// "Best: N" under the difficulty; nothing while there is no best score.
void drawBestScoreLine(GFont* font);
// "New best score!" under the Game Over panel after a round that beat the best.
void drawNewBestNotice(GFont* font, int W, int H);
// The ten rounds, the highlighted one in gold, from top (display pixels) with
// rows of rowHeight pixels, centred on the display.
void drawScoreTable(GFont* font, int W, float top, float rowHeight, int textSize, int highlight);
