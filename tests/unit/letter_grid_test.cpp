// The letter grid a pad types a name with: every language's letters are on it, it
// moves and wraps, a held direction repeats, A does what the cell under it says, B
// erases, Start confirms, a click chooses the cell under the cursor.
#include "screens/letter_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> charactersOf(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text) {
        if (((unsigned char)c & 0xC0) != 0x80) out.emplace_back();
        out.back() += c;
    }
    return out;
}

// Every letter the grid shows, on every page in both cases, with where it is.
struct Place {
    int page, column, row;
    bool lowerCase;
};

std::vector<std::pair<std::string, Place>> everyLetter() {
    std::vector<std::pair<std::string, Place>> all;
    for (int page = 0; page < gridPageCount(); ++page)
        for (bool lower : {false, true}) {
            LetterGrid grid;
            grid.page = page;
            grid.lowerCase = lower;
            for (int row = 0; row < GRID_ROWS; ++row)
                for (int column = 0; column < GRID_COLUMNS; ++column)
                    if (gridKeyAt(column, row) == GRID_KEY_LETTER)
                        all.push_back({gridLabelAt(grid, column, row), Place{page, column, row, lower}});
        }
    return all;
}

GridInput pressing(GridDirection d) {
    GridInput in;
    in.pressed[d] = in.held[d] = true;
    return in;
}

GridInput holding(GridDirection d) {
    GridInput in;
    in.held[d] = true;
    return in;
}

GridInput pressingA() {
    GridInput in;
    in.choose = true;
    return in;
}

const GridLayout NO_LAYOUT;

}  // namespace

TEST(LetterGrid, EveryLanguagesLettersAreOnItOnceACell) {
    const std::string wanted =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "ÄÖÜäöüß"
        "ÀÂÆÇÉÈÊËÎÏÔŒÙÛŸàâæçéèêëîïôœùûÿ"
        "ÁÍÑÓÚáíñóú¿¡"
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
        "0123456789";
    std::set<std::string> shown;
    for (const auto& letter : everyLetter()) {
        EXPECT_EQ(charactersOf(letter.first).size(), 1u)
            << "page " << letter.second.page << ", column " << letter.second.column << ", row "
            << letter.second.row << ": \"" << letter.first << "\"";
        shown.insert(letter.first);
    }
    for (const std::string& c : charactersOf(wanted)) EXPECT_EQ(shown.count(c), 1u) << c << " is missing";

    // In one case a letter has one cell: a page of its own, not a copy on two pages.
    for (bool lower : {false, true}) {
        std::set<std::string> seen;
        for (const auto& letter : everyLetter()) {
            if (letter.second.lowerCase == lower) {
                EXPECT_TRUE(seen.insert(letter.first).second) << letter.first << " twice";
            }
        }
    }
}

TEST(LetterGrid, MovesWrapAtEveryEdge) {
    const struct {
        const char* what;
        int column, row;
        GridDirection direction;
        int wantColumn, wantRow;
    } cases[] = {
        {"right along a row", 3, 0, GRID_RIGHT, 4, 0},
        {"down a column", 3, 0, GRID_DOWN, 3, 1},
        {"left off the left edge", 0, 1, GRID_LEFT, GRID_COLUMNS - 1, 1},
        {"right off the right edge", GRID_COLUMNS - 1, 0, GRID_RIGHT, 0, 0},
        {"up off the top", 5, 0, GRID_UP, 5, 1},
        {"down off the bottom", 5, 1, GRID_DOWN, 5, 0},
    };
    for (const auto& c : cases) {
        LetterGrid grid;
        grid.column = c.column;
        grid.row = c.row;
        stepLetterGrid(grid, pressing(c.direction), NO_LAYOUT);
        EXPECT_EQ(grid.column, c.wantColumn) << c.what;
        EXPECT_EQ(grid.row, c.wantRow) << c.what;
    }
}

// One move a push; held, the direction waits, then repeats steadily; let go, it stops.
TEST(LetterGrid, AHeldDirectionRepeatsAfterADelay) {
    LetterGrid grid;
    grid.column = 0;
    stepLetterGrid(grid, pressing(GRID_RIGHT), NO_LAYOUT);
    EXPECT_EQ(grid.column, 1);
    for (int tick = 1; tick < GRID_REPEAT_DELAY; ++tick) stepLetterGrid(grid, holding(GRID_RIGHT), NO_LAYOUT);
    EXPECT_EQ(grid.column, 1) << "moved again before the delay";
    stepLetterGrid(grid, holding(GRID_RIGHT), NO_LAYOUT);
    EXPECT_EQ(grid.column, 2);
    for (int tick = 0; tick < 3 * GRID_REPEAT_EVERY; ++tick) stepLetterGrid(grid, holding(GRID_RIGHT), NO_LAYOUT);
    EXPECT_EQ(grid.column, 5);
    stepLetterGrid(grid, GridInput{}, NO_LAYOUT);
    stepLetterGrid(grid, pressing(GRID_RIGHT), NO_LAYOUT);
    for (int tick = 1; tick < GRID_REPEAT_DELAY; ++tick) stepLetterGrid(grid, holding(GRID_RIGHT), NO_LAYOUT);
    EXPECT_EQ(grid.column, 6) << "let go and pushed again, the delay starts anew";
}

