// The table of the best rounds across runs: read at start-up, a round entered
// when it ends, the best shown in the HUD and the table at Game Over.
#pragma once

#include "game/best_score.h"

#include <string>

class GFont;

extern ScoreTable scoreTable;
extern BestScore bestScore;
// Where the table is kept; empty keeps nothing (tests that play rounds).
extern std::string bestScorePath;
// The place of the round that just ended in the table, or -1 (it is highlighted).
extern int lastRoundRank;

// Start-up: reads the table from Scores.txt in the working folder.
void loadBestScoreAtStart();

// The round's clock: ticks survived, counted while the tank lives.
void resetRoundTime();
void countRoundTime(double step);

// At Game Over: the round enters the table under the name the player gave last
// (the name entry then asks for one); the World's `beatBest` says whether it
// beat the best.
void recordRoundEnd();
// The round just entered takes this name, and the table is written again.
void renameLastRound(const std::string& name);

// "Best: N" under the difficulty; nothing while there is no best score.
void drawBestScoreLine(GFont* font);
// "New best score!" under the Game Over panel after a round that beat the best.
void drawNewBestNotice(GFont* font, int W, int H);
// The ten rounds, the highlighted one in gold, from top (display pixels) with
// rows of rowHeight pixels, centred on the display.
void drawScoreTable(GFont* font, int W, float top, float rowHeight, int textSize, int highlight);

// Where the Game Over screen puts things, in virtual units from the top.
const float GAME_OVER_PANEL_Y = 175;
const float GAME_OVER_BEST_Y = 330;
const float GAME_OVER_TABLE_Y = 378;
const float GAME_OVER_TABLE_ROW = 22;
const float GAME_OVER_NAME_Y = 640;
const float GAME_OVER_AGAIN_Y = 684;
const float GAME_OVER_PICTURE_Y = 728;
