/*
 * Runs the pause menu in two halves that share the open screen and the main list's state.
 * takeInterfaceInput handles a tick's command: outside a pause it resets the menu, and after Game
 * Over passes the command to the name entry; during a pause it lets the open screen act on it and
 * returns an altered copy. drawPauseMenu shows the same state. While a replay is watched, both
 * leave the menu alone.
 */
#include "screens/menu.h"

#include "core/log.h"
#include "core/translate.h"
#include "input/device_in_hand.h"
#include "records/replay_watch.h"
#include "records/round_score.h"
#include "render/draw.h"
#include "render/screen.h"
#include "screens/controls_menu.h"
#include "screens/menu_list.h"
#include "screens/name_entry.h"
#include "screens/options_menu.h"
#include "screens/pad_prompts.h"
#include "screens/pause.h"
#include "screens/score_lines.h"
#include "screens/screens.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <vector>

// Must keep the order of MENU_ITEMS: stepMenuList returns a row's index, and stepMain takes it as
// one of these.
enum MainItem { MAIN_RESUME, MAIN_OPTIONS, MAIN_CONTROLS, MAIN_SCORES, MAIN_QUIT };

static MenuScreen screen = MENU_MAIN;
static MenuList mainList;

// Indexed by MenuScreen, so the order must match; used for the log and not translated.
static const char* const SCREEN_NAMES[] = {"Paused", "Options", "Controls", "High scores"};

static void open(MenuScreen s) {
    screen = s;
    logLine(std::string("Menu: ") + SCREEN_NAMES[s]);
    if (s == MENU_OPTIONS) openOptions();
    if (s == MENU_CONTROLS) openControls();
}

// Doesn't unpause or quit by itself: it sets the flags in out, which began as a copy of cmd, so
// the pause and quit keys pass through here as well.
static void stepMain(const TickCommand& cmd, TickCommand& out, int W, int H) {
    // The pad has no Quit key to leave by: its B goes back to the round.
    if (cmd.backByPad) {
        out.pause = true;
        return;
    }
    switch (stepMenuList(mainList, MENU_ITEM_COUNT, false, cmd, W, H)) {
        case MAIN_RESUME: out.pause = true; break;
        case MAIN_OPTIONS: open(MENU_OPTIONS); break;
        case MAIN_CONTROLS: open(MENU_CONTROLS); break;
        case MAIN_SCORES: open(MENU_SCORES); break;
        case MAIN_QUIT: out.quit = true; break;
        default: break;
    }
}

// The log stays English; in another language one line quotes the rows the player reads.
static void logRowsShown() {
    if (languageInUse() == "en") return;
    std::string shown;
    for (const char* item : MENU_ITEMS) shown += (shown.empty() ? "" : ", ") + std::string(tr(item));
    logLine("Menu rows shown: " + shown);
}

// Whether the last tick was paused, so the rows are logged on the first tick of a pause and not on
// those that follow.
static bool rowsLogged = false;

TickCommand takeInterfaceInput(const TickCommand& cmd) {
    if (watchingReplay()) return cmd;
    if (screens.paused && !rowsLogged) logRowsShown();
    rowsLogged = screens.paused;
    if (!screens.paused) {
        // The next pause opens on the first screen, Resume chosen.
        screen = MENU_MAIN;
        mainList = MenuList();
        settingsSaveFailed = false;
        return world.gameOver ? takeNameInput(cmd) : cmd;
    }
    // Starts as a copy, so whatever the menu doesn't touch reaches the game unchanged.
    TickCommand out = cmd;
    // The pad's Back is the picture's after Game Over; in the menus it goes back only.
    if (cmd.backByPad) out.savePicture = false;
    const int W = displayWidthPx(), H = displayHeightPx();
    bool back = false;
    switch (screen) {
        case MENU_MAIN: stepMain(cmd, out, W, H); break;
        case MENU_OPTIONS: back = stepOptions(cmd, out, W, H); break;
        case MENU_CONTROLS: back = stepControls(cmd, out, W, H); break;
        // There is nothing to select here, so choosing or clicking anywhere leaves too.
        case MENU_SCORES: back = cmd.quit || cmd.menuBack || cmd.menuChoose || cmd.click; break;
    }
    // mainList isn't reset, so the row that opened the screen is still selected. The flags are
    // cleared after the screen's own step, so its key isn't acted on a second time as a quit or an
    // unpause.
    if (back) {
        open(MENU_MAIN);
        out.quit = false;  // Escape on a screen goes back; on the first one it quits
        if (cmd.menuBack) out.pause = false;  // even where Escape is the pause key
    }
    return out;
}

static void drawMain(GFont* font, int W, int H) {
    drawMenuTitle(font, tr(PAUSED_TITLE), W, H);
    std::vector<MenuRow> rows;
    for (const char* item : MENU_ITEMS) rows.push_back(MenuRow{tr(item), ""});
    drawMenuRows(font, mainList, rows, false, W, H);
    drawMenuFooter(font, pausedPrompt(), 0, SOLID_WHITE, W, H);
}

Prompt scoresFooter() { return padInHand() ? padScoresFooter() : wordsPrompt(tr("Escape or Enter: back")); }

static void drawScores(GFont* font, int W, int H) {
    drawMenuTitle(font, tr("High scores"), W, H);
    // The table starts at the same quarter of the height, with the same 1.35 row spacing, as
    // menuLayout gives the menus' rows.
    const int size = menuTextSize(28, H);
    drawScoreTable(font, W, H * 0.25f, size * 1.35f, size, lastRoundRank);
    drawMenuFooter(font, scoresFooter(), 0, SOLID_WHITE, W, H);
}

void drawPauseMenu(GFont* font, int W, int H) {
    if (!screens.paused || watchingReplay()) return;
    al_draw_filled_rectangle(0, 0, W, H, premultiplied(ALLEGRO_COLOR{0, 0, 0, 0.62f}));
    switch (screen) {
        case MENU_MAIN: drawMain(font, W, H); break;
        case MENU_OPTIONS: drawOptions(font, W, H); break;
        case MENU_CONTROLS: drawControls(font, W, H); break;
        case MENU_SCORES: drawScores(font, W, H); break;
    }
    if (settingsSaveFailed)
        drawMenuFooter(font, tr(SETTINGS_NOT_SAVED), 2, ALLEGRO_COLOR{1, 0.4f, 0.4f, 1}, W, H);
}
