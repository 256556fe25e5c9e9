#include "screens/name_entry.h"

#include "core/translate.h"
#include "input/device_in_hand.h"
#include "records/round_score.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/interface_scale.h"
#include "render/textdraw.h"
#include "screens/game_over_layout.h"
#include "screens/letter_grid.h"
#include "screens/pad_prompts.h"
#include "screens/score_notice.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

static bool active = false;
static std::string typed;
static std::string lastName;  // given this run
// Pressed since the entry opened: only such a key's repeat types. The key that
// drove the tank into its end is still held, and types nothing.
static bool pressedSinceOpen[ALLEGRO_KEY_MAX];
static LetterGrid grid;
// Where the grid was last drawn: a click chooses what the player saw there.
static GridLayout shownGrid;

static std::string loginName() {
    if (const char* user = std::getenv("USER"))
        if (*user) return user;
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_name && *pw->pw_name) return pw->pw_name;
    return "Player";
}

std::string defaultPlayerName() {
    if (!lastName.empty()) return lastName;
    // The newest round with a name, from an earlier run.
    std::string newest, name;
    for (const ScoreEntry& e : scoreTable.entries)
        if (!e.name.empty() && e.date >= newest) {
            newest = e.date;
            name = e.name;
        }
    return cleanScoreName(name.empty() ? loginName() : name);
}

void beginNameEntry() {
    active = lastRoundRank >= 0;
    for (bool& pressed : pressedSinceOpen) pressed = false;
    typed = defaultPlayerName();
    grid = LetterGrid();
    if (active) showScoreNotice(renameLastRound(typed));
}

bool nameEntryActive() { return active; }

static void confirm() {
    active = false;
    lastName = typed;
    showScoreNotice(renameLastRound(typed));
}

static bool typedSinceOpen(const TextEvent& e) {
    if (e.keycode <= 0 || e.keycode >= ALLEGRO_KEY_MAX) return !e.repeat;
    if (!e.repeat) pressedSinceOpen[e.keycode] = true;
    return pressedSinceOpen[e.keycode];
}

static void typeCharacter(const std::string& character) {
    if (utf8Length(typed) < SCORE_NAME_MAX) typed = cleanScoreName(typed + character);
}

static void applyText(const TextEvent& e) {
    switch (e.kind) {
        case TEXT_CHARACTER: typeCharacter(utf8Of(e.codePoint)); break;
        case TEXT_BACKSPACE: typed = withoutLastCharacter(typed); break;
        case TEXT_ENTER: confirm(); break;
    }
}

static void applyGrid(const TickCommand& cmd) {
    GridInput in;
    // The menus' directions repeat on their own; the grid repeats a held one itself,
    // so it takes only a direction that was not already held.
    static bool heldBefore[GRID_DIRECTION_COUNT] = {};
    const bool pushed[GRID_DIRECTION_COUNT] = {cmd.menuUp, cmd.menuDown, cmd.menuLeft, cmd.menuRight};
    const bool held[GRID_DIRECTION_COUNT] = {cmd.menuHeldUp, cmd.menuHeldDown, cmd.menuHeldLeft,
                                             cmd.menuHeldRight};
    for (int d : {GRID_UP, GRID_DOWN, GRID_LEFT, GRID_RIGHT}) {
        in.pressed[d] = pushed[d] && !(heldBefore[d] && held[d]);
        in.held[d] = held[d];
        heldBefore[d] = held[d];
    }
    in.choose = cmd.chooseByPad;
    in.erase = cmd.eraseByPad;
    in.confirm = cmd.startByPad;
    in.click = cmd.click;
    in.x = cmd.cursorX;
    in.y = cmd.cursorY;
    const GridOutcome outcome = stepLetterGrid(grid, in, shownGrid);
    switch (outcome.kind) {
        case GRID_NOTHING: break;
        case GRID_TYPES: typeCharacter(outcome.text); break;
        case GRID_ERASES: typed = withoutLastCharacter(typed); break;
        case GRID_CONFIRMS: confirm(); break;
    }
}

TickCommand takeNameInput(const TickCommand& cmd) {
    if (!active) return cmd;
    TickCommand out = cmd;
    // In the order typed: what comes after Enter is not part of the name.
    for (int i = 0; i < cmd.keys.textCount && active; ++i)
        if (typedSinceOpen(cmd.keys.text[i])) applyText(cmd.keys.text[i]);
    // A letter bound to quit, switch the display or save the picture is a letter
    // here; Escape, F11 and F12 still act.
    for (int a = 0; a < ACTION_COUNT; ++a) {
        bool* flag = interfaceFlag(out, a);
        const NameEntryRule rule = ACTIONS[a].nameEntry;
        if (flag && (rule == NAME_ENTRY_HOLDS || (rule == NAME_ENTRY_HOLDS_TYPED && cmd.byTextOnly[a])))
            *flag = false;
    }
    // Enter is taken from the text, in its place; the sampled one may come a tick early.
    // The pad's A chooses on the grid, which opens on done.
    if (active) applyGrid(cmd);
    return out;
}

void keepTypedName() {
    if (active) confirm();
}

static const ALLEGRO_COLOR NAME_YELLOW{1, 0.85f, 0.25f, 1};

