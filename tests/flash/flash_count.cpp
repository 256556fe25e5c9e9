/*
 * Follows luminance and saturated red through the same steps: a sampled pixel's track yields
 * transitions, these are tallied per region in rings of 60 frame slots, and a region whose tally
 * reaches a quarter of its area makes a transition itself. startFlashCount sizes the tracks and
 * regions, so it comes first; countFlashes then takes the frames in order, the frame number
 * picking the ring slot. Within a frame the slot is emptied, then the pixels are stepped, then the
 * regions are judged.
 */
#include "flash_count.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const int SECOND = FLASH_FRAMES_PER_SECOND;

// The sRGB curve undone once for each byte value, so a pixel costs three lookups instead of three
// calls of pow.
struct LinearTable {
    float v[256];
    LinearTable() {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            v[i] = (float)(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
    }
};

const LinearTable& linear() {
    static const LinearTable table;
    return table;
}

// Regions one size at half steps, and one more against the far edge if the steps
// leave it out.
std::vector<int> regionStarts(int length, int size) {
    std::vector<int> starts;
    // At least 1: a size of 1 would otherwise step by 0 and never end.
    const int step = std::max(1, size / 2);
    for (int at = 0; at + size <= length; at += step) starts.push_back(at);
    // Length 1024 and size 341 step by 170 up to 680, which ends at 1021, so one more region
    // starts at 683.
    if (starts.empty() || starts.back() + size < length) starts.push_back(std::max(0, length - size));
    return starts;
}

FlashMeasure startMeasure(float change, float darkerBelow, bool strictlyMore, int width,
                          int height) {
    FlashMeasure m;
    m.change = change;
    m.darkerBelow = darkerBelow;
    m.strictlyMore = strictlyMore;
    m.pixels.resize((size_t)width * height);
    const int w = std::max(1, width * 341 / 1024), h = std::max(1, height * 256 / 768);
    for (int y0 : regionStarts(height, h))
        for (int x0 : regionStarts(width, w)) {
            FlashRegion r;
            r.x0 = x0, r.y0 = y0, r.x1 = std::min(width, x0 + w), r.y1 = std::min(height, y0 + h);
            r.rises.assign(SECOND, 0);
            r.falls.assign(SECOND, 0);
            m.regions.push_back(r);
        }
    return m;
}

bool farEnough(const FlashMeasure& m, float moved) {
    return m.strictlyMore ? moved > m.change : moved >= m.change;
}

// +1 or -1 when the pixel's measure v makes a transition this frame, else 0.
int8_t stepPixel(const FlashMeasure& m, PixelTrack& p, float v) {
    // Directions alternate, and going on the same way only moves the extreme. From 0.2 to 0.35 is
    // a rise; climbing on to 0.5 adds none, and the fall is then measured from 0.5, not from 0.35.
    p.low = std::min(p.low, v);
    p.high = std::max(p.high, v);
    int8_t way = 0;
    if (p.way <= 0 && farEnough(m, v - p.low) && p.low < m.darkerBelow) way = 1;
    else if (p.way >= 0 && farEnough(m, p.high - v) && v < m.darkerBelow) way = -1;
    return way;
}

bool inside(const FlashRegion& r, int x, int y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

// The pixel's transition goes to every region holding it, in place of its last one.
void noteTransition(FlashMeasure& m, PixelTrack& p, int8_t way, int x, int y, int frame) {
    for (FlashRegion& r : m.regions) {
        if (!inside(r, x, y)) continue;
        // Taken back only if the ring still holds it: the region's own transition cleared whatever
        // came up to that frame, and after 60 frames the slot has been emptied for reuse.
        // Otherwise the tally would go below zero.
        if (p.way != 0 && p.lastFrame > r.lastFrame && frame - p.lastFrame < SECOND)
            --(p.way > 0 ? r.rises : r.falls)[p.lastFrame % SECOND];
        ++(way > 0 ? r.rises : r.falls)[frame % SECOND];
    }
    p.way = way;
    p.lastFrame = frame;
}

void judgeRegions(FlashMeasure& m, int frame) {
    for (FlashRegion& r : m.regions) {
        long risen = 0, fallen = 0;
        for (int i = 0; i < SECOND; ++i) risen += r.rises[i], fallen += r.falls[i];
        const long area = (long)(r.x1 - r.x0) * (r.y1 - r.y0);
        int8_t way = 0;
        if (r.way <= 0 && risen * 4 >= area) way = 1;
        // Only a region without a transition yet can pass both tests; the larger tally then wins,
        // and a tie stays a rise.
        if (r.way >= 0 && fallen * 4 >= area && (way == 0 || fallen > risen)) way = -1;
        if (way == 0) continue;
        r.way = way;
        r.lastFrame = frame;
        std::fill(r.rises.begin(), r.rises.end(), 0);
        std::fill(r.falls.begin(), r.falls.end(), 0);
        r.transitions.push_back(frame);
        const long inSecond = std::count_if(r.transitions.begin(), r.transitions.end(),
                                            [&](int t) { return frame - t < SECOND; });
        // Opposing transitions pair up, so 7 within the second are 3 flashes.
        const int flashes = (int)(inSecond / 2);
        if (flashes > m.mostFlashes) {
            m.mostFlashes = flashes;
            m.mostFlashesFrame = frame;
        }
    }
}

void forgetOldestFrame(FlashMeasure& m, int frame) {
    // Frame 75 reuses slot 15, which still holds the pixels of frame 15.
    for (FlashRegion& r : m.regions) r.rises[frame % SECOND] = r.falls[frame % SECOND] = 0;
}

void stepMeasure(FlashMeasure& m, int x, int y, size_t i, float v, int frame) {
    PixelTrack& p = m.pixels[i];
    // The first frame only sets the starting point; measured from the default 0, a bright picture
    // would count as a rise.
    if (frame == 0) {
        p.low = p.high = v;
        return;
    }
    const int8_t way = stepPixel(m, p, v);
    if (way == 0) return;
    noteTransition(m, p, way, x, y, frame);
    p.low = p.high = v;
}

// The change at least a quarter of the pixels made, from a histogram in thousandths.
float quarterChange(const std::vector<long>& histogram, long pixels) {
    long atLeast = 0;
    // Summed from the largest change down: of 1000 pixels, 100 in bin 500 are too few, but 200
    // more in bin 300 make the quarter, giving 0.3.
    for (int b = (int)histogram.size() - 1; b > 0; --b) {
        atLeast += histogram[b];
        if (atLeast * 4 >= pixels) return b / 1000.0f;
    }
    return 0;
}

}  // namespace

float relativeLuminance(unsigned char r, unsigned char g, unsigned char b) {
    const LinearTable& l = linear();
    return 0.2126f * l.v[r] + 0.7152f * l.v[g] + 0.0722f * l.v[b];
}

float saturatedRed(unsigned char r, unsigned char g, unsigned char b) {
    const LinearTable& l = linear();
    const float R = l.v[r], G = l.v[g], B = l.v[b];
    if (R <= 0 || R < RED_SATURATION * (R + G + B)) return 0;
    return std::max(0.0f, (R - G - B) * 320);
}

FlashCount startFlashCount(int frameWidth, int frameHeight, int every) {
    FlashCount c;
    c.frameWidth = frameWidth;
    c.every = every;
    // Rounded up: a width of 10 with every at 4 counts x = 0, 4 and 8.
    const int width = (frameWidth + every - 1) / every, height = (frameHeight + every - 1) / every;
    c.width = width;
    c.height = height;
    c.luminance = startMeasure(FLASH_LUMINANCE_CHANGE, FLASH_DARKER_BELOW, false, width, height);
    // Infinity lets red pass the darker-state test at any value.
    c.red = startMeasure(RED_FLASH_CHANGE, std::numeric_limits<float>::infinity(), true, width,
                         height);
    c.lastLuminance.resize((size_t)width * height);
    return c;
}

void countFlashes(FlashCount& c, const unsigned char* rgba) {
    const int frame = c.frames++;
    forgetOldestFrame(c.luminance, frame);
    forgetOldestFrame(c.red, frame);
    std::vector<long> rises(1001, 0), falls(1001, 0);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t i = (size_t)y * c.width + x;
            const unsigned char* px = rgba + ((size_t)y * c.every * c.frameWidth + (size_t)x * c.every) * 4;
            const float l = relativeLuminance(px[0], px[1], px[2]);
            const float red = saturatedRed(px[0], px[1], px[2]);
            // A pixel as it was decides nothing new: its track holds that value already.
            if (frame > 0 && l == c.lastLuminance[i]) {
                // Different colours can share a luminance, so red is still stepped unless its
                // track has both ends at this value.
                if (red != c.red.pixels[i].low || red != c.red.pixels[i].high)
                    stepMeasure(c.red, x, y, i, red, frame);
                continue;
            }
            if (frame > 0) {
                const float d = l - c.lastLuminance[i];
                const int bin = std::min(1000, (int)std::lround(std::fabs(d) * 1000));
                ++(d > 0 ? rises : falls)[bin];
            }
            c.lastLuminance[i] = l;
            stepMeasure(c.luminance, x, y, i, l, frame);
            stepMeasure(c.red, x, y, i, red, frame);
        }
    judgeRegions(c.luminance, frame);
    judgeRegions(c.red, frame);
    const long pixels = (long)c.width * c.height;
    const float rise = quarterChange(rises, pixels);
    // Strictly more, so among equal rises the earliest frame is kept.
    if (rise > c.biggestRise) {
        c.biggestRise = rise;
        c.biggestRiseFrame = frame;
    }
    c.biggestFall = std::max(c.biggestFall, quarterChange(falls, pixels));
}
