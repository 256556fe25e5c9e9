#include "render/field_view.h"

#include "render/screen.h"

#include <algorithm>
#include <cmath>

float renderScaleSetting = RENDER_SCALE_AUTO;
double frameBudget = 1.0 / 60.0;

static ScaleGovernor governor;
static ALLEGRO_BITMAP* field = nullptr;
static bool drawingField = false;
static bool fieldUnavailable = false;
static bool fieldIsHalf = false;  // made unfiltered, for exactly half the display  // the off-screen picture could not be made

// Steps of GOVERNOR_STEP, so that the off-screen picture is not remade for a hair.
static float snapped(float scale) {
    const float s = std::round(scale / GOVERNOR_STEP) * GOVERNOR_STEP;
    return std::min(1.0f, std::max(RENDER_SCALE_MIN, s));
}

float governScale(ScaleGovernor& g, double busy, double budget) {
    g.busySum += busy;
    if (++g.frames < GOVERNOR_WINDOW) return g.scale;
    const double mean = g.busySum / g.frames;
    g.busySum = 0;
    g.frames = 0;
    if (g.judgingDrop) {
        g.judgingDrop = false;
        if (mean > GOVERNOR_DROP_GAIN * g.busyBeforeDrop) {
            g.scale = g.scaleBeforeDrop;
            g.holdWindows = g.nextHold;
            g.nextHold = std::min(2 * g.nextHold, GOVERNOR_HOLD_MAX);
            g.roomyWindows = 0;
            return g.scale;
        }
        g.nextHold = GOVERNOR_HOLD_FIRST;
    }
    if (g.holdWindows > 0) --g.holdWindows;
    if (mean > GOVERNOR_HOLD_BREAK * g.busyBeforeDrop) g.holdWindows = 0;
    // The fill grows with the pixels, the square of the scale; the rest does not
    // shrink, so a drop is judged again by the next window.
    if (mean > 0.92 * budget && g.scale > g.lowest && g.holdWindows == 0) {
        const float wanted = g.scale * (float)std::sqrt(0.75 * budget / mean);
        g.judgingDrop = true;
        g.scaleBeforeDrop = g.scale;
        g.busyBeforeDrop = mean;
        // From full size straight to the model's scale: the scale-up's own cost
        // hides what a small step would gain, and the judgement above needs the gain.
        const float floor = g.scale >= 1 ? g.lowest : std::max(g.lowest, g.scale - 0.25f);
        g.scale = std::max(g.lowest, snapped(std::min(g.scale - GOVERNOR_STEP, std::max(wanted, floor))));
        g.roomyWindows = 0;
        return g.scale;
    }
    const float up = std::min(1.0f, g.scale + GOVERNOR_STEP);
    const double atUp = mean * (up * up) / (g.scale * g.scale);
    if (g.scale < 1 && atUp < 0.7 * budget) {
        if (++g.roomyWindows >= GOVERNOR_ROOMY_WINDOWS) {
            g.scale = snapped(up);
            g.roomyWindows = 0;
        }
    } else {
        g.roomyWindows = 0;
    }
    return g.scale;
}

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
