// The best score across rounds: read at start-up, recorded when a round ends,
// shown in the HUD.
#pragma once

#include "game/best_score.h"

#include <string>

class GFont;

extern BestScore bestScore;
// Where the best score is kept; empty keeps nothing (tests that play rounds).
extern std::string bestScorePath;

// Start-up: reads the best score from Scores.txt in the working folder.
void loadBestScoreAtStart();

// At Game Over: the round's score against the best, kept when it beats it
// (the World's `beatBest` says whether it did).
void recordRoundEnd();

// "Best: N" under the difficulty; nothing while there is no best score.
void drawBestScoreLine(GFont* font);
// "New best score!" under the Game Over panel after a round that beat the best.
void drawNewBestNotice(GFont* font, int W, int H);
