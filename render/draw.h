// Bitmap drawing with tints, pivots and trails, and the kept blend colour.
#pragma once

#include <allegro5/allegro.h>

class GBitmap;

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
