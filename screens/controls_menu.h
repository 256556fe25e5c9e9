// The Controls screen: every action of [Controls] with its keys and pad controls.
// Enter on a row waits for a key, mouse button or pad control and binds it in
// place of the row's keys (a pad control in place of its pad controls); an
// input another action holds moves here, with a note; a last row brings back
// the defaults. Each change is written to Settings.ini at once, so that the next
// start reads what the screen shows.
#pragma once

#include "input/bindings.h"
#include "input/command.h"
#include "screens/prompt.h"

#include <string>
#include <vector>

class GFont;

void openControls();
// True when the player goes back (Escape, or the Back row). While a key is
// awaited, every interface action of the command is taken out of `out`.
bool stepControls(const TickCommand& cmd, TickCommand& out, int W, int H);
// The screen's footer for the device in hand, while the key of `awaiting` is
// awaited (-1: none).
Prompt controlsFooter(int awaiting);
void drawControls(GFont* font, int W, int H);

// What binding one input to a row does.
struct Rebinding {
    Bindings bindings;           // afterwards; the bindings as they were when refused
    std::vector<int> movedFrom;  // the actions that lost the input, in table order
    std::vector<int> swapped;    // of those, the ones that took the row's old keys
    int refusedFor = -1;         // Pause or Quit, which would have been left without a key
};

// The bindings with `action` bound to `input` alone among the inputs of its device
// (a key or button keeps the pad's, a pad control the keys). Every other action
// that may not share the input loses it; one left without an input of that
// device takes those of the row's old ones it may hold (Pause and Quit first, on
// the pad Pause and PlayAgain). When one of those would still be left without,
// nothing changes.
Rebinding rebound(const Bindings& bindings, int action, Binding input);

// The note under the rows after a binding: "Space moved from FireWeapon to Pause".
std::string reboundNote(const Rebinding& r, int action, const Binding& input);
