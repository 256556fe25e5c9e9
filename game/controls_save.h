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

// The [Controls] lines to set in a Settings.ini holding `text` so that it reads
// back as `shown`: every action that would read otherwise, under each spelling
// of its name the file uses. Writing one action can hand a key that an earlier
// action gave up to a later one the file left alone, so the lines are looked for
// until the file as changed reads back whole.
std::vector<ControlsLine> controlsLinesFor(const std::string& text, const Bindings& shown);

// Writes those lines to Settings.ini; a failure keeps the bindings for this run
// and shows "Settings could not be saved" (saveSetting).
void saveControls(const Bindings& shown);
