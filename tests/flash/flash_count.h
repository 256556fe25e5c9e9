// Flashes counted in frames the way WCAG 2.3.1 counts them, for the drawing tests:
// frames arrive one by one as if shown at 60 Hz, RGBA bytes row after row.
//
// A pixel makes a transition when its relative luminance has moved by 0.1 or more
// from its last turning point, the darker state below 0.8. An area of the screen the
// size of a 341 x 256 region at 1024 x 768 (a grid of them at half steps, scaled to
// the frame) makes one when a quarter of its pixels made one in the same direction
// within the last second. Two opposing transitions are a flash. Saturated red is
// counted apart: its measure is (R - G - B) * 320 on linear values, moved by more
// than 20.
#pragma once

#include <cstdint>
#include <vector>

const int FLASH_FRAMES_PER_SECOND = 60;
// More flashes than this in any second of any region fail.
const int FLASH_LIMIT_PER_SECOND = 3;
const float FLASH_LUMINANCE_CHANGE = 0.1f;
const float FLASH_DARKER_BELOW = 0.8f;
const float RED_FLASH_CHANGE = 20;
const float RED_SATURATION = 0.8f;

// One measure followed per pixel: where it turned last and which way it went since.
struct PixelTrack {
    float low = 0, high = 0;  // since its last transition: the least and most seen
    int8_t way = 0;           // +1 its last transition rose, -1 fell, 0 none yet
    int32_t lastFrame = -1;   // the frame of that transition
};

struct FlashRegion {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels x0 <= x < x1, y0 <= y < y1
    int8_t way = 0;                      // +1 its last transition rose, -1 fell
    int32_t lastFrame = -1;
    // Pixels whose latest transition, rising or falling, came in each of the last
    // 60 frames (after the region's own last transition).
    std::vector<int32_t> rises, falls;
    std::vector<int32_t> transitions;  // frames the region made one
};

// One kind of flash: luminance, or saturated red.
struct FlashMeasure {
    float change = 0;       // a transition moves at least this far (red: more than)
    float darkerBelow = 0;  // and its darker state is below this
    bool strictlyMore = false;
    std::vector<PixelTrack> pixels;
    std::vector<FlashRegion> regions;
    int mostFlashes = 0;  // in any second of any region
    int mostFlashesFrame = -1;
};

struct FlashCount {
    int frameWidth = 0;
    int every = 1;              // the pixels counted: one in every this many, both ways
    int width = 0, height = 0;  // the pixels counted, each way
    int frames = 0;
    FlashMeasure luminance, red;
    std::vector<float> lastLuminance;
    // The largest rise (fall) in luminance from one frame to the next that at least a
    // quarter of the screen's pixels made, and the frame it came in.
    float biggestRise = 0, biggestFall = 0;
    int biggestRiseFrame = -1;
};

// Every pixel of the frames counted, or one in every `every` each way: the regions
// then hold as many times fewer, and a quarter of them is still a quarter.
FlashCount startFlashCount(int frameWidth, int frameHeight, int every = 1);
// The next frame: frameWidth * frameHeight pixels, 4 bytes each (R, G, B, A), no gap
// between rows.
void countFlashes(FlashCount& count, const unsigned char* rgba);

float relativeLuminance(unsigned char r, unsigned char g, unsigned char b);
// (R - G - B) * 320 on linear values where red makes at least 0.8 of R + G + B; else 0.
float saturatedRed(unsigned char r, unsigned char g, unsigned char b);
