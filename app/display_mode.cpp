#include "app/display_mode.h"

#include "app/app.h"
#include "app/input.h"
#include "app/log.h"

#include <string>

void (*onViewRebuilt)() = nullptr;

static bool canSwitch = true;
static bool aspectFollows = true;

void initDisplayMode(bool windowed, bool aspectFollowsDisplay) {
    canSwitch = windowed;
    aspectFollows = aspectFollowsDisplay;
}

bool displaySwitchRequested() {
    if (inputPressed[ALLEGRO_KEY_F11]) return true;
    return inputDown[ALLEGRO_KEY_ALT] &&
           (inputPressed[ALLEGRO_KEY_ENTER] || inputPressed[ALLEGRO_KEY_PAD_ENTER]);
}

void updateDisplayModeKeys() {
    if (display && displaySwitchRequested()) toggleFullScreenWindow(display);
}

void toggleFullScreenWindow(ALLEGRO_DISPLAY* d) {
    if (!canSwitch) return;
    const bool full = (al_get_display_flags(d) & ALLEGRO_FULLSCREEN_WINDOW) != 0;
    // The size changes later, when the window manager has done it: see handleDisplayResize.
    if (al_set_display_flag(d, ALLEGRO_FULLSCREEN_WINDOW, !full))
        logLine(full ? "Leaving full screen" : "Entering full screen");
    else
        logLine("The display could not switch to or from full screen");
}

void handleDisplayResize(ALLEGRO_DISPLAY* d) {
    al_acknowledge_resize(d);
    const int w = al_get_display_width(d);
    const int h = al_get_display_height(d);
    logLine("Display resized to " + std::to_string(w) + " x " + std::to_string(h));
    rebuildView(w, h);
}

void rebuildView(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (aspectFollows) aspectRatio = (float)width / (float)height;
    if (onViewRebuilt) onViewRebuilt();
}
