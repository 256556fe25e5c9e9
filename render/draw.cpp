#include "render/draw.h"

#include "core/mathutil.h"
#include "core/settings.h"
#include "render/gl_direct.h"
#include "render/screen.h"
#include "resources/resource.h"

#include <algorithm>
#include <cmath>

long drawCallCount = 0;
std::vector<DrawRecord>* drawRecorder = nullptr;
bool drawSkipsInvisible = true;
bool drawTrimsPictures = true;
long drawSkippedCount = 0;

// The tint every bitmap and text is drawn with, straight (not premultiplied) alpha.
static ALLEGRO_COLOR blendColour = {1, 1, 1, 1};

ALLEGRO_COLOR currentBlendColour() { return blendColour; }

static float unitRange(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Pictures are loaded premultiplied and Allegro blends (ONE, INVERSE_ALPHA), so a
// tint has to be premultiplied as well: then a translucent tint fades the picture
// instead of brightening it, and filtered edges get no dark fringe. The draw call
// cannot take an alpha above 1 (a short motion trail asks for 8/n), so it draws opaque.
ALLEGRO_COLOR premultiplied(ALLEGRO_COLOR c) {
    const float a = unitRange(c.a);
    return al_map_rgba_f(unitRange(c.r) * a, unitRange(c.g) * a, unitRange(c.b) * a, a);
}

// Changing the blender while bitmap drawing is held is undefined in Allegro; the
// sprite pass sets it once before holding.
static void applyBlender() {
    if (!al_is_bitmap_drawing_held())
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
}

void setBlendTint(ALLEGRO_COLOR colour) {
    blendColour = colour;
    applyBlender();
}

void resetBlend() { setBlendTint(al_map_rgba_f(1, 1, 1, 1)); }

void setBlendWhiteAlpha(float alpha) { setBlendTint(al_map_rgba_f(1, 1, 1, alpha)); }

void setBlendAlpha(float alpha) {
    float r, g, b, a;
    al_unmap_rgba_f(blendColour, &r, &g, &b, &a);
    setBlendTint(al_map_rgba_f(r, g, b, alpha));
}

ALLEGRO_COLOR mixColours(ALLEGRO_COLOR a, ALLEGRO_COLOR b, float t) {
    t = unitRange(t);
    const float u = 1 - t;
    return al_map_rgba_f(a.r * t + b.r * u, a.g * t + b.g * u, a.b * t + b.b * u,
                         a.a * t + b.a * u);
}

void targetBackbuffer() {
    ALLEGRO_DISPLAY* d = display ? display : al_get_current_display();
    if (d) al_set_target_backbuffer(d);
}

void setTarget(ALLEGRO_BITMAP* bitmap) { al_set_target_bitmap(bitmap); }

// Loads the picture on its first draw (it may have been created before the display).
static ALLEGRO_BITMAP* readyBitmap(GBitmap* b) {
    if (!b) return nullptr;
    if (!b->bitmap) {
        // Creating a texture in the middle of a held batch is not safe.
        const bool held = al_is_bitmap_drawing_held();
        if (held) al_hold_bitmap_drawing(false);
        b->load();
        if (held) al_hold_bitmap_drawing(true);
    }
    return b->bitmap;
}

bool drawCanReach(float pw, float ph, float cx, float cy, float x, float y, float sx, float sy,
                  float left, float top, float right, float bottom) {
    // The farthest corner from the centre point bounds the picture at any angle;
    // one pixel more covers filtering at the edge. NaN never rules a draw out.
    const float rx = std::max(std::fabs(cx), std::fabs(pw - cx)) * std::fabs(sx);
    const float ry = std::max(std::fabs(cy), std::fabs(ph - cy)) * std::fabs(sy);
    const float r = std::sqrt(rx * rx + ry * ry) + 1;
    return !(x + r < left || x - r > right || y + r < top || y - r > bottom);
}

// A scale and a shift, as the smaller field's drawing uses; anything else counts as identity.
static bool scaledTransform(float* kx, float* ky, float* dx, float* dy) {
    const ALLEGRO_TRANSFORM* t = al_get_current_transform();
    if (!t || t->m[0][1] != 0 || t->m[1][0] != 0 || t->m[0][0] == 0 || t->m[1][1] == 0)
        return false;
    *kx = t->m[0][0], *ky = t->m[1][1], *dx = t->m[3][0], *dy = t->m[3][1];
    return *kx != 1 || *ky != 1 || *dx != 0 || *dy != 0;
}

static bool identityTransform() {
    const ALLEGRO_TRANSFORM* t = al_get_current_transform();
    float kx, ky, dx, dy;
    return !t || (t->m[0][1] == 0 && t->m[1][0] == 0 && !scaledTransform(&kx, &ky, &dx, &dy));
}

static bool reachesTarget(float pw, float ph, float cx, float cy, float x, float y, float sx,
                          float sy) {
    if (!al_get_target_bitmap()) return true;
    int l, t, w, h;
    al_get_clipping_rectangle(&l, &t, &w, &h);
    float left = (float)l, top = (float)t, right = (float)(l + w), bottom = (float)(t + h);
    // The clipping rectangle is in the target's pixels, the draw before the transform.
    float kx, ky, dx, dy;
    if (scaledTransform(&kx, &ky, &dx, &dy)) {
        const float x0 = (left - dx) / kx, x1 = (right - dx) / kx;
        const float y0 = (top - dy) / ky, y1 = (bottom - dy) / ky;
        left = std::min(x0, x1), right = std::max(x0, x1);
        top = std::min(y0, y1), bottom = std::max(y0, y1);
    }
    return drawCanReach(pw, ph, cx, cy, x, y, sx, sy, left, top, right, bottom);
}

// A big opaque picture drawn at its own size, upright and on whole pixels (the
// background) is drawn from its unfiltered copy with blending off: every pixel
// centre then falls on a texel centre and every texel is opaque, so the pixels
// are the same, and the software renderer neither filters nor reads what lies
// below. (Stretched, the unblended path can differ by a level here and there.)
static bool drawnAsItIs(GBitmap* picture, ALLEGRO_COLOR colour, float cx, float cy, float x,
                        float y, float sx, float sy, float angle) {
    return picture->unfiltered && colour.a >= 1 && sx == 1 && sy == 1 && angle == 0 &&
           x - cx == std::floor(x - cx) && y - cy == std::floor(y - cy);
}

// Within a thousandth of a pixel of a whole one: the field's scale is a float.
static bool nearlyWhole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// Where a picture lands in the target's own pixels, when that is an upright
// rectangle on whole pixels: under no transform, or the smaller field's scale.
struct PixelRect {
    int left, top, w, h;
};
static bool landsOnWholePixels(ALLEGRO_BITMAP* bmp, float cx, float cy, float x, float y,
                               float sx, float sy, float angle, PixelRect* r) {
    if (angle != 0 || sx <= 0 || sy <= 0) return false;
    float kx = 1, ky = 1, dx = 0, dy = 0;
    if (const ALLEGRO_TRANSFORM* t = al_get_current_transform()) {
        if (t->m[0][1] != 0 || t->m[1][0] != 0 || t->m[0][0] <= 0 || t->m[1][1] <= 0)
            return false;
        kx = t->m[0][0], ky = t->m[1][1], dx = t->m[3][0], dy = t->m[3][1];
    }
    const float left = (x - cx * sx) * kx + dx, top = (y - cy * sy) * ky + dy;
    const float w = al_get_bitmap_width(bmp) * sx * kx, h = al_get_bitmap_height(bmp) * sy * ky;
    if (!nearlyWhole(left) || !nearlyWhole(top) || !nearlyWhole(w) || !nearlyWhole(h) ||
        w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    *r = {(int)std::round(left), (int)std::round(top), (int)std::round(w), (int)std::round(h)};
    return true;
}

// Stretched over whole pixels (the background on a display of another size, or
// into the smaller field), the picture is drawn once at that size, filtered as
// the stretch would filter it, and that copy is then drawn as it is: the same
// pixels for a fraction of the work.
static bool drawnResized(GBitmap* picture, ALLEGRO_BITMAP* bmp, ALLEGRO_COLOR colour, float cx,
                         float cy, float x, float y, float sx, float sy, float angle,
                         PixelRect* r) {
    return picture->unfiltered && colour.a >= 1 &&
           landsOnWholePixels(bmp, cx, cy, x, y, sx, sy, angle, r);
}

static ALLEGRO_BITMAP* resizedCopy(GBitmap* picture, ALLEGRO_BITMAP* bmp, int w, int h) {
    if (picture->resized && al_get_bitmap_width(picture->resized) == w &&
        al_get_bitmap_height(picture->resized) == h)
        return picture->resized;
    if (picture->resized) al_destroy_bitmap(picture->resized);
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(flags & ~(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR | ALLEGRO_MEMORY_BITMAP));
    picture->resized = al_create_bitmap(w, h);
    al_set_new_bitmap_flags(flags);
    if (!picture->resized) return nullptr;
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_BLENDER);
    al_set_target_bitmap(picture->resized);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_draw_scaled_bitmap(bmp, 0, 0, (float)al_get_bitmap_width(bmp),
                          (float)al_get_bitmap_height(bmp), 0, 0, (float)w, (float)h, 0);
    al_set_target_bitmap(target);
    al_restore_state(&state);
    return picture->resized;
}

// Drawn scaled into the smaller field, the same opaque picture needs its filtering
// (else it turns blocky) but still no blending: nothing below it shows.
static bool drawnScaledOpaque(GBitmap* picture, ALLEGRO_COLOR colour, float sx, float sy,
                              float angle) {
    float kx, ky, dx, dy;
    return picture->unfiltered && colour.a >= 1 && sx > 0 && sy > 0 && angle == 0 &&
           scaledTransform(&kx, &ky, &dx, &dy);
}


static void drawUnblended(ALLEGRO_BITMAP* bmp, ALLEGRO_COLOR colour, float cx, float cy, float x,
                          float y, float sx, float sy, int flags) {
    // The blender applies to a whole held batch, so the batch is closed around it.
    const bool held = al_is_bitmap_drawing_held();
    if (held) al_hold_bitmap_drawing(false);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    const float w = (float)al_get_bitmap_width(bmp), h = (float)al_get_bitmap_height(bmp);
    al_draw_tinted_scaled_bitmap(bmp, colour, 0, 0, w, h, x - cx * sx, y - cy * sy, w * sx, h * sy,
                                 flags);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
    if (held) al_hold_bitmap_drawing(true);
}

static void drawResized(GBitmap* picture, ALLEGRO_BITMAP* bmp, ALLEGRO_COLOR colour,
                        const PixelRect& r) {
    const bool held = al_is_bitmap_drawing_held();
    if (held) al_hold_bitmap_drawing(false);
    ALLEGRO_BITMAP* copy = resizedCopy(picture, bmp, r.w, r.h);
    // The rectangle is in the target's pixels: drawn without the field's scale.
    ALLEGRO_TRANSFORM kept, identity;
    al_copy_transform(&kept, al_get_current_transform());
    al_identity_transform(&identity);
    al_use_transform(&identity);
    const bool untinted = colour.r >= 1 && colour.g >= 1 && colour.b >= 1 && colour.a >= 1;
    if (copy && untinted && blitOnto(copy, r.left, r.top, r.w, r.h)) {
        // the driver copied it, texel for pixel
    } else if (copy) {
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
        al_draw_tinted_bitmap(copy, colour, (float)r.left, (float)r.top, 0);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
    } else {
        al_draw_tinted_scaled_bitmap(bmp, colour, 0, 0, (float)al_get_bitmap_width(bmp),
                                     (float)al_get_bitmap_height(bmp), (float)r.left,
                                     (float)r.top, (float)r.w, (float)r.h, 0);
    }
    al_use_transform(&kept);
    if (held) al_hold_bitmap_drawing(true);
}

int trimLevelFor(float alpha) {
    int k = 0;
    while (k + 1 < TRIM_LEVEL_COUNT && (TRIM_LEVELS[k + 1] - 1) * alpha < 0.45f) ++k;
    return k;
}

// Every picture of the game reaches the screen through here.
static void emit(GBitmap* picture, ALLEGRO_BITMAP* bmp, float cx, float cy, float x, float y,
                 float sx, float sy, float angle, int flags) {
    ++drawCallCount;
    const ALLEGRO_COLOR colour = premultiplied(blendColour);
    const float pw = (float)al_get_bitmap_width(bmp);
    const float ph = (float)al_get_bitmap_height(bmp);
    // Only the part of the picture that can show is drawn (not for mirrored draws).
    const bool trimmed = drawTrimsPictures && flags == 0 && picture->shownFound;
    const TexelRect part = trimmed ? picture->shownFrom[trimLevelFor(colour.a)] : TexelRect();
    const float rx = trimmed ? (float)part.x : 0;
    const float ry = trimmed ? (float)part.y : 0;
    const float rw = trimmed ? (float)part.w : pw;
    const float rh = trimmed ? (float)part.h : ph;
    const bool issued =
        !drawSkipsInvisible ||
        (colour.a > 0 && rw > 0 && rh > 0 && reachesTarget(rw, rh, cx - rx, cy - ry, x, y, sx, sy));
    if (drawRecorder)
        drawRecorder->push_back(
            {bmp, cx, cy, x, y, sx, sy, angle, blendColour, issued, rx, ry, rw, rh});
    if (!issued) {
        ++drawSkippedCount;
        return;
    }
    PixelRect whole;
    if (drawSkipsInvisible && flags == 0 &&
        drawnAsItIs(picture, colour, cx, cy, x, y, sx, sy, angle) && identityTransform())
        drawUnblended(picture->unfiltered, colour, cx, cy, x, y, 1, 1, flags);
    else if (drawSkipsInvisible && flags == 0 &&
             drawnResized(picture, bmp, colour, cx, cy, x, y, sx, sy, angle, &whole))
        drawResized(picture, bmp, colour, whole);
    else if (drawSkipsInvisible && flags == 0 && drawnScaledOpaque(picture, colour, sx, sy, angle))
        drawUnblended(bmp, colour, cx, cy, x, y, sx, sy, flags);
    else if (rw < pw || rh < ph)
        al_draw_tinted_scaled_rotated_bitmap_region(bmp, rx, ry, rw, rh, colour, cx - rx, cy - ry,
                                                    x, y, sx, sy, angle, flags);
    else
        al_draw_tinted_scaled_rotated_bitmap(bmp, colour, cx, cy, x, y, sx, sy, angle, flags);
}

static void drawAbout(GBitmap* bitmap, float x, float y, float w, float h, bool pivoted,
                      float pivotX, float pivotY, float angle, int flags) {
    ALLEGRO_BITMAP* bmp = readyBitmap(bitmap);
    if (!bmp) return;
    const float pw = (float)al_get_bitmap_width(bmp);
    const float ph = (float)al_get_bitmap_height(bmp);
    const float cx = pivoted ? pivotX : pw * 0.5f;
    const float cy = pivoted ? pivotY : ph * 0.5f;
    emit(bitmap, bmp, cx, cy, x, y, w / pw, h / ph, angle, flags);
}

void drawBitmap(GBitmap* bitmap, float x, float y, float w, float h, float angle, int flags) {
    drawAbout(bitmap, x, y, w, h, false, 0, 0, angle, flags);
}

void drawBitmapPivot(GBitmap* bitmap, float x, float y, float w, float h, float pivotX,
                     float pivotY, float angle, int flags) {
    drawAbout(bitmap, x, y, w, h, true, pivotX, pivotY, angle, flags);
}

// Trail copies, at most motionCap along the movement and rotationCap for the turn.
static void drawTrails(GBitmap* bitmap, int x, int y, int w, int h, bool pivoted, float pivotX,
                       float pivotY, float angle, int flags, float dx, float dy, float dAngle,
                       float motionCap, float rotationCap) {
    ALLEGRO_BITMAP* bmp = readyBitmap(bitmap);
    if (!bmp) {
        resetBlend();
        return;
    }
    const float pw = (float)al_get_bitmap_width(bmp);
    const float ph = (float)al_get_bitmap_height(bmp);
    const float cx = pivoted ? pivotX : pw * 0.5f;
    const float cy = pivoted ? pivotY : ph * 0.5f;
    const float sx = (float)w / pw;
    const float sy = (float)h / ph;

    // Off is no trail however far it moved or turned.
    const bool off = motionBlur >= MOTION_BLUR_OFF;
    const float len = std::sqrt(dx * dx + dy * dy);
    float n = off ? 0 : std::trunc(std::trunc(toDisplayX(len)) - toDisplayX(motionBlur));
    if (n > motionCap) n = motionCap;
    if (n >= 1) {
        const float ux = dx / len;
        const float uy = dy / len;
        setBlendAlpha(8.0f / n);
        emit(bitmap, bmp, cx, cy, (float)x, (float)y, sx, sy, angle, flags);
        setBlendAlpha(2.0f / n);
        for (int i = (int)n; i >= 1; --i)
            emit(bitmap, bmp, cx, cy, x - i * ux, y - i * uy, sx, sy, angle, flags);
    } else {
        emit(bitmap, bmp, cx, cy, (float)x, (float)y, sx, sy, angle, flags);
    }

    // The threshold is in half-degrees here, without the display conversion.
    double k = off ? 0 : std::trunc(std::trunc(2.0f * radToDeg(dAngle)) - motionBlur);
    if (k > rotationCap) k = rotationCap;
    if (k >= 1) {
        const int copies = (int)k;
        setBlendWhiteAlpha(2.0f / copies);
        for (int i = copies; i >= 1; --i)
            emit(bitmap, bmp, cx, cy, (float)x, (float)y, sx, sy,
                 angle - 2.0f * i * dAngle / copies, flags);
    }
    resetBlend();
}

void drawBitmapBlurred(GBitmap* bitmap, int x, int y, int w, int h, float angle, int flags,
                       float dx, float dy, float dAngle) {
    drawTrails(bitmap, x, y, w, h, false, 0, 0, angle, flags, dx, dy, dAngle, 30, 20);
}

void drawBitmapPivotBlurred(GBitmap* bitmap, int x, int y, int w, int h, float pivotX, float pivotY,
                            float angle, int flags, float dx, float dy, float dAngle) {
    // One full turn in half-degrees: a wild angle jump cannot freeze the frame.
    drawTrails(bitmap, x, y, w, h, true, pivotX, pivotY, angle, flags, dx, dy, dAngle, 50, 720);
}
