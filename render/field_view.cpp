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

void noteFrameBusy(double seconds) {
    if (renderScaleSetting != RENDER_SCALE_AUTO || !display) return;
    fitGovernorToDisplay(governor, displayWidthPx(), displayHeightPx());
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
