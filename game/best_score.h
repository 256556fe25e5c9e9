// The best score of all rounds, kept in one line of a text file.
#pragma once

#include <cstdint>
#include <string>

const char* const BEST_SCORE_FILE = "Scores.txt";
const char* const NEW_BEST_TEXT = "New best score!";

struct BestScore {
    bool known = false;  // false until a round ends or the file gives one
    int32_t value = 0;
};

// Reads the best score. A missing file means no best score yet. A file that
// cannot be read or holds no plain number also counts as none: it is renamed
// aside (path + ".corrupt", or ".corrupt-2" and on when that is taken), never
// deleted, and a warning is logged.
BestScore loadBestScore(const std::string& path = BEST_SCORE_FILE);

// The file's text as a best score; false when it is not one plain number.
bool parseBestScore(const std::string& text, int32_t* value);

// Called when a round ends. True when score beats the best (or there was none):
// the best becomes score and is written to path, a failed write only warns.
bool recordRoundScore(BestScore& best, int32_t score, const std::string& path = BEST_SCORE_FILE);

// "Best: N" for the HUD, or empty while there is no best score.
std::string bestScoreText(const BestScore& best);
