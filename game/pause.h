// The pause: P stops the world and starts it again; losing the keyboard focus
// stops it too, until P is pressed.
#pragma once

class GFont;

const char* const PAUSED_TITLE = "Paused";
const char* const PAUSED_HINT = "Press P to resume, Escape to quit";

extern bool gamePaused;

// Once a tick, before the update: P toggles the pause (after Game Over a pad's
// Start, which also holds Enter, starts a new round instead), focus loss pauses.
// True when the world may move this tick; not in the tick that resumes.
bool stepPause();

// Paused: effects stop and the music plays on quieter. Resumed: the next step
// is a normal one, however long the pause was.
void setGamePaused(bool paused);

// The scene under a dim veil with the title and the keys.
void drawPauseVeil(GFont* font, int W, int H);
