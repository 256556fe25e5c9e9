/*
 * Holds the display and aspect ratio, and converts between pixels and virtual units from the size
 * current at each call.
 */
#include "render/screen.h"

#include "core/mathutil.h"

ALLEGRO_DISPLAY* display = nullptr;
float aspectRatio = 4.0f / 3.0f;
float motionBlur = 3.0f;

int headlessWidth = 1024;
int headlessHeight = 768;

int displayWidthPx() { return display ? al_get_display_width(display) : headlessWidth; }
int displayHeightPx() { return display ? al_get_display_height(display) : headlessHeight; }

// Width and height scale apart: at 1920 x 1080 with aspect 4/3, x 512 of 1024 lands on 960.
float toDisplayX(float x) { return x * displayWidthPx() / (aspectRatio * VIRTUAL_HEIGHT); }
float toDisplayY(float y) { return y * displayHeightPx() / VIRTUAL_HEIGHT; }
float toVirtualX(float px) { return px / (displayWidthPx() / (aspectRatio * VIRTUAL_HEIGHT)); }
float toVirtualY(float py) { return py / (displayHeightPx() / VIRTUAL_HEIGHT); }

float aspectOfSize(int width, int height) {
    const float ratio = (float)width / (float)height;
    // A 100 x 2000 window has 0.05 and gets 0.1.
    return ratio < MIN_ASPECT_RATIO ? MIN_ASPECT_RATIO : ratio > MAX_ASPECT_RATIO ? MAX_ASPECT_RATIO : ratio;
}

float virtualWidth() { return VIRTUAL_HEIGHT * aspectRatio; }
