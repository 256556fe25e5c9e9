// A list of rows the menus share: chosen with the arrows, the pad's stick, the
// mouse (hover, click) and Enter; scrolled when it is longer than the screen.
#pragma once

#include "input/command.h"
#include "screens/prompt.h"

#include <allegro5/allegro.h>

#include <string>
#include <vector>

class GFont;

struct MenuRow {
    std::string label;
    std::string value;  // right of the label; empty: the label is centred
    float bar = -1;     // 0 to 1: the value drawn as a bar
    ALLEGRO_COLOR valueColour{1, 1, 1, 1};
};

struct MenuList {
    int selected = 0;
    int first = 0;  // the first row shown
};

// Where the rows go on a display of W x H pixels.
struct MenuLayout {
    float left, right, top, rowHeight;
    int textSize;
    int visible;  // rows that fit
};
MenuLayout menuLayout(int rowCount, bool wide, int W, int H);
// Text sizes follow the display's height, within limits that keep them readable.
int menuTextSize(int base, int H);

// The row under the point, or -1.
int menuRowAt(const MenuList& list, const MenuLayout& layout, int rowCount, float x, float y);

// One tick of the list: moves the selection; returns the row chosen (Enter, the
// pad's A, a click on a row), or -1.
int stepMenuList(MenuList& list, int rowCount, bool wide, const TickCommand& cmd, int W, int H);

void drawMenuTitle(GFont* font, const std::string& title, int W, int H);
void drawMenuRows(GFont* font, const MenuList& list, const std::vector<MenuRow>& rows, bool wide,
                  int W, int H);
// A line of small text near the bottom: keys, or a note; smaller when it is wider
// than the window. The HUD leaves the bottom to these lines under the menu.
void drawMenuFooter(GFont* font, const std::string& text, int line, ALLEGRO_COLOR colour, int W,
                    int H);
// The same line naming controls: with the pad in hand, its faces.
void drawMenuFooter(GFont* font, const Prompt& prompt, int line, ALLEGRO_COLOR colour, int W, int H);
