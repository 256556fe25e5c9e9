// The ten best rounds, kept in Scores.txt: one round a line, best first,
// "score<TAB>name<TAB>date<TAB>difficulty<TAB>seconds", then for a round not
// played at normal and 100 % "<TAB>level<TAB>speed" (a line of five is normal at 100 %).
#pragma once

#include "world/difficulty.h"

#include <cstdint>
#include <string>
#include <vector>

const int SCORE_TABLE_SIZE = 10;
const int SCORE_NAME_MAX = 16;  // characters, not bytes

struct ScoreEntry {
    int32_t score = 0;
    std::string name;  // empty for a round kept before names were asked
    std::string date;  // "2026-12-16 14:03"
    int32_t difficulty = 0;  // where the round's counter got, whatever its level
    int32_t seconds = 0;
    int32_t level = DIFFICULTY_NORMAL;  // the level it was played at
    int32_t speedPercent = 100;         // the game speed it was played at
};

struct ScoreTable {
    // Best first: the ten, then, for a level with no round among them, its best
    // round, so that each level keeps its best score. Only the ten are shown.
    std::vector<ScoreEntry> entries;
};

// The old file's text, one best score; false when it is not one plain number.
bool parseBestScore(const std::string& text, int32_t* value);

// The file's text as a table; false when a line is not a round. A file of one
// plain number (the best score as kept before) is one round without a name.
bool parseScoreTable(const std::string& text, ScoreTable* table);
std::string formatScoreTable(const ScoreTable& table);

// Where a round of this score would stand (0 is the best), or -1 outside the ten.
// A tie goes below the rounds already there.
int scoreRank(const ScoreTable& table, int32_t score);
// Puts the round at its rank, dropping the rounds past the ten but each level's
// best; returns the rank or -1 (a round kept only as its level's best has none).
int insertScore(ScoreTable& table, const ScoreEntry& entry);

// At most SCORE_NAME_MAX characters, no tab or line end (they would split the line).
std::string cleanScoreName(const std::string& name);
// The number of UTF-8 characters, and the text without its last one.
int utf8Length(const std::string& text);
std::string withoutLastCharacter(const std::string& text);
std::string utf8Of(int codepoint);

// "m:ss" for the time survived.
std::string survivedText(int32_t seconds);
