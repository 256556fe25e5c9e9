// Distance and angle helpers; the virtual screen's height (render/screen.h has the rest).
#pragma once

const float VIRTUAL_HEIGHT = 768.0f;
const float TWO_PI_F = 6.2831855f;

float fastSqrt(float x);
float distance(float x1, float y1, float x2, float y2);
float degToRad(float d);
float radToDeg(float r);
float wrapAngle(float a);
float clampValue(float v, float low, float high);
