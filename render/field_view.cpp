#include "render/field_view.h"

#include "render/gl_direct.h"
#include "render/screen.h"

#include <algorithm>
#include <cmath>

float renderScaleSetting = RENDER_SCALE_AUTO;
double frameBudget = 1.0 / 60.0;

static ScaleGovernor governor;
static ALLEGRO_BITMAP* field = nullptr;
static bool drawingField = false;
static bool fieldUnavailable = false;  // the off-screen picture could not be made
static bool fieldIsHalf = false;       // made unfiltered, for exactly half the display

// Steps of GOVERNOR_STEP, so that the off-screen picture is not remade for a hair.
static float snapped(float scale) {
    const float s = std::round(scale / GOVERNOR_STEP) * GOVERNOR_STEP;
    return std::min(1.0f, std::max(RENDER_SCALE_MIN, s));
}

static bool filteredAt(const ScaleGovernor& g, float scale) {
    return scale < 1 && !(g.halfUnfiltered && std::fabs(scale - 0.5f) < 1e-4f);
}

static double fillShare(float scale) { return (double)scale * scale; }

static double scaleUpCost(const ScaleGovernor& g, float scale) {
    if (scale >= 1) return 0;
    return filteredAt(g, scale) ? g.filteredCost : g.halfCost;
}

// The fill of the whole display behind a window's busy time.
static double fullFill(const ScaleGovernor& g, double busy, float at) {
    return std::max(0.0, busy - scaleUpCost(g, at)) / fillShare(at);
}

double foreseeBusy(const ScaleGovernor& g, double busy, float at, float to) {
    return fullFill(g, busy, at) * fillShare(to) + scaleUpCost(g, to);
}

// From the windows before and after a change (one scene at two scales): the
// scale-up's cost at the kind of scale that is not full size, or not the half.
static void learn(ScaleGovernor& g, float a, double busyA, float b, double busyB) {
    const bool aFiltered = filteredAt(g, a), bFiltered = filteredAt(g, b);
    if (aFiltered == bFiltered && (a < 1) == (b < 1)) return;  // one kind: nothing new
    // The window to learn from, and the one whose fill is taken as known.
    const bool learnA = aFiltered || (a < 1 && b >= 1);
    const float known = learnA ? b : a, learnt = learnA ? a : b;
    const double knownBusy = learnA ? busyB : busyA, learntBusy = learnA ? busyA : busyB;
    const double cost = std::max(0.0, learntBusy - fullFill(g, knownBusy, known) * fillShare(learnt));
    (filteredAt(g, learnt) ? g.filteredCost : g.halfCost) = cost;
}

static int scaleIndex(float scale) {
    return std::clamp((int)std::lround((scale - RENDER_SCALE_MIN) / GOVERNOR_STEP), 0,
                      GOVERNOR_SCALES - 1);
}
static float scaleAt(int i) { return std::min(1.0f, RENDER_SCALE_MIN + i * GOVERNOR_STEP); }

// The largest scale below `from` foreseen to fit, else the cheapest foreseen;
// none (returns `from`) unless it is foreseen to pay. Scales tried already are skipped.
static float dropTarget(const ScaleGovernor& g, double busy, float from, double budget) {
    float best = from, cheapest = from;
    double cheapestBusy = busy;
    for (int i = scaleIndex(from) - 1; i >= 0; --i) {
        const float s = scaleAt(i);
        if (s < g.lowest - 1e-4f || s == g.triedDrop) continue;
        const double at = foreseeBusy(g, busy, from, s);
        if (best == from && at <= GOVERNOR_AIM * budget) best = s;
        if (at < cheapestBusy) cheapest = s, cheapestBusy = at;
    }
    const float target = best != from ? best : cheapest;
    if (target == from || foreseeBusy(g, busy, from, target) > GOVERNOR_DROP_GAIN * busy)
        return from;
    return target;
}

// A step up, or from the unfiltered half (the step above it is filtered) full
// size when that fits; `from` when neither is foreseen to fit.
static float riseTarget(const ScaleGovernor& g, double busy, float from, double budget) {
    if (from >= 1) return from;
    if (!filteredAt(g, from) && foreseeBusy(g, busy, from, 1) < GOVERNOR_ROOM * budget) return 1;
    const float up = scaleAt(scaleIndex(from) + 1);
    return foreseeBusy(g, busy, from, up) < GOVERNOR_ROOM * budget ? up : from;
}

// The window's busy time without its longest frames.
static double windowBusy(ScaleGovernor& g) {
    std::sort(g.window, g.window + GOVERNOR_WINDOW);
    double sum = 0;
    for (int i = 0; i < GOVERNOR_WINDOW - GOVERNOR_LEFT_OUT; ++i) sum += g.window[i];
    return sum / (GOVERNOR_WINDOW - GOVERNOR_LEFT_OUT);
}

// Back to the scale before the change, and no change that way for a while,
// longer each time.
static void undo(ScaleGovernor& g, int& holdWindows, int& nextHold) {
    g.scale = g.scaleBefore;
    holdWindows = nextHold;
    nextHold = std::min(2 * nextHold, GOVERNOR_HOLD_MAX);
    g.roomyWindows = 0;
}

static void change(ScaleGovernor& g, float to, double busy) {
    g.judging = true;
    g.scaleBefore = g.scale;
    g.busyBefore = busy;
    g.scale = to;
    g.roomyWindows = 0;
}

