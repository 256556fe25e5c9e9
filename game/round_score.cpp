/*
 * Keeps the best score in memory between rounds. The load at start sets both the score and its
 * path, a round's end hands both to recordRoundScore, and the drawing reads only memory. The
 * verdict travels through world.beatBest, which the notice needs together with world.gameOver.
 */
#include "game/round_score.h"

#include "core/log.h"
#include "core/mathutil.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/textdraw.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>

BestScore bestScore;
std::string bestScorePath;

void loadBestScoreAtStart() {
    bestScorePath = BEST_SCORE_FILE;
    bestScore = loadBestScore(bestScorePath);
}

void recordRoundEnd() {
    logLine("Round over at score " + std::to_string(world.score));
    // Leaves before beatBest is assigned, so without a path the flag keeps its earlier value.
    if (bestScorePath.empty()) return;
    world.beatBest = recordRoundScore(bestScore, world.score, bestScorePath);
    if (world.beatBest) logLine("New best score " + std::to_string(bestScore.value));
}

void drawBestScoreLine(GFont* font) {
    const std::string text = bestScoreText(bestScore);
    if (text.empty()) return;
    drawOutlinedText(font, text, 15, 105, 24, ALLEGRO_ALIGN_LEFT, SOLID_WHITE);
}

void drawNewBestNotice(GFont* font, int W, int H) {
    if (!world.gameOver || !world.beatBest) return;
    // The panel grows to 300 units high about the centre; the notice sits just below it.
    const float y = H / 2 + toDisplayY(150) + 8;
    drawOutlinedText(font, NEW_BEST_TEXT, W / 2, y, 40, ALLEGRO_ALIGN_CENTRE,
                     ALLEGRO_COLOR{1, 0.85f, 0.25f, 1});
}
