// The automatic render scale: one frame's busy time in, the scale to draw the
// field at out. Logic only, no window.
#pragma once

#include "render/governor_tuning.h"
#include "render/scale_cost_model.h"

// Frames are judged a window at a time (windowBusy). A late window drops the
// scale to the largest one foreseen to fit (dropIfLate); several roomy windows
// raise it a step, or from the unfiltered half straight to full size
// (riseIfRoomy). The window after a change judges it (judgeChange): the model
// learns from the two windows, a drop that did not pay is undone after one
// more try where the model now points, a rise that turned out late is undone,
// and neither way is tried again for a while, longer each time (holds); a
// heavier scene ends the hold on drops.
struct ScaleGovernor {
    float scale = 1;
    double window[GOVERNOR_WINDOW] = {};
    int frames = 0;
    int roomyWindows = 0;
    ScaleCostModel cost;
    // The change being judged by the window after it.
    bool judging = false;
    float scaleBefore = 1;
    double busyBefore = 0;  // also what a hold on drops is broken against
    float triedDrop = 0;      // the drop tried since the last late window, 0: none
    int holdWindows = 0;      // windows left without a drop
    int nextHold = GOVERNOR_HOLD_FIRST;  // after the next drop that does not pay
    int riseHoldWindows = 0;             // windows left without a rise
    int nextRiseHold = GOVERNOR_HOLD_FIRST;
    float lowest = RENDER_SCALE_MIN;     // auto never draws the field smaller
};

// Auto keeps the field at least GOVERNOR_LEAST_WIDTH x GOVERNOR_LEAST_HEIGHT
// pixels: a full-HD display may halve it, a display near the shipped 1024 x 768
// keeps its full picture (1: no drop).
float autoLowestScale(int displayWidth, int displayHeight);
// The display's size says how small the field may get and whether its half is unfiltered.
void fitGovernorToDisplay(ScaleGovernor& g, int displayWidth, int displayHeight);

// One frame's busy time (drawing and update, seconds) in; the scale for the next frames out.
float governScale(ScaleGovernor& g, double busySeconds, double budgetSeconds);
