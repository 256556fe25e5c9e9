// The letters a pad (or the mouse) types a name with: pages of two rows under the
// name, a column to change page and case on the left, space, erase and done on the
// right. Only logic here: which letter is where, moving, what a choice does, and
// which cell a point falls in; screens/name_entry draws it.
#pragma once

#include "input/command.h"

#include <string>

const int GRID_ROWS = 2;
const int GRID_LETTER_COLUMNS = 13;
// The page and case column, the letters, the space and erase column, done.
const int GRID_COLUMNS = GRID_LETTER_COLUMNS + 3;
const int GRID_FIRST_LETTER_COLUMN = 1;

enum GridKey { GRID_KEY_LETTER, GRID_KEY_PAGE, GRID_KEY_CASE, GRID_KEY_SPACE, GRID_KEY_ERASE, GRID_KEY_DONE };

// A held direction moves once, then again after a delay, then steadily, as the
// menus' directions do (menuRepeatDue; in ticks).
const int GRID_REPEAT_DELAY = MENU_REPEAT_DELAY_TICKS;
const int GRID_REPEAT_EVERY = MENU_REPEAT_EVERY_TICKS;

enum GridDirection { GRID_UP, GRID_DOWN, GRID_LEFT, GRID_RIGHT, GRID_DIRECTION_COUNT };

struct LetterGrid {
    // Opens on done: A alone takes the name offered, as it did before there was a grid.
    int column = GRID_COLUMNS - 1, row = 0;
    int page = 0;
    bool lowerCase = false;
    int heldTicks[GRID_DIRECTION_COUNT] = {};
};

// Where the grid is drawn, in display pixels: a letter's cell is `unit` wide.
struct GridLayout {
    float left = 0, top = 0;
    float unit = 0, rowHeight = 0;
};

// The pad's and the mouse's part of a tick.
struct GridInput {
    bool pressed[GRID_DIRECTION_COUNT] = {};
    bool held[GRID_DIRECTION_COUNT] = {};
    bool choose = false;   // A
    bool erase = false;    // B
    bool confirm = false;  // Start
    bool click = false;
    float x = 0, y = 0;  // the cursor, display pixels
};

enum GridOutcomeKind { GRID_NOTHING, GRID_TYPES, GRID_ERASES, GRID_CONFIRMS };

struct GridOutcome {
    GridOutcomeKind kind = GRID_NOTHING;
    std::string text;  // what GRID_TYPES types, UTF-8
};

int gridPageCount();
GridKey gridKeyAt(int column, int row);
// The letter of a letter cell as the grid shows it now (case applied), UTF-8;
// for the page key the next page's name, for the case key the other case's.
std::string gridLabelAt(const LetterGrid& grid, int column, int row);

GridOutcome stepLetterGrid(LetterGrid& grid, const GridInput& input, const GridLayout& layout);

// Centred on centreX, no wider than width, rows of rowHeight from top.
GridLayout letterGridLayout(float centreX, float top, float width, float rowHeight);
// A cell's rectangle; done spans both rows.
void gridCellRect(const GridLayout& layout, int column, int row, float* x0, float* y0, float* x1,
                  float* y1);
// The cell under a point, false outside the grid.
bool gridCellAtPoint(const GridLayout& layout, float x, float y, int* column, int* row);
