// The displays start-up asks the driver for, in order, until one is made.
#pragma once

#include <vector>

struct DisplayTry {
    int width;
    int height;
    bool windowed;
    int vsync;  // ALLEGRO_VSYNC's value: 1 on, 2 off, 0 the driver's choice
    bool vsyncRequired;
    bool anyDriver;  // the Driver setting let go too
    const char* warning;  // logged when this try is the one made ("" for none)
};

// As asked; then the same with V-sync only suggested, since a driver may refuse
// V-sync alone; then a 640 x 480 window. A size larger than the screen goes
// straight to the window.
std::vector<DisplayTry> displayTries(int width, int height, bool windowed, bool vsyncOn, bool fitsOnScreen);
