// The table of the best rounds in its file, and the best score of all of them.
#pragma once

#include "core/translate.h"
#include "records/score_table.h"

#include <cstdint>
#include <string>
#include <vector>

const char* const BEST_SCORE_FILE = "Scores.txt";
const char* const NEW_BEST_TEXT = N_("New best score!");

struct BestScore {
    bool known = false;  // false until a round ends or the file gives one
    int32_t value = 0;
};

// Reads the table. A missing file (or a link to one) means no rounds yet. A file
// that is not a table, or not a file (a folder in its place), also counts as none:
// it is renamed aside (its name + ".corrupt", or ".corrupt-2" and on when that
// is taken; where path is a link, the file it leads to, and the link stays),
// never deleted, and a warning is logged. A file that cannot be read, or that
// holds no table and is read-only (its owner's write bit off), is left as it is
// and never written over; it is warned about once while it stays so. Warnings go
// to the log only.
ScoreTable loadScoreTable(const std::string& path = BEST_SCORE_FILE);
// The best round of the table at this level.
BestScore bestOf(const ScoreTable& table, int32_t level = DIFFICULTY_NORMAL);
BestScore loadBestScore(const std::string& path = BEST_SCORE_FILE, int32_t level = DIFFICULTY_NORMAL);

// Writes the table safely; a failed write only warns in the log (a message box
// would stop the game over a score file).
bool saveScoreTable(const ScoreTable& table, const std::string& path = BEST_SCORE_FILE);

// The lock that copies of the game take while they read and write the table:
// beside the file a link named path leads to, path's name + ".lock".
std::string scoreLockPath(const std::string& path);

// Called when a round ends. Under the lock, the file is read again and the round
// goes into the table as the file holds it now, with this run's rounds that no
// write has kept yet (`unsaved`, tried again each time), and the whole is written
// back; `table` becomes that. So two copies of the game in one folder keep each
// other's rounds, and no round goes in twice. A file found damaged is kept aside
// and this run's table written in its place, or, left as it is, the table stays
// in memory; *notice then gets the short text the screen shows (empty otherwise).
// The round's rank is in *rank (-1 outside the ten); `best`, the best of the
// round's level, follows; true when the round beats the best there was at its level.
bool recordRoundScore(ScoreTable& table, std::vector<ScoreEntry>& unsaved, BestScore& best,
                      const ScoreEntry& round, const std::string& path = BEST_SCORE_FILE,
                      int* rank = nullptr, std::string* notice = nullptr);

// The round (as it stands in the table) takes the name, written the same way
// (*notice as above).
// Returns the round's rank after, -1 when it has left the ten.
int renameRound(ScoreTable& table, std::vector<ScoreEntry>& unsaved, const ScoreEntry& round,
                const std::string& name, const std::string& path = BEST_SCORE_FILE,
                std::string* notice = nullptr);

// "Best: N" for the HUD, or empty while there is no best score.
std::string bestScoreText(const BestScore& best);
