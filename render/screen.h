// The display the game draws on and the virtual screen laid over it: 768 units
// high (VIRTUAL_HEIGHT) and 768 x aspectRatio wide, y downward.
#pragma once

#include <allegro5/allegro.h>

// Null until start-up (or a tool) creates it; everything below then falls back
// to headlessWidth x headlessHeight, so logic runs without a window.
extern ALLEGRO_DISPLAY* display;
extern float aspectRatio;
// Threshold of the motion trails (Display/MotionBlur).
extern float motionBlur;

extern int headlessWidth;
extern int headlessHeight;
int displayWidthPx();
int displayHeightPx();

float toDisplayX(float x);
float toDisplayY(float y);
float toVirtualX(float px);
float toVirtualY(float py);

// VIRTUAL_HEIGHT x aspectRatio.
float virtualWidth();
