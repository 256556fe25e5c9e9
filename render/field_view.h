// The field (every sprite under the HUD) drawn into a smaller off-screen
// picture and scaled up to the display: the renderer then fills fewer pixels.
// Drawing only: the display's size and every coordinate stay as they are.
#pragma once

#include <allegro5/allegro.h>

// [Display] RenderScale: the share of the display's width and height the field
// is drawn at, 0.5 to 1, or RENDER_SCALE_AUTO.
const float RENDER_SCALE_AUTO = -1;
const float RENDER_SCALE_MIN = 0.5f;
extern float renderScaleSetting;
// How long a tick may take, in seconds (one period of the frame timer).
extern double frameBudget;

// Auto: frames are judged a window at a time, its longest frames left out so
// that one stall (a file written, a replay skipped ahead) says nothing. What a
// window would cost at another scale is foreseen from a model learned at each
// change, from the windows on either side of it: the fill, which shrinks with
// the square of the scale, and the scale-up's own cost, priced apart for the
// unfiltered copy of exactly half the display and for a filtered one (on a
// software renderer, far dearer). A late window drops the scale to the largest
// one foreseen to fit; several roomy windows raise it a step, or from the half
// straight to full size. A drop that does not pay is undone, after one more try
// where the model now points, and no drop is tried for a while (longer each
// time) unless the scene grows heavier; a rise that turns out late is undone
// the same way.
const int GOVERNOR_WINDOW = 20;       // frames per judgement
const int GOVERNOR_LEFT_OUT = 2;      // the longest frames of a window, not counted
const int GOVERNOR_ROOMY_WINDOWS = 3; // roomy windows in a row before a rise
const float GOVERNOR_STEP = 0.05f;
const double GOVERNOR_LATE = 0.92;       // of the budget: a window this busy is late
const double GOVERNOR_AIM = 0.75;        // a drop aims to leave this share of the budget
const double GOVERNOR_ROOM = 0.7;        // a rise must be foreseen to fit in this share
const double GOVERNOR_DROP_GAIN = 0.95;  // a drop stays if it leaves at most this share
const int GOVERNOR_HOLD_FIRST = 15;   // windows
const int GOVERNOR_HOLD_MAX = 240;
const double GOVERNOR_HOLD_BREAK = 1.25;  // busy time, against the one before the failed drop
const int GOVERNOR_SCALES = (int)((1 - RENDER_SCALE_MIN) / GOVERNOR_STEP + 1.5f);  // MIN to 1

struct ScaleGovernor {
    float scale = 1;
    double window[GOVERNOR_WINDOW] = {};
    int frames = 0;
    int roomyWindows = 0;
    // The model, in seconds: what the scale-up costs at the half and at a filtered scale.
    double halfCost = 0;
    double filteredCost = 0;
    bool halfUnfiltered = true;  // even display sizes: the half is copied unfiltered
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

// A window's busy time at scale `to`, foreseen from `busy` measured at scale `at`.
double foreseeBusy(const ScaleGovernor& g, double busy, float at, float to);

// When a tick's parts ended, in seconds: drawing handed over (and finished, with
// V-sync), the flip, the update.
struct TickTimes {
    double start = 0, drawn = 0, flipped = 0, updated = 0;
};
// The time the tick kept the game busy. With V-sync the flip waits for the screen,
// which says nothing of the drawing's cost; without it the flip is where a
// software renderer does its drawing.
double busyTime(const TickTimes& t, bool flipWaitsForVsync);
// Whether the display's flip waits for the screen's refresh.
bool flipWaitsForVsync();

// Auto keeps the field at least 960 x 540 pixels: a full-HD display may halve it,
// a display near the shipped 1024 x 768 keeps its full picture (1: no drop).
float autoLowestScale(int displayWidth, int displayHeight);

// One frame's busy time (drawing and update, seconds) in; the scale for the next frames out.
float governScale(ScaleGovernor& g, double busySeconds, double budgetSeconds);

// The scale the field is drawn at now (1: straight onto the back buffer).
float fieldScale();
// The next field is drawn off-screen and copied over the whole display, so the
// display need not be cleared first.
bool fieldCoversDisplay();
// Called once a tick with the time the tick kept the game busy.
void noteFrameBusy(double seconds);
// Auto starts again from full size, its measurements forgotten (a new display size).
void resetFieldScale();
// Starts the field's drawing: into the smaller picture when the scale is below 1.
void beginField();
// Copies the field, scaled up, onto the back buffer and targets it again.
void endField();
void releaseFieldView();
