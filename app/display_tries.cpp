/*
 * Builds a list of three tries, or of one when the size does not fit on the screen; the small
 * window is added either way, so the list is never empty.
 */
#include "app/display_tries.h"

std::vector<DisplayTry> displayTries(int width, int height, bool windowed, bool vsyncOn, bool fitsOnScreen) {
    std::vector<DisplayTry> tries;
    const int vsync = vsyncOn ? 1 : 2;
    if (fitsOnScreen) {
        tries.push_back({width, height, windowed, vsync, true, false, ""});
        // The vsync value stays as above; only vsyncRequired drops to false.
        tries.push_back({width, height, windowed, vsync, false, false,
                         vsyncOn ? "V-sync was refused; the display is made with V-sync left to the driver."
                                 : "V-sync off was refused; the display is made with V-sync left to the driver."});
    }
    tries.push_back({640, 480, true, 0, false, true,
                     "Requested Display couldn't be created, defaulting to 640x480 in Windowed Mode."});
    return tries;
}
