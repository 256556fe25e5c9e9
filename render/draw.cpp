#include "render/draw.h"

#include "core/mathutil.h"
#include "core/settings.h"
#include "render/draw_shortcuts.h"
#include "render/gl_direct.h"
#include "render/screen.h"
#include "resources/resource.h"

#include <algorithm>
#include <cmath>

long drawCallCount = 0;
std::vector<DrawRecord>* drawRecorder = nullptr;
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

// Within a thousandth of a pixel of a whole one: the field's scale is a float.
static bool nearlyWhole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// A DrawnPicture against its loaded bitmap: the point (cx, cy) of it at (x, y),
// scaled by (sx, sy) and turned.
struct PlacedPicture {
    GBitmap* picture;
    ALLEGRO_BITMAP* bmp;
    float cx, cy, x, y, sx, sy, angle;
    int flags;
};

// Where a picture lands in the target's own pixels, when that is an upright
// rectangle on whole pixels: under no transform, or the smaller field's scale.
struct PixelRect {
    int left, top, w, h;
};
static bool landsOnWholePixels(const PlacedPicture& p, PixelRect* r) {
    if (p.angle != 0 || p.sx <= 0 || p.sy <= 0) return false;
    float kx = 1, ky = 1, dx = 0, dy = 0;
    if (const ALLEGRO_TRANSFORM* t = al_get_current_transform()) {
        if (t->m[0][1] != 0 || t->m[1][0] != 0 || t->m[0][0] <= 0 || t->m[1][1] <= 0)
            return false;
        kx = t->m[0][0], ky = t->m[1][1], dx = t->m[3][0], dy = t->m[3][1];
    }
    const float left = (p.x - p.cx * p.sx) * kx + dx, top = (p.y - p.cy * p.sy) * ky + dy;
    const float w = al_get_bitmap_width(p.bmp) * p.sx * kx;
    const float h = al_get_bitmap_height(p.bmp) * p.sy * ky;
    if (!nearlyWhole(left) || !nearlyWhole(top) || !nearlyWhole(w) || !nearlyWhole(h) ||
        w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    *r = {(int)std::round(left), (int)std::round(top), (int)std::round(w), (int)std::round(h)};
    return true;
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

// One draw about to reach Allegro: where, under which tint, and the part of the
// picture handed on.
struct PendingDraw {
    PlacedPicture at;
    ALLEGRO_COLOR colour;  // premultiplied
    float pw, ph;          // the whole picture
    float rx, ry, rw, rh;  // the part handed on
    DrawShortcuts shortcuts;
    PixelRect lands;       // where the resized copy goes, found by its rule
};

static bool cannotShow(PendingDraw& d) {
    const PlacedPicture& p = d.at;
    return d.shortcuts.skipInvisible &&
           !(d.colour.a > 0 && d.rw > 0 && d.rh > 0 &&
             reachesTarget(d.rw, d.rh, p.cx - d.rx, p.cy - d.ry, p.x, p.y, p.sx, p.sy));
}

// Big opaque pictures (the background) have an unfiltered copy; mirrored draws
// keep the plain path.
static bool opaque(const PendingDraw& d) {
    return d.shortcuts.skipInvisible && d.at.flags == 0 && d.at.picture->unfiltered &&
           d.colour.a >= 1;
}

static bool opaqueAtOwnSize(PendingDraw& d) {
    const PlacedPicture& p = d.at;
    return opaque(d) && p.sx == 1 && p.sy == 1 && p.angle == 0 &&
           p.x - p.cx == std::floor(p.x - p.cx) && p.y - p.cy == std::floor(p.y - p.cy) &&
           identityTransform();
}

static bool opaqueOnWholePixels(PendingDraw& d) {
    return opaque(d) && landsOnWholePixels(d.at, &d.lands);
}

static bool opaqueUnderScale(PendingDraw& d) {
    float kx, ky, dx, dy;
    return opaque(d) && d.at.sx > 0 && d.at.sy > 0 && d.at.angle == 0 &&
           scaledTransform(&kx, &ky, &dx, &dy);
}

static bool partOnly(PendingDraw& d) { return d.rw < d.pw || d.rh < d.ph; }

static bool anyDraw(PendingDraw&) { return true; }

// Which way a draw goes: the first row that takes it.
struct PathRule {
    DrawPath path;
    bool (*takes)(PendingDraw&);
};
static const PathRule PATH_RULES[] = {
    // A tint of alpha 0 or a place wholly outside the clipping rectangle changes no pixel.
    {DrawPath::Skipped, cannotShow},
    // At its own size, upright and on whole pixels, every pixel centre falls on a
    // texel centre and every texel is opaque: the unfiltered copy, unblended, gives
    // the same pixels, and the software renderer neither filters nor reads below.
    // (Stretched, the unblended path can differ by a level here and there.)
    {DrawPath::OpaqueAsItIs, opaqueAtOwnSize},
    // Stretched over whole pixels (the background on a display of another size,
    // or into the smaller field), it is drawn once at that size, filtered as the
    // stretch would filter it, and that copy is then copied as it is: the same
    // pixels for a fraction of the work.
    {DrawPath::OpaqueResized, opaqueOnWholePixels},
    // Scaled into the smaller field otherwise, it needs its filtering (else it
    // turns blocky) but still no blending: nothing below it shows.
    {DrawPath::OpaqueScaled, opaqueUnderScale},
    // A border that cannot show is left out.
    {DrawPath::Part, partOnly},
    {DrawPath::Whole, anyDraw},
};

static DrawPath drawPathFor(PendingDraw& d) {
    for (const PathRule& rule : PATH_RULES)
        if (rule.takes(d)) return rule.path;
    return DrawPath::Whole;
}

static void drawBy(DrawPath path, const PendingDraw& d) {
    const PlacedPicture& p = d.at;
    switch (path) {
    case DrawPath::Skipped:
        return;
    case DrawPath::OpaqueAsItIs:
        drawUnblended(p.picture->unfiltered, d.colour, p.cx, p.cy, p.x, p.y, 1, 1, p.flags);
        return;
    case DrawPath::OpaqueResized:
        drawResized(p.picture, p.bmp, d.colour, d.lands);
        return;
    case DrawPath::OpaqueScaled:
        drawUnblended(p.bmp, d.colour, p.cx, p.cy, p.x, p.y, p.sx, p.sy, p.flags);
        return;
    case DrawPath::Part:
        al_draw_tinted_scaled_rotated_bitmap_region(p.bmp, d.rx, d.ry, d.rw, d.rh, d.colour,
                                                    p.cx - d.rx, p.cy - d.ry, p.x, p.y, p.sx,
                                                    p.sy, p.angle, p.flags);
        return;
    case DrawPath::Whole:
        al_draw_tinted_scaled_rotated_bitmap(p.bmp, d.colour, p.cx, p.cy, p.x, p.y, p.sx, p.sy,
                                             p.angle, p.flags);
        return;
    }
}

// Every picture of the game reaches the screen through here.
static void emit(const PlacedPicture& p) {
    ++drawCallCount;
    PendingDraw d{};
    d.at = p;
    d.colour = premultiplied(blendColour);
    d.pw = (float)al_get_bitmap_width(p.bmp);
    d.ph = (float)al_get_bitmap_height(p.bmp);
    d.shortcuts = drawShortcuts();
    d.rw = d.pw, d.rh = d.ph;
    // Only the part of the picture that can show is drawn (not for mirrored draws).
    if (d.shortcuts.trimPictures && p.flags == 0 && p.picture->shownFound) {
        const TexelRect part = p.picture->shownFrom[trimLevelFor(d.colour.a)];
        d.rx = (float)part.x, d.ry = (float)part.y, d.rw = (float)part.w, d.rh = (float)part.h;
    }
    const DrawPath path = drawPathFor(d);
    if (drawRecorder)
        drawRecorder->push_back({p.bmp, p.cx, p.cy, p.x, p.y, p.sx, p.sy, p.angle, blendColour,
                                 path != DrawPath::Skipped, d.rx, d.ry, d.rw, d.rh, path});
    if (path == DrawPath::Skipped) ++drawSkippedCount;
    drawBy(path, d);
}

static bool place(const DrawnPicture& drawn, PlacedPicture* placed) {
    ALLEGRO_BITMAP* bmp = readyBitmap(drawn.picture);
    if (!bmp) return false;
    const float pw = (float)al_get_bitmap_width(bmp);
    const float ph = (float)al_get_bitmap_height(bmp);
    const float cx = drawn.pivoted ? drawn.pivotX : pw * 0.5f;
    const float cy = drawn.pivoted ? drawn.pivotY : ph * 0.5f;
    *placed = {drawn.picture, bmp, cx, cy, drawn.x, drawn.y, drawn.w / pw, drawn.h / ph,
               drawn.angle, drawn.flags};
    return true;
}

void drawPicture(const DrawnPicture& drawn) {
    PlacedPicture p;
    if (place(drawn, &p)) emit(p);
}

// The picture, and behind it copies back along its movement, fainter. Off is
// no trail however far it moved.
static void emitMotionTrail(const PlacedPicture& p, const PictureMotion& motion) {
    const float len = std::sqrt(motion.dx * motion.dx + motion.dy * motion.dy);
    float n = motionBlur >= MOTION_BLUR_OFF
                  ? 0
                  : std::trunc(std::trunc(toDisplayX(len)) - toDisplayX(motionBlur));
    if (n > motion.limits.alongMotion) n = motion.limits.alongMotion;
    if (n < 1) {
        emit(p);
        return;
    }
    const float ux = motion.dx / len;
    const float uy = motion.dy / len;
    setBlendAlpha(8.0f / n);
    emit(p);
    setBlendAlpha(2.0f / n);
    PlacedPicture copy = p;
    for (int i = (int)n; i >= 1; --i) {
        copy.x = p.x - i * ux;
        copy.y = p.y - i * uy;
        emit(copy);
    }
}

// Faint white copies turned back through the last turn. The threshold is in
// half-degrees here, without the display conversion.
static void emitTurnTrail(const PlacedPicture& p, const PictureMotion& motion) {
    double k = motionBlur >= MOTION_BLUR_OFF
                   ? 0
                   : std::trunc(std::trunc(2.0f * radToDeg(motion.dAngle)) - motionBlur);
    if (k > motion.limits.forTurn) k = motion.limits.forTurn;
    if (k < 1) return;
    const int copies = (int)k;
    setBlendWhiteAlpha(2.0f / copies);
    PlacedPicture copy = p;
    for (int i = copies; i >= 1; --i) {
        copy.angle = p.angle - 2.0f * i * motion.dAngle / copies;
        emit(copy);
    }
}

void drawPictureTrailed(const DrawnPicture& drawn, const PictureMotion& motion) {
    PlacedPicture p;
    if (place(drawn, &p)) {
        emitMotionTrail(p, motion);
        emitTurnTrail(p, motion);
    }
    resetBlend();
}

void drawBitmap(GBitmap* bitmap, float x, float y, float w, float h, float angle, int flags) {
    drawPicture({bitmap, x, y, w, h, angle, flags, false, 0, 0});
}

void drawBitmapPivot(GBitmap* bitmap, float x, float y, float w, float h, float pivotX,
                     float pivotY, float angle, int flags) {
    drawPicture({bitmap, x, y, w, h, angle, flags, true, pivotX, pivotY});
}

void drawBitmapBlurred(GBitmap* bitmap, int x, int y, int w, int h, float angle, int flags,
                       float dx, float dy, float dAngle) {
    drawPictureTrailed({bitmap, (float)x, (float)y, (float)w, (float)h, angle, flags, false, 0, 0},
                       {dx, dy, dAngle, CENTRED_TRAILS});
}

void drawBitmapPivotBlurred(GBitmap* bitmap, int x, int y, int w, int h, float pivotX, float pivotY,
                            float angle, int flags, float dx, float dy, float dAngle) {
    drawPictureTrailed(
        {bitmap, (float)x, (float)y, (float)w, (float)h, angle, flags, true, pivotX, pivotY},
        {dx, dy, dAngle, PIVOTED_TRAILS});
}
