/*
 * Approximates distances without a square root call, converts and wraps angles, and clamps values.
 */
#include "core/mathutil.h"

#include <cstdint>
#include <cstring>

// Halves the exponent: exact for powers of 4, up to about 6 % high in between.
float fastSqrt(float x) {
    int32_t i;
    std::memcpy(&i, &x, sizeof i);
    // For 4.0 the bits 0x40800000 become 0x40000000, which is 2.0; 0 gives a tiny positive number.
    i = ((i - 0x800000) >> 1) + 0x20000000;
    float r;
    std::memcpy(&r, &i, sizeof r);
    return r;
}

float distance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float sum = dx * dx + dy * dy;
    return fastSqrt(sum);
}

float degToRad(float d) { return d * 0.017453292f; }
float radToDeg(float r) { return r / 0.017453292f; }

// The sign is kept: 7 becomes about 0.72 and -7 about -0.72.
float wrapAngle(float a) {
    while (a < -TWO_PI_F) a = a + TWO_PI_F;
    while (a > TWO_PI_F) a = a - TWO_PI_F;
    return a;
}

float clampValue(float v, float low, float high) {
    const float m = low > v ? low : v;
    return m > high ? high : m;
}
