/*
 * Lays out, steps and draws the scrolling lists of the menus, with their titles and footers.
 * menuLayout works out the geometry, and both stepMenuList and drawMenuRows call it, so they must
 * be given the same row count, width choice and window size for a click to land on the row drawn
 * there. MenuList carries the selected row and the first visible one from tick to tick: stepping
 * changes them, drawing only reads them.
 */
#include "screens/menu_list.h"

#include "render/draw.h"
#include "render/interface_scale.h"
#include "render/textdraw.h"
#include "resources/fonts.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>

static const ALLEGRO_COLOR GOLD{1, 0.85f, 0.25f, 1};

// Sizes are meant for a height of 768 and scale with it between 0.62 and 1.4: a base of 28 gives
// 17 at a height of 400 and 39 at 1440, unless the interface scale asks for more.
int menuTextSize(int base, int H) {
    // A larger Text size, or a screen of more than 1.4 times 768, lifts the limit.
    float scale = std::min(1.4f, std::max(0.62f, H / 768.0f));
    if (interfaceScale() > 1) scale = std::max(scale, interfaceScale());
    return (int)(base * scale);
}

MenuLayout menuLayout(int rowCount, bool wide, int W, int H) {
    MenuLayout l;
    l.textSize = menuTextSize(wide ? 28 : 40, H);
    l.rowHeight = l.textSize * 1.35f;
    l.top = H * 0.25f;
    const float bottom = H * 0.85f;
    l.visible = std::max(1, std::min(rowCount, (int)((bottom - l.top) / l.rowHeight)));
    const float width = std::min(W * 0.9f, (float)l.textSize * (wide ? 26 : 12));
    l.left = W / 2 - width / 2;
    l.right = W / 2 + width / 2;
    return l;
}

int menuRowAt(const MenuList& list, const MenuLayout& l, int rowCount, float x, float y) {
    // Points above the list must go before the division: the cast cuts towards zero, so a point
    // just above the top would count as the first row.
    if (x < l.left || x > l.right || y < l.top) return -1;
    const int k = (int)((y - l.top) / l.rowHeight);
    if (k >= l.visible) return -1;
    const int row = list.first + k;
    return row < rowCount ? row : -1;
}

// Scrolls no further than needed: with 8 rows visible from 0, selecting row 8 makes row 1 the
// first, and wrapping round to row 0 goes back to the top.
static void keepInView(MenuList& list, int visible) {
    if (list.selected < list.first) list.first = list.selected;
    if (list.selected >= list.first + visible) list.first = list.selected - visible + 1;
}

// Returns the row chosen in this tick, or -1. The keys move first and the list scrolls to follow,
// then the pointer is looked up in the scrolled list and may take the selection over.
int stepMenuList(MenuList& list, int rowCount, bool wide, const TickCommand& cmd, int W, int H) {
    // Also keeps the remainders below from dividing by zero.
    if (rowCount <= 0) return -1;
    const MenuLayout l = menuLayout(rowCount, wide, W, H);
    if (cmd.menuUp) list.selected = (list.selected + rowCount - 1) % rowCount;
    if (cmd.menuDown) list.selected = (list.selected + 1) % rowCount;
    // The list may have fewer rows than when the selection was made.
    list.selected = std::min(list.selected, rowCount - 1);
    keepInView(list, l.visible);
    // The pointer selects only when it moves, so a resting mouse leaves the keys alone.
    const bool moved = cmd.cursorX != cmd.cursorPrevX || cmd.cursorY != cmd.cursorPrevY;
    const int under = menuRowAt(list, l, rowCount, cmd.cursorX, cmd.cursorY);
    if (under >= 0 && (moved || cmd.click)) list.selected = under;
    if (cmd.menuChoose) return list.selected;
    if (cmd.click && under >= 0) return under;
    return -1;
}

void drawMenuTitle(GFont* font, const std::string& title, int W, int H) {
    drawOutlinedText(font, title, W / 2, H * 0.08f, menuTextSize(84, H), ALLEGRO_ALIGN_CENTRE,
                     SOLID_WHITE);
}

