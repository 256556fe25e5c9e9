// Bitmap drawing with tints, pivots and trails, and the kept blend colour.
#pragma once

#include <allegro5/allegro.h>

#include <vector>

class GBitmap;

// Opaque white: a sprite's tint that leaves its picture as drawn, and the HUD's text colour.
const ALLEGRO_COLOR SOLID_WHITE{1, 1, 1, 1};

// Allegro 5.2 has no blender colour: we keep it here and pass it to the tinted calls.
ALLEGRO_COLOR currentBlendColour();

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

// Every bitmap draw of the helpers above is counted, and recorded when a
// recorder is set (tests check trails and order with it): the picture, the
// point of it placed at (x, y), the scales, the angle and the kept blend colour.
// `issued` tells whether the call reached Allegro (see drawSkipsInvisible), and
// (rx, ry, rw, rh) the picture's part it was handed (see drawTrimsPictures).
struct DrawRecord {
    ALLEGRO_BITMAP* bitmap;
    float cx, cy, x, y, sx, sy, angle;
    ALLEGRO_COLOR colour;
    bool issued;
    float rx, ry, rw, rh;
};
extern long drawCallCount;
extern std::vector<DrawRecord>* drawRecorder;

// A draw that cannot change a pixel is not handed to Allegro: a tint of alpha 0
// (premultiplied, it adds nothing under our blender) or a picture wholly outside
// the target's clipping rectangle; the background goes unblended and unfiltered.
// Pixels stay the same; tests turn it off to prove it.
extern bool drawSkipsInvisible;
// Only the part of a picture inside its border of fully transparent texels is
// drawn. The look is the same, but not every pixel: the renderer snaps the
// smaller quad's corners differently, so a pixel here and there along a sharp
// edge comes out a little different (a few in a million in a heavy fight).
// A faded draw leaves out more: under a tint of alpha a, a texel of alpha A
// adds at most A * a / 255 to any channel, which rounds to nothing in an 8-bit
// target while A * a < 0.5; so the part kept is that of the highest of
// TRIM_LEVELS below which every texel stays under 0.45 (see trimLevelFor).
extern bool drawTrimsPictures;
extern long drawSkippedCount;

// The index in TRIM_LEVELS of the part to draw under a premultiplied tint of
// this alpha: the highest level L with (L - 1) * alpha < 0.45, 0 from alpha 0.45 on.
int trimLevelFor(float alpha);

// Whether a picture drawn with its centre point (cx, cy) at (x, y), scaled and
// turned, can touch the clipping rectangle (left, top, right, bottom) at all.
bool drawCanReach(float pictureWidth, float pictureHeight, float cx, float cy, float x, float y,
                  float sx, float sy, float left, float top, float right, float bottom);
