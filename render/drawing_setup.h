// Allegro, a plain window and pictures in memory for the programs that draw
// without the game's settings: the tests, the benchmark and the scene demo.
#pragma once

#include <allegro5/allegro.h>

// Allegro itself with the picture, font, TrueType and primitive add-ons; enough
// for work on memory bitmaps. Says on stderr what failed and returns false.
bool installDrawingAddons();

// A windowed OpenGL display of the given size without vsync, set up as the
// game's own (the global display, its aspect ratio, the bitmap flags). Call
// after installDrawingAddons; returns null with a line on stderr when no
// display can be made, e.g. outside tests/with-xvfb.sh.
ALLEGRO_DISPLAY* openPlainDisplay(int width, int height);

// A bitmap in memory whatever flags are in force, so it needs no display.
ALLEGRO_BITMAP* createMemoryBitmap(int width, int height);