// A on each kind of cell, B and Start wherever the grid stands.
TEST(LetterGrid, WhatEachKeyDoes) {
    LetterGrid grid;
    EXPECT_EQ(gridKeyAt(grid.column, grid.row), GRID_KEY_DONE) << "A alone takes the name offered";
    EXPECT_EQ(stepLetterGrid(grid, pressingA(), NO_LAYOUT).kind, GRID_CONFIRMS);

    grid.column = GRID_FIRST_LETTER_COLUMN + 2;
    grid.row = 0;
    GridOutcome out = stepLetterGrid(grid, pressingA(), NO_LAYOUT);
    EXPECT_EQ(out.kind, GRID_TYPES);
    EXPECT_EQ(out.text, "C");

    // The case key: the same cell types the small letter, and back.
    LetterGrid cased = grid;
    cased.column = 0;
    cased.row = 1;
    ASSERT_EQ(gridKeyAt(cased.column, cased.row), GRID_KEY_CASE);
    EXPECT_EQ(stepLetterGrid(cased, pressingA(), NO_LAYOUT).kind, GRID_NOTHING);
    cased.column = grid.column;
    cased.row = grid.row;
    EXPECT_EQ(stepLetterGrid(cased, pressingA(), NO_LAYOUT).text, "c");

    // The page key goes through every page and round to the first.
    LetterGrid paged;
    paged.column = 0;
    paged.row = 0;
    ASSERT_EQ(gridKeyAt(0, 0), GRID_KEY_PAGE);
    std::set<std::string> firstLetters;
    for (int i = 0; i < gridPageCount(); ++i) {
        firstLetters.insert(gridLabelAt(paged, GRID_FIRST_LETTER_COLUMN, 0));
        EXPECT_EQ(stepLetterGrid(paged, pressingA(), NO_LAYOUT).kind, GRID_NOTHING);
    }
    EXPECT_EQ(paged.page, 0);
    EXPECT_EQ((int)firstLetters.size(), gridPageCount());

    LetterGrid spaced;
    spaced.column = GRID_COLUMNS - 2;
    spaced.row = 0;
    out = stepLetterGrid(spaced, pressingA(), NO_LAYOUT);
    EXPECT_EQ(out.kind, GRID_TYPES);
    EXPECT_EQ(out.text, " ");
    spaced.row = 1;
    EXPECT_EQ(stepLetterGrid(spaced, pressingA(), NO_LAYOUT).kind, GRID_ERASES);

    GridInput b;
    b.erase = true;
    EXPECT_EQ(stepLetterGrid(grid, b, NO_LAYOUT).kind, GRID_ERASES);
    GridInput start;
    start.confirm = true;
    EXPECT_EQ(stepLetterGrid(grid, start, NO_LAYOUT).kind, GRID_CONFIRMS);
}

// A click types the letter under it and leaves the grid there; a click beside the
// grid does nothing, and A then still types where the grid stood.
TEST(LetterGrid, AClickChoosesTheCellUnderIt) {
    const GridLayout layout = letterGridLayout(512, 670, 640, 27);
    LetterGrid grid;
    grid.page = 2;  // Cyrillic
    const int column = GRID_FIRST_LETTER_COLUMN + 7, row = 0;
    ASSERT_EQ(gridLabelAt(grid, column, row), "Ж");
    float x0, y0, x1, y1;
    gridCellRect(layout, column, row, &x0, &y0, &x1, &y1);
    const struct {
        const char* what;
        float x, y;
        GridOutcomeKind kind;
        const char* text;
    } cases[] = {
        {"the middle of Ж", (x0 + x1) / 2, (y0 + y1) / 2, GRID_TYPES, "Ж"},
        {"the top left corner of Ж", x0, y0, GRID_TYPES, "Ж"},
        {"just left of Ж: the letter before", x0 - 1, (y0 + y1) / 2, GRID_TYPES, "Ё"},
        {"under the grid", (x0 + x1) / 2, layout.top + 2 * layout.rowHeight + 1, GRID_NOTHING, ""},
        {"left of the grid", layout.left - 1, (y0 + y1) / 2, GRID_NOTHING, ""},
    };
    for (const auto& c : cases) {
        LetterGrid clicked = grid;
        GridInput in;
        in.click = true;
        in.x = c.x;
        in.y = c.y;
        const GridOutcome out = stepLetterGrid(clicked, in, layout);
        EXPECT_EQ(out.kind, c.kind) << c.what;
        EXPECT_EQ(out.text, c.text) << c.what;
    }
    LetterGrid clicked = grid;
    GridInput in;
    in.click = true;
    in.x = (x0 + x1) / 2;
    in.y = (y0 + y1) / 2;
    stepLetterGrid(clicked, in, layout);
    EXPECT_EQ(stepLetterGrid(clicked, pressingA(), layout).text, "Ж") << "the grid stays on the letter clicked";

    // The done key stands through both rows.
    gridCellRect(layout, GRID_COLUMNS - 1, 0, &x0, &y0, &x1, &y1);
    in.x = (x0 + x1) / 2;
    in.y = layout.top + 1.5f * layout.rowHeight;
    EXPECT_EQ(stepLetterGrid(clicked, in, layout).kind, GRID_CONFIRMS);
}

// The grid keeps to the width it is given, centred, however wide the screen.
TEST(LetterGrid, LayoutKeepsToItsRoom) {
    for (float width : {260.0f, 640.0f, 2000.0f}) {
        const GridLayout layout = letterGridLayout(500, 100, width, 20);
        float left, top, x1, y1, right, bottom, x0, y0;
        gridCellRect(layout, 0, 0, &left, &top, &x1, &y1);
        gridCellRect(layout, GRID_COLUMNS - 1, 1, &x0, &y0, &right, &bottom);
        EXPECT_GE(left, 500 - width / 2 - 0.01f) << width;
        EXPECT_LE(right, 500 + width / 2 + 0.01f) << width;
        EXPECT_NEAR(left + right, 1000, 0.01f) << width;
        EXPECT_FLOAT_EQ(top, 100);
        EXPECT_FLOAT_EQ(bottom, 140);
    }
}
