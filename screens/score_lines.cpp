/*
 * Draws the best score, the notice of a new best and the table of rounds, from the shared
 * bestScore, scoreTable and world. The two single lines scale themselves with the interface, while
 * the table takes its sizes from the caller and fits its width to the display. Within the table
 * the backing goes down first, then the heads, then each row's highlight and cells, since later
 * drawing covers earlier.
 */
#include "screens/score_lines.h"

#include "core/text.h"
#include "core/translate.h"
#include "records/round_score.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/interface_scale.h"
#include "render/textdraw.h"
#include "screens/game_over_layout.h"
#include "world/difficulty.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>

void drawBestScoreLine(GFont* font) {
    const std::string text = bestScoreText(bestScore);
    if (text.empty()) return;
    const float s = interfaceScale();
    drawOutlinedText(font, text, 15 * s, 105 * s, (int)(24 * s), ALLEGRO_ALIGN_LEFT, SOLID_WHITE);
}

void drawNewBestNotice(GFont* font, int W, int) {
    // Both are needed: a finished round that beat nothing shows no notice, nor does a round still
    // being played.
    if (!world.gameOver || !world.beatBest) return;
    drawOutlinedText(font, tr(NEW_BEST_TEXT), W / 2, toDisplayY(GAME_OVER_BEST_Y),
                     (int)(36 * interfaceUnitScale()), ALLEGRO_ALIGN_CENTRE, ALLEGRO_COLOR{1, 0.85f, 0.25f, 1});
}

// The level a round was played at, and its speed when slower than the game's own.
std::string scoreLevelText(const ScoreEntry& e) {
    const std::string level = tr(difficultyRow(e.level).label);
    // At 100 or more the level stands alone; at 50 the result is the level's label followed by "
    // 50 %".
    return e.speedPercent < 100 ? level + " " + toString(e.speedPercent) + " %" : level;
}

void drawScoreTable(GFont* font, int W, float top, float rowHeight, int textSize, int highlight) {
    // Columns as parts of the table's width: rank, score, name, date, difficulty, mode (level and speed), time.
    const float width = std::min((float)W * 0.94f, textSize * 44.0f);
    // The width is 44 text sizes but at most 94 % of the display: text size 20 gives 880, which a
    // display 800 wide cuts to 752, so the table starts at 24.
    const float left = W / 2 - width / 2;
    // Each number is the column's anchor, and align says which side of it the text lies on. Score
    // ends at 0.17 and the name begins at 0.2, so long scores grow away from the names. The heads,
    // cells, at and align must keep the same order and length of seven.
    const float at[] = {0.04f, 0.17f, 0.2f, 0.46f, 0.74f, 0.76f, 1.0f};
    // Past the ten, the table holds only other levels' bests: they are not shown.
    const int shown = std::min((int)scoreTable.entries.size(), SCORE_TABLE_SIZE);
    // A dark backing keeps the rows readable over the field.
    const int rows = std::max(1, shown) + 1;
    // Covers the head and the rows below it: three rounds make four rows, and an empty table still
    // makes two, for the head and the message.
    al_draw_filled_rectangle(left - 10, top - 4, left + width + 10, top + rowHeight * rows + 2,
                             premultiplied(ALLEGRO_COLOR{0, 0, 0, 0.45f}));
    const int align[] = {ALLEGRO_ALIGN_RIGHT, ALLEGRO_ALIGN_RIGHT, ALLEGRO_ALIGN_LEFT, ALLEGRO_ALIGN_LEFT,
                         ALLEGRO_ALIGN_RIGHT, ALLEGRO_ALIGN_LEFT,  ALLEGRO_ALIGN_RIGHT};
    const ALLEGRO_COLOR grey{0.8f, 0.8f, 0.8f, 1};
    const char* heads[] = {"#", tr("Score"), tr("Name"), tr("Date"), tr("Difficulty"), tr("Mode"), tr("Time")};
    for (int c = 0; c < 7; ++c)
        drawOutlinedText(font, heads[c], left + width * at[c], top, textSize, align[c], grey);
    // The heads are already drawn, so an empty table still shows its columns above the message.
    if (shown == 0) {
        drawOutlinedText(font, tr("No rounds yet"), W / 2, top + rowHeight, textSize,
                         ALLEGRO_ALIGN_CENTRE, SOLID_WHITE);
        return;
    }
    for (int i = 0; i < shown; ++i) {
        const ScoreEntry& e = scoreTable.entries[i];
        // Row 0 is the heads, so the first round sits one rowHeight below top.
        const float y = top + rowHeight * (i + 1);
        // An index outside the shown rows, such as -1, lights none.
        const bool lit = i == highlight;
        if (lit)
            al_draw_filled_rectangle(left - 6, y - 2, left + width + 6, y + rowHeight - 2,
                                     premultiplied(ALLEGRO_COLOR{1, 0.85f, 0.25f, 0.25f}));
        const ALLEGRO_COLOR colour = lit ? ALLEGRO_COLOR{1, 0.85f, 0.25f, 1} : SOLID_WHITE;
        // An empty name or date becomes a dash, so the column doesn't look broken. The rank is the
        // entry's place in the table, counted from 1.
        const std::string cells[] = {toString(i + 1), toString(e.score),
                                     e.name.empty() ? "-" : e.name, e.date.empty() ? "-" : e.date,
                                     toString(e.difficulty), scoreLevelText(e), survivedText(e.seconds)};
        for (int c = 0; c < 7; ++c)
            drawOutlinedText(font, cells[c], left + width * at[c], y, textSize, align[c], colour);
    }
}
