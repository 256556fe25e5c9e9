/*
 * Lets the player rebind the keys of each action and applies every change at once. stepControls
 * has two modes, told apart by awaiting: browsing the list, or waiting for one key or button for
 * the chosen action. A caught input goes through bindAwaited to rebound, which works out the new
 * bindings without touching shared state; bindAwaited then installs, watches and saves them.
 * drawControls shows the list, awaiting and note as the last step left them.
 */
#include "game/controls_menu.h"

#include "game/menu_list.h"
#include "game/options_menu.h"
#include "input/input.h"

#include <allegro5/allegro_font.h>

#include <vector>

// Rows 0 to ACTION_COUNT - 1 are the actions themselves, so a row number below this one serves
// directly as an action number.
static const int ROW_RESET = ACTION_COUNT;
static const int ROW_BACK = ACTION_COUNT + 1;
static const int ROW_COUNT = ACTION_COUNT + 2;

static MenuList list;
static int awaiting = -1;  // the action waiting for its key, or -1
// The Enter that chose the row can arrive as an event a tick after the sample
// that saw it: it binds nothing until it has been let go.
static bool chooseKeyHeld = false;
static std::string note;

void openControls() {
    list = MenuList();
    awaiting = -1;
    note.clear();
}

std::string controlsValue(const Bindings& bindings, int action) {
    std::string value;
    for (const Binding& b : bindingsOf(bindings, action)) value += (value.empty() ? "" : ", ") + bindingName(b);
    return value;
}

// Builds the new list in one pass, keeping the order of what stays. Example: action 2 holds A and
// B, action 5 only C, and the two may not share. Giving C to 2 puts C where A stood, drops B and
// 5's C, sets *movedFrom to 5, and appends A and B for action 5.
Bindings rebound(const Bindings& bindings, int action, Binding input, int* movedFrom) {
    *movedFrom = -1;
    input.action = action;
    input.pad = false;
    Bindings out;
    bool placed = false;
    for (const Binding& b : bindings.list) {
        // The modifier counts: a key alone and the same key with a modifier are different inputs.
        const bool same = !b.pad && b.slot == input.slot && b.modifier == input.modifier;
        // Tested before the clash below, so an action given a key it already has is not reported
        // as losing it to itself.
        if (b.action == action && !b.pad) {
            if (!placed) out.list.push_back(input);  // in the place of the action's first key
            placed = true;
            continue;
        }
        if (same) {
            const int first = b.action < action ? b.action : action;
            const int second = b.action < action ? action : b.action;
            if (!actionsMayShare(first, second)) {
                *movedFrom = b.action;
                continue;
            }
        }
        out.list.push_back(b);
    }
    // An action that had no key yet has no place to inherit, so its binding goes to the end.
    if (!placed) out.list.push_back(input);
    // An action left without a key would get its defaults back at the next start
    // (an empty value is refused there) and take the key back: it takes this row's
    // old keys instead, a swap.
    if (*movedFrom >= 0 && bindingsOf(out, *movedFrom).empty())
        for (Binding old : bindingsOf(bindings, action)) {
            old.action = *movedFrom;
            out.list.push_back(old);
        }
    return out;
}

static void bindAwaited(const Binding& input) {
    const int action = awaiting;
    awaiting = -1;
    int movedFrom = -1;
    // Kept because the next line overwrites activeBindings, and only the old list tells how many
    // keys the other action had.
    const Bindings before = activeBindings;
    activeBindings = rebound(activeBindings, action, input, &movedFrom);
    // The other action's only key was taken: it got this row's old keys.
    const bool swapped = movedFrom >= 0 && bindingsOf(before, movedFrom).size() == 1;
    watchBindings(activeBindings);
    saveSetting("Controls", ACTION_NAMES[action], controlsValue(activeBindings, action));
    note.clear();
    if (movedFrom >= 0) {
        saveSetting("Controls", ACTION_NAMES[movedFrom], controlsValue(activeBindings, movedFrom));
        note = bindingLabel(input) + " moved from " + ACTION_NAMES[movedFrom] + " to " +
               ACTION_NAMES[action];
        if (swapped)
            note += "; " + std::string(ACTION_NAMES[movedFrom]) + " takes " +
                    actionLabel(activeBindings, movedFrom);
    }
}

