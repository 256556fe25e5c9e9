// What the window shows of a round and the round never reads back: not stepped
// by stepWorld, not replayed, not in the checksum (the World is the round).
#pragma once

#include "screens/nuke_flash.h"

#include <allegro5/allegro.h>

class GSprite;

// One for the life of the window. The game layer clears it with the round it
// shows (clearRoundScreens, before clearRound); the screens fill it.
struct Screens {
    ALLEGRO_BITMAP* gameOverPanel = nullptr;
    GSprite* gameOverPanelSprite = nullptr;  // shows gameOverPanel through a GBitmap of its own
    GSprite* backgroundSprite = nullptr;
    GSprite* controlsSprite = nullptr;  // placed from the display size, like the background
    float saveFailedNotice = 0;         // ticks left to show that the F12 picture was not saved
    bool paused = false;
    ShownNukeFlash nukeFlash;  // as the last frame drew it
};

extern Screens screens;

// Between rounds and at exit: the Game Over panel, the GBitmap showing it and its
// sprite freed (no cache owns them), the scenery's sprites let go of (clearRound
// destroys them), the pause and the notice off.
void clearRoundScreens();

// The notice of a failed F12 picture counts down with the field's step.
void fadeSaveFailedNotice(double step);
