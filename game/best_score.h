// The table of the best rounds in its file, and the best score of all of them.
#pragma once

#include "game/score_table.h"

#include <cstdint>
#include <string>

const char* const BEST_SCORE_FILE = "Scores.txt";
const char* const NEW_BEST_TEXT = "New best score!";

struct BestScore {
    bool known = false;  // false until a round ends or the file gives one
    int32_t value = 0;
};

// Reads the table. A missing file means no rounds yet. A file that cannot be
// read or is not a table also counts as none: it is renamed aside (path +
// ".corrupt", or ".corrupt-2" and on when that is taken), never deleted, and a
// warning is logged.
ScoreTable loadScoreTable(const std::string& path = BEST_SCORE_FILE);
BestScore bestOf(const ScoreTable& table);
BestScore loadBestScore(const std::string& path = BEST_SCORE_FILE);

// Writes the table safely; a failed write only warns in the log (a message box
// would stop the game over a score file).
bool saveScoreTable(const ScoreTable& table, const std::string& path = BEST_SCORE_FILE);

// Called when a round ends: the round takes its place in the table (its rank in
// *rank, -1 outside the ten), the table is written when the round entered it,
// and the best follows. True when the round beats the best (or there was none).
bool recordRoundScore(ScoreTable& table, BestScore& best, const ScoreEntry& round,
                      const std::string& path = BEST_SCORE_FILE, int* rank = nullptr);

// "Best: N" for the HUD, or empty while there is no best score.
std::string bestScoreText(const BestScore& best);
