/*
 * Lets the player rebind actions from a list of rows and puts each change into force at once.
 * stepControls has two states: with awaiting at -1 it moves through the list, otherwise it feeds
 * the commands to the key capture. A captured input goes through bindAwaited to rebound, which
 * works out the new bindings without touching the active ones, so a refusal needs no undoing. The
 * drawing code reads the same list, awaiting and note that stepping changes. openControls resets
 * those three for each visit.
 */
#include "screens/controls_menu.h"

#include "core/log.h"
#include "core/translate.h"
#include "input/device_in_hand.h"
#include "input/input.h"
#include "input/key_capture.h"
#include "screens/controls_save.h"
#include "screens/menu_list.h"
#include "screens/pad_prompts.h"
#include "screens/scenery.h"

#include <allegro5/allegro_font.h>

#include <algorithm>
#include <vector>

// The rows before this one are numbered as the actions are, so a chosen row below ACTION_COUNT is
// itself the action.
static const int ROW_RESET = ACTION_COUNT;
static const int ROW_BACK = ACTION_COUNT + 1;
static const int ROW_COUNT = ACTION_COUNT + 2;

static MenuList list;
static int awaiting = -1;  // the action waiting for its key, or -1
static KeyCapture capture;
static std::string note;

void openControls() {
    list = MenuList();
    awaiting = -1;
    note.clear();
}

// Leaves the action out, so that bindings of two different actions can be compared; the same slot
// with another modifier is another input.
static bool sameKey(const Binding& a, const Binding& b) {
    return a.pad == b.pad && a.slot == b.slot && a.modifier == b.modifier;
}

// Whether an action must keep an input of this device.
static bool needs(int action, bool pad) { return pad ? ACTIONS[action].needsPad : ACTIONS[action].needsKey; }

// No other action holds the input in a way that keeps `action` from holding it too.
static bool mayHold(const Bindings& bindings, int action, const Binding& input) {
    for (const Binding& b : bindings.list)
        if (b.action != action && sameKey(b, input) && !actionsMayShare(b.action, action))
            return false;
    return true;
}

// For example, A has W, B has Space, and the two may not share: binding Space to A takes it from
// B, and B, left with nothing, gets W.
Rebinding rebound(const Bindings& bindings, int action, Binding input) {
    input.action = action;
    const bool pad = input.pad;  // the device whose inputs the row changes
    Rebinding r;
    bool placed = false;
    for (const Binding& b : bindings.list) {
        if (b.action == action && b.pad == pad) {
            // In the place of the action's first key.
            if (!placed) r.bindings.list.push_back(input);
            placed = true;
            // The action's further keys of this device are dropped: W and Up bound anew to Space
            // leave one Space, where W stood.
            continue;
        }
        if (sameKey(b, input) && !actionsMayShare(b.action, action)) {
            if (std::find(r.movedFrom.begin(), r.movedFrom.end(), b.action) == r.movedFrom.end())
                r.movedFrom.push_back(b.action);
            continue;
        }
        r.bindings.list.push_back(b);
    }
    // The action had no input of this device, so there was no place to take over.
    if (!placed) r.bindings.list.push_back(input);
    std::sort(r.movedFrom.begin(), r.movedFrom.end());

    // An action left without a key takes the row's old keys: a swap. Pause and Quit
    // choose first, since they may not be left without one (Pause and PlayAgain on the pad).
    std::vector<int> takers = r.movedFrom;
    // The order decides who gets a key: one taken by an earlier taker is refused to a later one
    // that may not share it. The stable partition keeps table order within both groups.
    std::stable_partition(takers.begin(), takers.end(), [pad](int a) { return needs(a, pad); });
    for (int taker : takers) {
        // One that still has another input of this device needs no replacement.
        if (!bindingsOf(r.bindings, taker, pad).empty()) continue;
        // Read from the bindings passed in, since in r the row's old keys are already replaced.
        for (Binding old : bindingsOf(bindings, action, pad)) {
            old.action = taker;
            // Checked against r as it grows, which holds the new input and what earlier takers
            // got. An old key equal to the new input is therefore not handed back.
            if (!mayHold(r.bindings, taker, old)) continue;
            r.bindings.list.push_back(old);
            if (std::find(r.swapped.begin(), r.swapped.end(), taker) == r.swapped.end())
                r.swapped.push_back(taker);
        }
    }
    // Can be judged only after the swap, which may have given the action a key again. The refusal
    // starts from a fresh Rebinding, so no half-made moves leak into it.
    for (int moved : r.movedFrom)
        if (needs(moved, pad) && bindingsOf(r.bindings, moved, pad).empty()) {
            Rebinding refused;
            refused.bindings = bindings;
            refused.refusedFor = moved;
            return refused;
        }
    return r;
}

// One action gives "A", two give "A and B", three give "A, B and C".
static std::string actionList(const std::vector<int>& actions) {
    std::string text;
    for (size_t i = 0; i < actions.size(); ++i)
        text += (i == 0 ? "" : (i + 1 == actions.size() ? tr(" and ") : ", ")) +
                std::string(tr(ACTIONS[actions[i]].words));
    return text;
}

