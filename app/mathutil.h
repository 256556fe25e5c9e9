// Random, distance and angle helpers, and the virtual screen.
#pragma once

const float VIRTUAL_HEIGHT = 768.0f;
const float TWO_PI_F = 6.2831855f;

int randomInt(int n);
float fastSqrt(float x);
float distance(float x1, float y1, float x2, float y2);
float degToRad(float d);
float radToDeg(float r);
float wrapAngle(float a);
float clampValue(float v, float low, float high);

// Display size used by the conversions: the display's when it exists,
// otherwise headlessWidth x headlessHeight (for logic run without a window).
extern int headlessWidth;
extern int headlessHeight;
int displayWidthPx();
int displayHeightPx();

float toDisplayX(float x);
float toDisplayY(float y);
float toVirtualX(float px);
float toVirtualY(float py);

// 768 x aspectRatio.
float virtualWidth();