static void resetAll() {
    const Bindings defaults = defaultBindings();
    // Compared before activeBindings is replaced below; afterwards each action would match and
    // nothing would be saved.
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (!actionHasDefaultKeys(activeBindings, a))
            saveSetting("Controls", ACTION_NAMES[a], controlsValue(defaults, a));
    activeBindings = defaults;
    watchBindings(activeBindings);
    note = "Every action has its default keys again";
}

bool stepControls(const TickCommand& cmd, TickCommand& out, int W, int H) {
    if (awaiting >= 0) {
        // The next key or button is the binding; nothing else acts meanwhile.
        out.quit = out.pause = out.mute = out.fullScreen = out.savePicture = false;
        out.playAgain = out.watchReplay = false;
        int key = cmd.keys.firstKeyDown;
        // The held Enter is dropped before the next line can clear the flag, so an Enter event
        // arriving in the very tick of the release still binds nothing. After that, Enter can be
        // bound too.
        if (chooseKeyHeld && (key == ALLEGRO_KEY_ENTER || key == ALLEGRO_KEY_PAD_ENTER)) key = 0;
        if (!inputDown[ALLEGRO_KEY_ENTER] && !inputDown[ALLEGRO_KEY_PAD_ENTER]) chooseKeyHeld = false;
        // Caught first, so Escape cancels the wait and cannot be bound on this screen.
        if (key == ALLEGRO_KEY_ESCAPE) {
            awaiting = -1;
            note = "Nothing changed";
        } else if (key) {
            // rebound fills in the action. A key wins over a mouse button pressed in the same
            // tick.
            bindAwaited(Binding{0, key, 0, false});
        } else if (cmd.mousePressed) {
            bindAwaited(Binding{0, cmd.mousePressed, 0, false});
        }
        return false;
    }
    if (cmd.quit) return true;
    const int chosen = stepMenuList(list, ROW_COUNT, true, cmd, W, H);
    if (chosen == ROW_BACK) return true;
    if (chosen == ROW_RESET) resetAll();
    else if (chosen >= 0) {
        awaiting = chosen;
        chooseKeyHeld = true;
        note.clear();
    }
    return false;
}

void drawControls(GFont* font, int W, int H) {
    drawMenuTitle(font, "Controls", W, H);
    std::vector<MenuRow> rows(ROW_COUNT);
    for (int a = 0; a < ACTION_COUNT; ++a) {
        std::string keys;
        for (const Binding& b : bindingsOf(activeBindings, a))
            keys += (keys.empty() ? "" : ", ") + bindingLabel(b);
        rows[a] = {ACTION_NAMES[a], a == awaiting ? "press a key or button..." : (keys.empty() ? "nothing" : keys)};
        if (a == awaiting) rows[a].valueColour = ALLEGRO_COLOR{1, 0.85f, 0.25f, 1};
    }
    rows[ROW_RESET] = {"Reset to defaults", ""};
    rows[ROW_BACK] = {"Back", ""};
    drawMenuRows(font, list, rows, true, W, H);
    const ALLEGRO_COLOR white{1, 1, 1, 1};
    if (awaiting >= 0)
        drawMenuFooter(font, "Press the new key or button for " + std::string(ACTION_NAMES[awaiting]) +
                                 ", Escape cancels", 0, white, W, H);
    else
        drawMenuFooter(font, "Enter: change the key, Escape: back", 0, white, W, H);
    if (!note.empty()) drawMenuFooter(font, note, 1, ALLEGRO_COLOR{1, 0.85f, 0.25f, 1}, W, H);
}
