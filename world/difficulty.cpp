#include "world/difficulty.h"

#include "core/translate.h"

// Normal is the game as it always was: its numbers are the ones the jeeps used
// before there were levels, so that every recorded round still plays the same.
const DifficultyRow DIFFICULTIES[] = {
    {
        /* level */          DIFFICULTY_EASY,
        /* word */           "easy",
        /* label */          N_("Easy"),
        /* firstJeepAfter */ 180,
        /* gapBase */        50,
        /* gapRoll */        40,
        /* gapShrink */      0.5f,
        /* shortestGap */    35,
        /* jeepLimit */      12,
        /* limitEvery */     40,
        /* hitOnTank */      0.5f,
    },
    {
        /* level */          DIFFICULTY_NORMAL,
        /* word */           "normal",
        /* label */          N_("Normal"),
        /* firstJeepAfter */ 0,
        /* gapBase */        30,
        /* gapRoll */        40,
        /* gapShrink */      1,
        /* shortestGap */    20,
        /* jeepLimit */      22,
        /* limitEvery */     20,
        /* hitOnTank */      1,
    },
    {
        /* level */          DIFFICULTY_HARD,
        /* word */           "hard",
        /* label */          N_("Hard"),
        /* firstJeepAfter */ 0,
        /* gapBase */        20,
        /* gapRoll */        30,
        /* gapShrink */      1.5f,
        /* shortestGap */    12,
        /* jeepLimit */      30,
        /* limitEvery */     12,
        /* hitOnTank */      2,
    },
};
const int DIFFICULTY_COUNT = sizeof DIFFICULTIES / sizeof DIFFICULTIES[0];

const DifficultyRow& difficultyRow(int32_t level) {
    for (const DifficultyRow& row : DIFFICULTIES)
        if (row.level == level) return row;
    return difficultyRow(DIFFICULTY_NORMAL);
}

bool difficultyNamed(const std::string& word, DifficultyLevel* level) {
    for (const DifficultyRow& row : DIFFICULTIES)
        if (word == row.word) {
            *level = row.level;
            return true;
        }
    return false;
}
