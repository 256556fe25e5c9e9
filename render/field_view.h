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
struct ScaleGovernor {
    float scale = 1;
    double busySum = 0;
    int frames = 0;
    int roomyWindows = 0;
};
const int GOVERNOR_WINDOW = 20;       // frames per judgement
const int GOVERNOR_ROOMY_WINDOWS = 3; // roomy windows in a row before a rise
const float GOVERNOR_STEP = 0.05f;

// One frame's busy time (drawing and update, seconds) in; the scale for the next frames out.
float governScale(ScaleGovernor& g, double busySeconds, double budgetSeconds);

// The scale the field is drawn at now (1: straight onto the back buffer).
float fieldScale();
// Called once a tick with the time the tick kept the game busy.
void noteFrameBusy(double seconds);
// Starts the field's drawing: into the smaller picture when the scale is below 1.
void beginField();
// Copies the field, scaled up, onto the back buffer and targets it again.
void endField();
void releaseFieldView();
