/*
 * Turns pad and mouse input into typed characters on a grid whose rows of letters sit between
 * control columns. stepLetterGrid takes one tick: it moves the chosen cell, then returns a single
 * outcome, which the caller has to apply because the grid keeps no typed text. Labels and choices
 * both go through gridKeyAt, so a cell does what it shows. A click is placed with the rectangles
 * of gridCellRect, so the layout passed in must be the one drawn.
 */
#include "screens/letter_grid.h"

#include <algorithm>
#include <vector>

// Every language the game speaks, two rows a page; a row of the case table is the
// same letters in lower case, cell for cell (ß, digits and signs have none).
struct GridPage {
    // Shown on the page key while the page before this one is open.
    const char* name;
    const char* upper[GRID_ROWS];
    const char* lower[GRID_ROWS];
};

// A row needs GRID_LETTER_COLUMNS characters, counted as characters and not bytes: a shorter one
// leaves cells that type an empty text, and the end of a longer one can't be reached.
static const GridPage PAGES[] = {
    {"ABC", {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ"}, {"abcdefghijklm", "nopqrstuvwxyz"}},
    {"ÀÉÑ", {"ÄÖÜßÀÂÆÇÉÈÊËÎ", "ÏÔŒÙÛŸÁÍÑÓÚ¿¡"}, {"äöüßàâæçéèêëî", "ïôœùûÿáíñóú¿¡"}},
    {"АБВ", {"АБВГДЕЁЖЗИЙКЛ", "МНОПРСТУФХЦЧШ"}, {"абвгдеёжзийкл", "мнопрстуфхцчш"}},
    {"Я12", {"ЩЪЫЬЭЮЯ-_.'!?", "0123456789&+#"}, {"щъыьэюя-_.'!?", "0123456789&+#"}},
};
static const int PAGE_COUNT = sizeof PAGES / sizeof PAGES[0];

// The keys that are no letter, by their cell; done fills its column.
struct GridControl {
    int column, row;
    GridKey key;
};

static const GridControl CONTROLS[] = {
    {0, 0, GRID_KEY_PAGE},
    {0, 1, GRID_KEY_CASE},
    {GRID_COLUMNS - 2, 0, GRID_KEY_SPACE},
    {GRID_COLUMNS - 2, 1, GRID_KEY_ERASE},
    {GRID_COLUMNS - 1, 0, GRID_KEY_DONE},
    {GRID_COLUMNS - 1, 1, GRID_KEY_DONE},
};

// Widths in letter cells: the page column holds a page's name of three letters.
static float columnUnits(int column) {
    if (column == 0) return 2.2f;
    if (column == GRID_COLUMNS - 2) return 1.4f;
    if (column == GRID_COLUMNS - 1) return 1.6f;
    return 1;
}

// With thirteen letter columns this is 2.2 + 13 + 1.4 + 1.6 = 18.2 units.
static float gridUnits() {
    float units = 0;
    for (int c = 0; c < GRID_COLUMNS; ++c) units += columnUnits(c);
    return units;
}

static bool isContinuation(char c) { return ((unsigned char)c & 0xC0) == 0x80; }

// Splits UTF-8 text into one string per character: a byte that is no continuation byte opens a new
// string, the others join the last. "é" is C3 A9, so C3 opens a string and A9 is added to it. The
// text must not begin with a continuation byte, as there would be no string to add it to.
static std::vector<std::string> charactersOf(const char* text) {
    std::vector<std::string> out;
    for (const char* p = text; *p; ++p) {
        if (!isContinuation(*p)) out.emplace_back();
        out.back() += *p;
    }
    return out;
}

int gridPageCount() { return PAGE_COUNT; }

GridKey gridKeyAt(int column, int row) {
    for (const GridControl& c : CONTROLS)
        if (c.column == column && c.row == row) return c.key;
    return GRID_KEY_LETTER;
}

static std::string letterAt(const LetterGrid& grid, int column, int row) {
    const GridPage& page = PAGES[grid.page];
    const std::vector<std::string> letters =
        charactersOf(grid.lowerCase ? page.lower[row] : page.upper[row]);
    const int index = column - GRID_FIRST_LETTER_COLUMN;
    return index >= 0 && index < (int)letters.size() ? letters[index] : std::string();
}

std::string gridLabelAt(const LetterGrid& grid, int column, int row) {
    switch (gridKeyAt(column, row)) {
        case GRID_KEY_LETTER: return letterAt(grid, column, row);
        case GRID_KEY_PAGE: return PAGES[(grid.page + 1) % PAGE_COUNT].name;
        case GRID_KEY_CASE: return grid.lowerCase ? "ABC" : "abc";
        case GRID_KEY_SPACE: case GRID_KEY_ERASE: case GRID_KEY_DONE: break;
    }
    return std::string();
}

// Acts on the cell the grid stands on. Page and case change the grid itself and leave the outcome
// at GRID_NOTHING; the position stays, so choosing the page key again walks on through the pages
// and round to the first.
static GridOutcome choose(LetterGrid& grid) {
    GridOutcome out;
    switch (gridKeyAt(grid.column, grid.row)) {
        case GRID_KEY_LETTER:
            out.kind = GRID_TYPES;
            out.text = letterAt(grid, grid.column, grid.row);
            break;
        case GRID_KEY_SPACE:
            out.kind = GRID_TYPES;
            out.text = " ";
            break;
        case GRID_KEY_PAGE: grid.page = (grid.page + 1) % PAGE_COUNT; break;
        case GRID_KEY_CASE: grid.lowerCase = !grid.lowerCase; break;
        case GRID_KEY_ERASE: out.kind = GRID_ERASES; break;
        case GRID_KEY_DONE: out.kind = GRID_CONFIRMS; break;
    }
    return out;
}

// Off one edge onto the other: the far end of a row is a push away.
static void move(LetterGrid& grid, int direction) {
    // Adding the count before the remainder keeps it from going negative: left from column 0 gives
    // (0 + 16 - 1) % 16 = 15, the done column.
    switch (direction) {
        case GRID_UP: grid.row = (grid.row + GRID_ROWS - 1) % GRID_ROWS; break;
        case GRID_DOWN: grid.row = (grid.row + 1) % GRID_ROWS; break;
        case GRID_LEFT: grid.column = (grid.column + GRID_COLUMNS - 1) % GRID_COLUMNS; break;
        case GRID_RIGHT: grid.column = (grid.column + 1) % GRID_COLUMNS; break;
    }
}

GridOutcome stepLetterGrid(LetterGrid& grid, const GridInput& input, const GridLayout& layout) {
    // Moves come before choices, so a direction and a choice in the same tick act on the cell
    // moved to.
    for (int d = 0; d < GRID_DIRECTION_COUNT; ++d) {
        if (input.pressed[d]) {
            grid.heldTicks[d] = 0;
            move(grid, d);
        } else if (input.held[d]) {
            // Counted from the push, as the input tables count the tick a key goes down.
            if (menuRepeatDue(++grid.heldTicks[d] + 1)) move(grid, d);
        } else {
            grid.heldTicks[d] = 0;
        }
    }
    // One outcome a tick: confirm goes before erase, erase before a click, and a click on a cell
    // before choose. A click outside the cells falls through to choose.
    if (input.confirm) {
        GridOutcome out;
        out.kind = GRID_CONFIRMS;
        return out;
    }
    if (input.erase) {
        GridOutcome out;
        out.kind = GRID_ERASES;
        return out;
    }
    int column, row;
    if (input.click && gridCellAtPoint(layout, input.x, input.y, &column, &row)) {
        grid.column = column;
        grid.row = row;
        return choose(grid);
    }
    if (input.choose) return choose(grid);
    return GridOutcome{};
}

GridLayout letterGridLayout(float centreX, float top, float width, float rowHeight) {
    // For rows 50 high the limit is 65: a width of 910 gives units of 50, while 1820 would give
    // 100 and is held to 65, a grid 1183 wide.
    GridLayout layout;
    // Cells no wider than a little more than they are high, on a wide screen too.
    layout.unit = std::min(width / gridUnits(), rowHeight * 1.3f);
    layout.rowHeight = rowHeight;
    layout.left = centreX - layout.unit * gridUnits() / 2;
    layout.top = top;
    return layout;
}

void gridCellRect(const GridLayout& layout, int column, int row, float* x0, float* y0, float* x1,
                  float* y1) {
    float left = layout.left;
    for (int c = 0; c < column; ++c) left += columnUnits(c) * layout.unit;
    *x0 = left;
    *x1 = left + columnUnits(column) * layout.unit;
    // Done is found by its column alone, so both its rows get the same full-height rectangle.
    const bool tall = gridKeyAt(column, 0) == GRID_KEY_DONE;
    *y0 = layout.top + (tall ? 0 : row) * layout.rowHeight;
    *y1 = *y0 + (tall ? GRID_ROWS : 1) * layout.rowHeight;
}

bool gridCellAtPoint(const GridLayout& layout, float x, float y, int* column, int* row) {
    for (int c = 0; c < GRID_COLUMNS; ++c)
        for (int r = 0; r < GRID_ROWS; ++r) {
            float x0, y0, x1, y1;
            gridCellRect(layout, c, r, &x0, &y0, &x1, &y1);
            // Right and bottom edges are left out, so a point on a shared border belongs to one
            // cell. Anywhere on done reports row 0, the first row tried.
            if (x >= x0 && x < x1 && y >= y0 && y < y1) {
                *column = c;
                *row = r;
                return true;
            }
        }
    return false;
}
