// The field (every sprite under the HUD) drawn into a smaller off-screen
// picture and scaled up to the display: the renderer then fills fewer pixels.
// Drawing only: the display's size and every coordinate stay as they are.
#pragma once

#include "render/scale_governor.h"

#include <allegro5/allegro.h>

// [Display] RenderScale: the share of the display's width and height the field
// is drawn at, RENDER_SCALE_MIN to 1, or RENDER_SCALE_AUTO.
const float RENDER_SCALE_AUTO = -1;
extern float renderScaleSetting;
// How long a tick may take, in seconds (one period of the frame timer).
extern double frameBudget;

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
