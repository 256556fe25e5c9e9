// Notices the game's window being destroyed by another program. X then sends
// no close request and the library reports nothing, so the game would run on
// without a window.
#pragma once

#include <allegro5/allegro.h>

// Starts watching the display's window; does nothing where it cannot.
void watchWindow(ALLEGRO_DISPLAY* display);

// True once the watched window has been destroyed.
bool windowDestroyed();

// Notices the server sent that the watch has not taken yet (tests).
int windowWatchBacklog();
