// The difficulty levels a round is played at: a row each, read by the jeeps'
// arrival (rules/jeeps.cpp) and by a shot striking the tank (player/explosion.cpp).
// A round's level is fixed when it begins and kept in the World and its replay.
#pragma once

#include <cstdint>
#include <string>

// The values replays and the World hold: normal is 0, so that a World or a replay
// that names no level is a normal one.
enum DifficultyLevel {
    DIFFICULTY_NORMAL = 0,
    DIFFICULTY_EASY = 1,
    DIFFICULTY_HARD = 2,
};

struct DifficultyRow {
    DifficultyLevel level;
    const char* word;       // in Settings.ini and Scores.txt
    const char* label;      // shown in Options and the score table (N_, tr where drawn)
    float firstJeepAfter;   // ticks before the first jeep comes
    float gapBase;          // ticks between two jeeps: this plus a roll...
    int gapRoll;            // ...of 0 to this less one...
    float gapShrink;        // ...less the round's difficulty counter times this...
    float shortestGap;      // ...and never shorter than this
    float jeepLimit;        // jeeps at most in the field, dead ones not yet purged included...
    float limitEvery;       // ...and one more each time the counter rises by this
    float hitOnTank;        // life a jeep's bullet takes from the tank (it has TANK_MAX_LIFE)
};

// Easiest first: the order the Options row steps through.
extern const DifficultyRow DIFFICULTIES[];
extern const int DIFFICULTY_COUNT;

// The row of a level; a value no row has (a damaged file) gives normal's.
const DifficultyRow& difficultyRow(int32_t level);
// The level a word names (its row's `word`, exactly); false for none.
bool difficultyNamed(const std::string& word, DifficultyLevel* level);
