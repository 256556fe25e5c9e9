// Writing the bindings the Controls screen shows to [Controls], so that the
// next start reads exactly those.
#pragma once

#include "input/bindings.h"

#include <string>
#include <vector>

struct ControlsLine {
    std::string key;  // the action's name as the file spells it
    std::string value;
};

// The [Controls] lines to set, in this order, in a Settings.ini holding `text`
// so that it reads back as `shown`: every action that would read otherwise, under each spelling
// of its name the file uses. Writing one action can hand a key that an earlier
// action gave up to a later one the file left alone, so the lines are looked for
// until the file as changed reads back whole. False when no lines do it: the
// editor and the reader see a line in different sections (a line the reader
// skips as not valid text, a header with two ']').
bool controlsLinesFor(const std::string& text, const Bindings& shown,
                      std::vector<ControlsLine>* lines);

// Writes those lines to Settings.ini in one replacement of the file. When they
// cannot be found, or cannot be written, the bindings stay as shown for this run,
// the log warns and the menus show "Settings could not be saved".
void saveControls(const Bindings& shown);
