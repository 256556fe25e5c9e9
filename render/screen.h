// The display the game draws on and the virtual screen laid over it: 768 units
// high (VIRTUAL_HEIGHT) and 768 x aspectRatio wide, y downward.
#pragma once

#include <allegro5/allegro.h>

// Null until start-up (or a tool) creates it; everything below then falls back
// to headlessWidth x headlessHeight, so logic runs without a window.
extern ALLEGRO_DISPLAY* display;
extern float aspectRatio;
// The field is at most ten times as wide as it is high, and at least a tenth:
// a replay stores the aspect ratio of every tick and reads back this range only.
const float MIN_ASPECT_RATIO = 0.1f;
const float MAX_ASPECT_RATIO = 10.0f;
// The aspect ratio that follows a display of this size: its own, kept within the
// range (a window beyond it shows the field stretched, as a set AspectRatio does).
float aspectOfSize(int width, int height);
// Threshold of the motion trails (Display/MotionBlur); MOTION_BLUR_OFF: none.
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
