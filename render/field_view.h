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

// Auto: frames measured in windows; the scale drops at once when a window runs
// late and rises a step only after several windows with room to spare, judged
// at the higher scale, so it settles instead of flickering.
// Scaling up the smaller field costs a full-display copy of its own; on a slow
// renderer with a light scene that costs more than the smaller field saves. So
// each drop is judged by the window after it: one that did not pay is undone,
// and no drop is tried again for a while (longer after each one that failed),
// unless the scene grows much heavier meanwhile.
const int GOVERNOR_WINDOW = 20;       // frames per judgement
const int GOVERNOR_ROOMY_WINDOWS = 3; // roomy windows in a row before a rise
const float GOVERNOR_STEP = 0.05f;
const double GOVERNOR_DROP_GAIN = 0.95;  // a drop stays if it leaves at most this share
const int GOVERNOR_HOLD_FIRST = 15;   // windows
const int GOVERNOR_HOLD_MAX = 240;
const double GOVERNOR_HOLD_BREAK = 1.25;  // busy time, against the one before the failed drop

struct ScaleGovernor {
    float scale = 1;
    double busySum = 0;
    int frames = 0;
    int roomyWindows = 0;
    bool judgingDrop = false;
    float scaleBeforeDrop = 1;
    double busyBeforeDrop = 0;  // also what a hold is broken against
    int holdWindows = 0;        // windows left without a drop
    int nextHold = GOVERNOR_HOLD_FIRST;  // after the next drop that does not pay
    float lowest = RENDER_SCALE_MIN;     // auto never draws the field smaller
};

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
