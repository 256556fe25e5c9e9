// The Controls screen: every action of [Controls] with its keys. Enter on a row
// waits for a key or mouse button and binds it in place of the row's keys; an
// input another action holds moves here, with a note; a last row brings back
// the defaults. Each change is written to Settings.ini at once.
#pragma once

#include "input/bindings.h"
#include "input/command.h"

#include <string>

class GFont;

void openControls();
// True when the player goes back (Escape, or the Back row). While a key is
// awaited, every interface action of the command is taken out of `out`.
bool stepControls(const TickCommand& cmd, TickCommand& out, int W, int H);
void drawControls(GFont* font, int W, int H);

// The bindings with `action` bound to `input` alone (its pad controls kept).
// Another action that may not share the input loses it (its number is put in
// *movedFrom, -1 when none did); left without a key, it takes the row's old keys.
Bindings rebound(const Bindings& bindings, int action, Binding input, int* movedFrom);
// The [Controls] value of an action's keys: "SPACE, MouseRight".
std::string controlsValue(const Bindings& bindings, int action);
