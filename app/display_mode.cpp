#include "app/display_mode.h"

#include "core/log.h"
#include "records/replay_watch.h"
#include "render/field_view.h"
#include "render/screen.h"

#include <string>

void (*onViewRebuilt)() = nullptr;

static bool aspectFollows = true;
// The size the view was last built for.
static int viewWidth = 0, viewHeight = 0;

void initDisplayMode(bool aspectFollowsDisplay) {
    aspectFollows = aspectFollowsDisplay;
    if (display) {
        viewWidth = al_get_display_width(display);
        viewHeight = al_get_display_height(display);
    }
}

// Leaving a full-screen window, the library may set the old size itself and send
// no resize event; the size is therefore also compared once a tick.
static void followDisplaySize(ALLEGRO_DISPLAY* d) {
    const int w = al_get_display_width(d);
    const int h = al_get_display_height(d);
    if (w == viewWidth && h == viewHeight) return;
    viewWidth = w;
    viewHeight = h;
    logLine("Display resized to " + std::to_string(w) + " x " + std::to_string(h));
    resetFieldScale();  // another size, other costs
    rebuildView(w, h);
}

void updateDisplayMode(bool switchAsked) {
    if (!display) return;
    if (switchAsked) toggleFullScreenWindow(display);
    followDisplaySize(display);
}

void toggleFullScreenWindow(ALLEGRO_DISPLAY* d) {
    const bool full = (al_get_display_flags(d) & ALLEGRO_FULLSCREEN_WINDOW) != 0;
    // The size changes later, when the window manager has done it: see handleDisplayResize.
    if (al_set_display_flag(d, ALLEGRO_FULLSCREEN_WINDOW, !full))
        logLine(full ? "Leaving full screen" : "Entering full screen");
    else
        logLine("The display could not switch to or from full screen");
}

void handleDisplayResize(ALLEGRO_DISPLAY* d) {
    al_acknowledge_resize(d);
    followDisplaySize(d);
}

void rebuildView(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (aspectFollows) {
        aspectRatio = aspectOfSize(width, height);
        keepAspectAfterWatching(aspectRatio);
    }
    if (onViewRebuilt) onViewRebuilt();
}