std::string reboundNote(const Rebinding& r, int action, const Binding& input) {
    if (r.refusedFor >= 0 && input.pad)
        return trf("%s stays with %s, which needs a pad button",
                   {bindingLabel(input), tr(ACTIONS[r.refusedFor].words)});
    if (r.refusedFor >= 0)
        return trf("%s stays with %s, which needs a key",
                   {bindingLabel(input), tr(ACTIONS[r.refusedFor].words)});
    // The input was taken from no other action, so the row itself shows all there is to tell.
    if (r.movedFrom.empty()) return "";
    std::string text = trf("%s moved from %s to %s",
                           {bindingLabel(input), actionList(r.movedFrom), tr(ACTIONS[action].words)});
    for (int taker : r.swapped)
        text += "; " + trf("%s takes %s", {tr(ACTIONS[taker].words), actionLabel(r.bindings, taker, input.pad)});
    return text;
}

static void bindAwaited(Binding input) {
    const int action = awaiting;
    // Cleared before the outcome is known: a refused input ends the wait too, and the player has
    // to choose the row again.
    awaiting = -1;
    input.action = action;
    const Rebinding r = rebound(activeBindings, action, input);
    note = reboundNote(r, action, input);
    // The note is already set and gives the reason; the active bindings and the file stay as they
    // were.
    if (r.refusedFor >= 0) return;
    activeBindings = r.bindings;
    // Follows the assignment, as do the picture and the save, because all three work from
    // activeBindings.
    watchBindings(activeBindings);
    refreshControlsPicture();
    saveControls(activeBindings);
}

static void resetAll() {
    activeBindings = defaultBindings();
    watchBindings(activeBindings);
    refreshControlsPicture();
    saveControls(activeBindings);
    note = tr("Every action has its default keys again");
}

bool stepControls(const TickCommand& cmd, TickCommand& out, int W, int H) {
    if (awaiting >= 0) {
        // The next key or button is the binding; nothing else acts meanwhile.
        out.quit = out.pause = out.mute = out.fullScreen = out.savePicture = false;
        out.playAgain = out.watchReplay = false;
        Binding input;
        switch (stepKeyCapture(capture, cmd, &input)) {
            case CAPTURE_CANCELLED:
                awaiting = -1;
                note = tr("Nothing changed");
                logLine("Controls: nothing changed");
                break;
            case CAPTURE_TAKEN: bindAwaited(input); break;
            case CAPTURE_WAITING: break;
        }
        // Returns false even when the capture was cancelled, so the key that cancels does not also
        // leave the screen in the same tick.
        return false;
    }
    if (cmd.quit || cmd.menuBack) return true;
    const int chosen = stepMenuList(list, ROW_COUNT, true, cmd, W, H);
    if (chosen == ROW_BACK) return true;
    if (chosen == ROW_RESET) resetAll();
    else if (chosen >= 0) {
        awaiting = chosen;
        // A fresh capture for each wait, so nothing of an earlier one carries over.
        capture = startKeyCapture();
        note.clear();
        logLine(std::string("Controls: waiting for the key of ") + ACTIONS[chosen].name);
    }
    return false;
}

Prompt controlsFooter(int awaitingAction) {
    if (padInHand()) return awaitingAction >= 0 ? padAwaitingFooter(awaitingAction) : padControlsFooter();
    if (awaitingAction >= 0)
        return wordsPrompt(trf("Press the new key or button for %s, Escape cancels", {tr(ACTIONS[awaitingAction].words)}));
    return wordsPrompt(tr("Enter: change the key, Escape: back"));
}

void drawControls(GFont* font, int W, int H) {
    drawMenuTitle(font, tr("Controls"), W, H);
    std::vector<MenuRow> rows(ROW_COUNT);
    for (int a = 0; a < ACTION_COUNT; ++a) {
        std::string keys;
        for (const Binding& b : bindingsOf(activeBindings, a))
            keys += (keys.empty() ? "" : ", ") + bindingLabel(b);
        // The pad's controls after the keys: "Left Shift / LS, X".
        std::string pad;
        for (const Binding& b : bindingsOf(activeBindings, a, true))
            pad += (pad.empty() ? "" : ", ") + bindingLabel(b);
        // With pad controls alone the row reads "nothing / X", so that a pad control is not taken
        // for a key.
        if (!pad.empty()) keys = (keys.empty() ? tr("nothing") : keys) + " / " + pad;
        rows[a] = {tr(ACTIONS[a].words),
                   a == awaiting ? tr("press a key or button...") : (keys.empty() ? tr("nothing") : keys)};
        if (a == awaiting) rows[a].valueColour = ALLEGRO_COLOR{1, 0.85f, 0.25f, 1};
    }
    rows[ROW_RESET] = {tr("Reset to defaults"), ""};
    rows[ROW_BACK] = {tr("Back"), ""};
    drawMenuRows(font, list, rows, true, W, H);
    const ALLEGRO_COLOR white{1, 1, 1, 1};
    drawMenuFooter(font, controlsFooter(awaiting), 0, white, W, H);
    if (!note.empty()) drawMenuFooter(font, note, 1, ALLEGRO_COLOR{1, 0.85f, 0.25f, 1}, W, H);
}