void drawMenuRows(GFont* font, const MenuList& list, const std::vector<MenuRow>& rows, bool wide,
                  int W, int H) {
    const int count = (int)rows.size();
    const MenuLayout l = menuLayout(count, wide, W, H);
    for (int k = 0; k < l.visible && list.first + k < count; ++k) {
        const int i = list.first + k;
        const MenuRow& r = rows[i];
        const float y = l.top + k * l.rowHeight;
        const bool lit = i == list.selected;
        if (lit)
            al_draw_filled_rectangle(l.left, y, l.right, y + l.rowHeight - 3,
                                     premultiplied(ALLEGRO_COLOR{1, 1, 1, 0.18f}));
        const ALLEGRO_COLOR colour = lit ? GOLD : SOLID_WHITE;
        const float ty = y + (l.rowHeight - l.textSize) / 2 - 2;
        const float pad = l.textSize * 0.4f;
        // A row with neither value nor bar is a plain item, centred; the others put the label left
        // and the value right.
        if (r.value.empty() && r.bar < 0) {
            drawOutlinedText(font, r.label, W / 2, ty, l.textSize, ALLEGRO_ALIGN_CENTRE, colour);
            continue;
        }
        drawOutlinedText(font, r.label, l.left + pad, ty, l.textSize, ALLEGRO_ALIGN_LEFT, colour);
        float valueRight = l.right - pad;
        if (r.bar >= 0) {
            const float bw = (l.right - l.left) * 0.3f;
            const float bx = l.right - pad - bw;
            const float by = y + l.rowHeight * 0.3f, bh = l.rowHeight * 0.35f;
            al_draw_filled_rectangle(bx, by, bx + bw, by + bh,
                                     premultiplied(ALLEGRO_COLOR{0, 0, 0, 0.6f}));
            // The bar's value is a share of its width: 0.5 fills half, and more than 1 would run
            // past the frame.
            al_draw_filled_rectangle(bx, by, bx + bw * r.bar, by + bh, colour);
            al_draw_rectangle(bx, by, bx + bw, by + bh, SOLID_WHITE, 1);
            valueRight = bx - pad;
        }
        // A long value (a Cyrillic one is the widest) is made smaller to keep clear of its label.
        const float room = valueRight - (l.left + 2 * pad + textWidth(font->atSize(l.textSize), r.label));
        const int size = room > 0 ? sizeToFit(font, r.value, l.textSize, room) : l.textSize;
        // Half the difference in size moves a smaller value down to stay level with its label: 20
        // beside 28 starts 4 lower.
        drawOutlinedText(font, r.value, valueRight, ty + (l.textSize - size) / 2, size, ALLEGRO_ALIGN_RIGHT,
                         lit ? GOLD : r.valueColour);
    }
    // More rows above or below: a small arrow says so (the fallback face's triangles,
    // the same height up and down).
    const int arrow = menuTextSize(20, H);
    if (list.first > 0)
        drawOutlinedText(font, "\u25B2", W / 2, l.top - arrow - 4, arrow, ALLEGRO_ALIGN_CENTRE, SOLID_WHITE);
    if (list.first + l.visible < count)
        drawOutlinedText(font, "\u25BC", W / 2, l.top + l.visible * l.rowHeight, arrow,
                         ALLEGRO_ALIGN_CENTRE, SOLID_WHITE);
}

void drawMenuFooter(GFont* font, const std::string& text, int line, ALLEGRO_COLOR colour, int W,
                    int H) {
    drawMenuFooter(font, wordsPrompt(text), line, colour, W, H);
}

void drawMenuFooter(GFont* font, const Prompt& prompt, int line, ALLEGRO_COLOR colour, int W, int H) {
    // The first line starts at 0.88 of the height, below the 0.85 where the rows end. At a height
    // of 768 with no enlarged text, further lines follow 31.2 apart; the step uses the size before
    // fitting, so a shrunken line doesn't shift the others.
    const int size = menuTextSize(26, H);
    // A long note (a language's words, a key moved from two actions) is made smaller to fit.
    drawOutlinedPrompt(font, prompt, W / 2, H * 0.88f + line * size * 1.2f,
                       promptSizeToFit(font, prompt, size, W - 30.0f), ALLEGRO_ALIGN_CENTRE, colour);
}
