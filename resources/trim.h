// What a picture can show, found once when it loads: the part of it at or above
// each of a few alpha levels (a faded draw cannot show its faintest texels, so it
// may leave them out) and whether it is opaque (drawn without blending).
//
// Who owns what: nothing here is kept. The functions fill what the caller hands
// them (a GBitmap's shownFrom and opaque, mostly) and read the picture they are
// given without keeping it.
#pragma once

#include <allegro5/allegro.h>

// A rectangle of a picture's texels.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Alpha levels (of 255) with the part of the picture at or above each found at load.
const int TRIM_LEVEL_COUNT = 15;
extern const int TRIM_LEVELS[TRIM_LEVEL_COUNT];

// For each of TRIM_LEVELS, the bounding rectangle of the texels of alpha >= the
// level, one texel wider each side (within the picture) as filtering reads it;
// empty where none is. alpha points at the first texel's alpha; texels are
// step bytes apart, rows pitch bytes.
void findShownParts(const unsigned char* alpha, int w, int h, long pitch, int step,
                    TexelRect parts[TRIM_LEVEL_COUNT]);

// Reads picture's texels: *opaque when every one is at alpha 1, and parts as
// findShownParts gives them. False, with nothing written, when the picture
// cannot be read.
bool findWhatShows(ALLEGRO_BITMAP* picture, bool* opaque, TexelRect parts[TRIM_LEVEL_COUNT]);
