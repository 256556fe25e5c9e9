// Bitmap drawing with tints, pivots and trails, and the kept blend colour.
#pragma once

#include <allegro5/allegro.h>

#include <vector>

class GBitmap;

// Opaque white: a sprite's tint that leaves its picture as drawn, and the HUD's text colour.
const ALLEGRO_COLOR SOLID_WHITE{1, 1, 1, 1};

// Allegro 5.2 has no blender colour: we keep it here and pass it to the tinted calls.
ALLEGRO_COLOR currentBlendColour();

// A picture to draw: its point (pivotX, pivotY), or its centre when not
// pivoted, placed at (x, y), stretched to w x h and turned by angle.
struct DrawnPicture {
    GBitmap* picture;
    float x, y, w, h;
    float angle;
    int flags;
    bool pivoted;
    float pivotX, pivotY;
};

// The most trail copies along the movement and for the turn (in half-degrees).
struct TrailLimits {
    float alongMotion, forTurn;
};
const TrailLimits CENTRED_TRAILS{30, 20};
// One full turn in half-degrees: a wild angle jump cannot freeze the frame.
const TrailLimits PIVOTED_TRAILS{50, 720};

// How far the picture moved and turned since the last frame: its motion trail.
struct PictureMotion {
    float dx, dy, dAngle;
    TrailLimits limits;
};

void drawPicture(const DrawnPicture& drawn);
// The picture with its trail; the blend colour is reset afterwards.
void drawPictureTrailed(const DrawnPicture& drawn, const PictureMotion& motion);

// Short forms of the two above; the trailed ones take whole pixels.
void drawBitmap(GBitmap* bitmap, float x, float y, float w, float h, float angle, int flags);
void drawBitmapPivot(GBitmap* bitmap, float x, float y, float w, float h, float pivotX,
                     float pivotY, float angle, int flags);
void drawBitmapBlurred(GBitmap* bitmap, int x, int y, int w, int h, float angle, int flags,
                       float dx, float dy, float dAngle);
void drawBitmapPivotBlurred(GBitmap* bitmap, int x, int y, int w, int h, float pivotX,
                            float pivotY, float angle, int flags, float dx, float dy,
                            float dAngle);

void setBlendTint(ALLEGRO_COLOR colour);
void resetBlend();
void setBlendWhiteAlpha(float alpha);
void setBlendAlpha(float alpha);

// t = 0 gives b, t = 1 gives a (linear in every channel, t clamped to [0, 1]).
ALLEGRO_COLOR mixColours(ALLEGRO_COLOR a, ALLEGRO_COLOR b, float t);

void targetBackbuffer();
void setTarget(ALLEGRO_BITMAP* bitmap);

// The colour handed to Allegro's tinted calls: channels clamped to [0, 1] and
// multiplied by alpha, as premultiplied pictures and the default blender expect.
ALLEGRO_COLOR premultiplied(ALLEGRO_COLOR c);

// How a draw reaches the target; drawPathFor (draw.cpp) says which and why.
enum class DrawPath {
    Skipped,          // cannot change a pixel
    OpaqueAsItIs,     // opaque, at its own size on whole pixels: unfiltered, unblended
    OpaqueResized,    // opaque, over whole pixels: a copy at that size, blitted if it can
    OpaqueScaled,     // opaque under the smaller field's scale: filtered, unblended
    Part,             // the part of the picture that can show
    Whole,            // the whole picture, blended and filtered
};

// Every bitmap draw of the helpers above is counted, and recorded when a
// recorder is set (tests check trails and order with it): the picture, the
// point of it placed at (x, y), the scales, the angle and the kept blend colour.
// `issued` tells whether the call reached Allegro (see DrawShortcuts), `path`
// how, and (rx, ry, rw, rh) the picture's part it was handed.
struct DrawRecord {
    ALLEGRO_BITMAP* bitmap;
    float cx, cy, x, y, sx, sy, angle;
    ALLEGRO_COLOR colour;
    bool issued;
    float rx, ry, rw, rh;
    DrawPath path;
};
extern long drawCallCount;
extern std::vector<DrawRecord>* drawRecorder;
extern long drawSkippedCount;

// The index in TRIM_LEVELS of the part to draw under a premultiplied tint of
// this alpha: the highest level L with (L - 1) * alpha < 0.45, 0 from alpha 0.45 on.
int trimLevelFor(float alpha);

// Whether a picture drawn with its centre point (cx, cy) at (x, y), scaled and
// turned, can touch the clipping rectangle (left, top, right, bottom) at all.
bool drawCanReach(float pictureWidth, float pictureHeight, float cx, float cy, float x, float y,
                  float sx, float sy, float left, float top, float right, float bottom);
