/*
 * Holds the score table, the best score and the round clock for the running game, and passes each
 * ended round on to be ranked and stored. The table is read once at start; resetRoundTime and
 * countRoundTime then keep the time that recordRoundEnd turns into whole seconds. recordRoundEnd
 * leaves the round's place in lastRoundRank, and renameLastRound finds the round by that place, so
 * it has to run before the next resetRoundTime sets it back to -1.
 */
#include "records/round_score.h"

#include "core/log.h"
#include "core/mathutil.h"
#include "core/text.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/textdraw.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

ScoreTable scoreTable;
BestScore bestScore;
std::string bestScorePath;
int lastRoundRank = -1;
static double roundTicks = 0;
// Rounds of this run that no write has kept yet (the file or its folder refused).
static std::vector<ScoreEntry> unsavedRounds;

void loadBestScoreAtStart() {
    bestScorePath = BEST_SCORE_FILE;
    scoreTable = loadScoreTable(bestScorePath);
    bestScore = bestOf(scoreTable);
    unsavedRounds.clear();
}

void showBestOfLevel(int32_t level) { bestScore = bestOf(scoreTable, level); }

void resetRoundTime() {
    roundTicks = 0;
    lastRoundRank = -1;
}

void countRoundTime(double step) { roundTicks += step; }

static std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
    return buffer;
}

std::string recordRoundEnd() {
    logLine("Round over at score " + std::to_string(world.score));
    // Leaves before world.beatBest and lastRoundRank are touched, so both keep their earlier
    // values.
    if (bestScorePath.empty()) return "";
    ScoreEntry round;
    round.score = world.score;
    round.date = today();
    round.difficulty = (int32_t)world.difficulty;
    // Sixty ticks make a second and the fraction is dropped: 3630 ticks are kept as 60 seconds.
    round.seconds = (int32_t)(roundTicks / 60);
    round.level = world.setup.level;
    round.speedPercent = world.setup.speedPercent;
    std::string notice;
    world.beatBest = recordRoundScore(scoreTable, unsavedRounds, bestScore, round, bestScorePath,
                                      &lastRoundRank, &notice);
    if (world.beatBest) logLine("New best score " + std::to_string(bestScore.value));
    return notice;
}

std::string renameLastRound(const std::string& name) {
    if (lastRoundRank < 0 || lastRoundRank >= (int)scoreTable.entries.size()) return "";
    // A copy, since the entry may move or leave the table during the rename while the log lines
    // below still need its score.
    const ScoreEntry round = scoreTable.entries[lastRoundRank];
    std::string notice;
    if (bestScorePath.empty())
        scoreTable.entries[lastRoundRank].name = cleanScoreName(name);
    else
        // Rounds another copy of the game added meanwhile may have moved it, or out of the ten.
        lastRoundRank = renameRound(scoreTable, unsavedRounds, round, name, bestScorePath, &notice);
    if (lastRoundRank < 0) {
        logLine("Round of score " + std::to_string(round.score) + " has left the ten");
        return notice;
    }
    logLine("Round of score " + std::to_string(round.score) + " kept under the name \"" +
            cleanScoreName(name) + "\"");
    return notice;
}
