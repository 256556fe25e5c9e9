// Window or full-screen window, switched at any time with F11 or Alt+Enter; a
// window resized by the player or by the switch rebuilds the view for its size.
#pragma once

#include <allegro5/allegro.h>

// Called once the display exists. With AspectRatio -1 the aspect ratio follows
// the display's size; a ratio the player set stays.
void initDisplayMode(bool aspectFollowsDisplay);

// Once a tick after the update: switches when the command asks (F11 or
// Alt+Enter), and rebuilds the view if the display's size changed without a resize event.
void updateDisplayMode(bool switchAsked);

// Between the window and a full-screen window of the desktop's size.
void toggleFullScreenWindow(ALLEGRO_DISPLAY* d);

// The library reported a new size: acknowledge it and rebuild the view.
void handleDisplayResize(ALLEGRO_DISPLAY* d);

// The view for a display of width x height: the aspect ratio (when it follows
// the display), then onViewRebuilt for what the game placed from the old size.
void rebuildView(int width, int height);
extern void (*onViewRebuilt)();