float governScale(ScaleGovernor& g, double busy, double budget) {
    g.window[g.frames] = busy;
    if (++g.frames < GOVERNOR_WINDOW) return g.scale;
    g.frames = 0;
    const double mean = windowBusy(g);
    if (g.judging) {
        g.judging = false;
        learn(g, g.scaleBefore, g.busyBefore, g.scale, mean);
        if (g.scale < g.scaleBefore) {
            if (mean > GOVERNOR_DROP_GAIN * g.busyBefore) {
                // What the model learned may point elsewhere below; else back up.
                const bool firstTry = g.triedDrop == 0;
                g.triedDrop = g.scale;
                const float other =
                    firstTry ? dropTarget(g, g.busyBefore, g.scaleBefore, budget) : g.scaleBefore;
                if (other != g.scaleBefore) {
                    g.judging = true;
                    g.scale = other;
                    return g.scale;
                }
                undo(g, g.holdWindows, g.nextHold);
                return g.scale;
            }
            g.nextHold = GOVERNOR_HOLD_FIRST;
        } else if (mean > GOVERNOR_LATE * budget) {
            undo(g, g.riseHoldWindows, g.nextRiseHold);
            return g.scale;
        } else {
            g.nextRiseHold = GOVERNOR_HOLD_FIRST;
        }
    }
    if (g.holdWindows > 0) --g.holdWindows;
    if (g.riseHoldWindows > 0) --g.riseHoldWindows;
    if (mean > GOVERNOR_HOLD_BREAK * g.busyBefore) g.holdWindows = 0;
    if (mean > GOVERNOR_LATE * budget) {
        g.roomyWindows = 0;
        if (g.scale <= g.lowest || g.holdWindows > 0) return g.scale;
        g.triedDrop = 0;
        const float to = dropTarget(g, mean, g.scale, budget);
        if (to != g.scale) change(g, to, mean);
        return g.scale;
    }
    const float up = g.riseHoldWindows > 0 ? g.scale : riseTarget(g, mean, g.scale, budget);
    if (up == g.scale) {
        g.roomyWindows = 0;
    } else if (++g.roomyWindows >= GOVERNOR_ROOMY_WINDOWS) {
        change(g, up, mean);
    }
    return g.scale;
}

double busyTime(const TickTimes& t, bool flipWaitsForVsync) {
    if (!flipWaitsForVsync) return t.updated - t.start;
    return (t.drawn - t.start) + (t.updated - t.flipped);
}

bool flipWaitsForVsync() { return display && al_get_display_option(display, ALLEGRO_VSYNC) == 1; }

float fieldScale() {
    if (renderScaleSetting == RENDER_SCALE_AUTO) return governor.scale;
    return snapped(renderScaleSetting);
}

bool fieldCoversDisplay() { return display && fieldScale() < 1 && !fieldUnavailable; }

float autoLowestScale(int W, int H) {
    if (W <= 0 || H <= 0) return 1;
    const float lowest = std::max({RENDER_SCALE_MIN, 960.0f / W, 540.0f / H});
    // A step or two below full size costs the scale-up and saves little.
    return lowest > 0.9f ? 1 : std::ceil(lowest / GOVERNOR_STEP - 1e-4f) * GOVERNOR_STEP;
}

void noteFrameBusy(double seconds) {
    if (renderScaleSetting != RENDER_SCALE_AUTO || !display) return;
    governor.lowest = autoLowestScale(displayWidthPx(), displayHeightPx());
    governor.halfUnfiltered = displayWidthPx() % 2 == 0 && displayHeightPx() % 2 == 0;
    governScale(governor, seconds, frameBudget);
}

void resetFieldScale() { governor = ScaleGovernor{}; }

void beginField() {
    drawingField = false;
    const float scale = fieldScale();
    if (scale >= 1 || !display) return;
    const int W = displayWidthPx(), H = displayHeightPx();
    const int w = std::max(1, (int)std::ceil(W * scale));
    const int h = std::max(1, (int)std::ceil(H * scale));
    const bool half = 2 * w == W && 2 * h == H;
    if (field && (al_get_bitmap_width(field) != w || al_get_bitmap_height(field) != h ||
                  fieldIsHalf != half))
        releaseFieldView();
    if (!field) {
        const int flags = al_get_new_bitmap_flags();
        // At exactly half size each field pixel becomes a 2 x 2 block: sharp, and on a
        // software renderer a filtered scale-up of a full-HD display costs ~10 ms more.
        fieldIsHalf = half;
        al_set_new_bitmap_flags(ALLEGRO_NO_PRESERVE_TEXTURE |
                                (half ? 0 : ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR));
        field = al_create_bitmap(w, h);
        al_set_new_bitmap_flags(flags);
        fieldUnavailable = !field;
        if (!field) return;  // drawn at full size then
    }
    al_set_target_bitmap(field);
    ALLEGRO_TRANSFORM t;
    al_identity_transform(&t);
    al_scale_transform(&t, (float)w / W, (float)h / H);
    al_use_transform(&t);
    al_clear_to_color(al_map_rgb_f(0, 0, 0));
    drawingField = true;
}

void endField() {
    if (!drawingField) return;
    drawingField = false;
    al_set_target_backbuffer(display);
    // Doubled by the driver's blit where it can: cheaper than drawing it.
    if (fieldIsHalf && blitOnto(field, 0, 0, displayWidthPx(), displayHeightPx())) return;
    // Every pixel of the field is opaque: a copy, no blending.
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_draw_scaled_bitmap(field, 0, 0, (float)al_get_bitmap_width(field),
                          (float)al_get_bitmap_height(field), 0, 0, (float)displayWidthPx(),
                          (float)displayHeightPx(), 0);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
}

void releaseFieldView() {
    if (field) al_destroy_bitmap(field);
    field = nullptr;
}