// Space, erase and done are drawn, not written: no word to fit in every language.
static void drawKeySign(GridKey key, float x0, float y0, float x1, float y1, ALLEGRO_COLOR c) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float s = std::min(x1 - x0, y1 - y0) * 0.28f;
    const float thick = std::max(1.5f, s * 0.22f);
    switch (key) {
        case GRID_KEY_SPACE:
            al_draw_line(cx - s, cy, cx - s, cy + s * 0.7f, c, thick);
            al_draw_line(cx - s, cy + s * 0.7f, cx + s, cy + s * 0.7f, c, thick);
            al_draw_line(cx + s, cy + s * 0.7f, cx + s, cy, c, thick);
            break;
        case GRID_KEY_ERASE:
            al_draw_filled_triangle(cx - s * 1.2f, cy, cx - s * 0.3f, cy - s * 0.8f, cx - s * 0.3f,
                                    cy + s * 0.8f, c);
            al_draw_filled_rectangle(cx - s * 0.3f, cy - s * 0.35f, cx + s, cy + s * 0.35f, c);
            break;
        case GRID_KEY_DONE:
            al_draw_line(cx - s, cy, cx - s * 0.3f, cy + s * 0.7f, c, thick * 1.3f);
            al_draw_line(cx - s * 0.3f, cy + s * 0.7f, cx + s, cy - s * 0.8f, c, thick * 1.3f);
            break;
        case GRID_KEY_LETTER: case GRID_KEY_PAGE: case GRID_KEY_CASE: break;
    }
}

static void drawLetterGrid(GFont* font, const GridLayout& layout) {
    float left, top, x1, y1, right, bottom;
    gridCellRect(layout, 0, 0, &left, &top, &x1, &y1);
    gridCellRect(layout, GRID_COLUMNS - 1, GRID_ROWS - 1, &x1, &y1, &right, &bottom);
    al_draw_filled_rectangle(left, top, right, bottom, premultiplied(ALLEGRO_COLOR{0, 0, 0, 0.45f}));
    // The keys that are no letter stand apart by a shade.
    for (int r = 0; r < GRID_ROWS; ++r)
        for (int c : {0, GRID_COLUMNS - 2, GRID_COLUMNS - 1}) {
            float x0, y0, xe, ye;
            gridCellRect(layout, c, r, &x0, &y0, &xe, &ye);
            al_draw_filled_rectangle(x0 + 1, y0 + 1, xe - 1, ye - 1,
                                     premultiplied(ALLEGRO_COLOR{1, 1, 1, 0.08f}));
        }
    float cx0, cy0, cx1, cy1;
    gridCellRect(layout, grid.column, grid.row, &cx0, &cy0, &cx1, &cy1);
    al_draw_filled_rectangle(cx0 + 1, cy0 + 1, cx1 - 1, cy1 - 1, premultiplied(ALLEGRO_COLOR{1, 0.85f, 0.25f, 0.35f}));
    al_draw_rectangle(cx0 + 1, cy0 + 1, cx1 - 1, cy1 - 1, NAME_YELLOW, 2);
    for (int r = 0; r < GRID_ROWS; ++r)
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            float x0, y0, xe, ye;
            gridCellRect(layout, c, r, &x0, &y0, &xe, &ye);
            if (r > 0 && gridKeyAt(c, 0) == GRID_KEY_DONE) continue;  // one cell of two rows
            const bool chosen = c == grid.column && (r == grid.row || gridKeyAt(c, 0) == GRID_KEY_DONE);
            const ALLEGRO_COLOR colour = chosen ? NAME_YELLOW : SOLID_WHITE;
            const std::string label = gridLabelAt(grid, c, r);
            if (label.empty()) {
                drawKeySign(gridKeyAt(c, r), x0, y0, xe, ye, colour);
                continue;
            }
            const int size = sizeToFit(font, label, (int)(layout.rowHeight * 0.8f), (xe - x0) * 0.9f);
            drawOutlinedText(font, label, (x0 + xe) / 2, (y0 + ye) / 2 - size * 0.55f, size,
                             ALLEGRO_ALIGN_CENTRE, colour);
        }
}

Prompt nameConfirmPrompt() {
    return padInHand() ? padNameConfirm() : wordsPrompt(std::string("   (") + tr("Enter") + ")");
}

void drawNameEntry(GFont* font, int W, float room) {
    if (!active) return;
    shownGrid = letterGridLayout(W / 2.0f, toDisplayY(GAME_OVER_GRID_Y), room,
                                 toDisplayY(GAME_OVER_GRID_ROW));
    drawLetterGrid(font, shownGrid);
    // A caret that blinks twice a second; the size is the one with the caret shown.
    const bool caret = (int)(al_get_time() * 4) % 2 == 0;
    const Prompt key = nameConfirmPrompt();
    const Prompt line = joined(wordsPrompt(tr(NAME_PROMPT) + typed + "_"), key);
    const int size = promptSizeToFit(font, line, (int)(30 * interfaceUnitScale()), room);
    drawOutlinedPrompt(font, joined(wordsPrompt(tr(NAME_PROMPT) + typed + (caret ? "_" : " ")), key), W / 2,
                       toDisplayY(GAME_OVER_NAME_Y), size, ALLEGRO_ALIGN_CENTRE,
                       NAME_YELLOW);
}
