// The table of the best rounds across runs: read at start-up, a round entered
// when it ends, the best shown in the HUD and the table at Game Over.
#pragma once

#include "records/best_score.h"

#include <string>

extern ScoreTable scoreTable;
extern BestScore bestScore;
// Where the table is kept; empty keeps nothing (tests that play rounds).
extern std::string bestScorePath;
// The place of the round that just ended in the table, or -1 (it is highlighted).
extern int lastRoundRank;

// Start-up: reads the table from Scores.txt in the working folder.
void loadBestScoreAtStart();

// A round begins, or its replay: the best shown is that of its level.
void showBestOfLevel(int32_t level);

// The round's clock: ticks survived, counted while the tank lives, by the clock's
// step (a slower round's time is the time it was played).
void resetRoundTime();
void countRoundTime(double step);

// At Game Over: the round enters the table under the name the player gave last
// (the name entry then asks for one); the World's `beatBest` says whether it
// beat the best. Returns what the screen should say of a damaged Scores.txt, or "".
std::string recordRoundEnd();
// The round just entered takes this name, and the table is written again
// (the same return).
std::string renameLastRound(const std::string& name);
