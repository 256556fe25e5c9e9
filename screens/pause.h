// The pause: P stops the world and starts it again; losing the keyboard focus
// stops it too, until P is pressed.
#pragma once

#include "core/translate.h"
#include "input/command.h"
#include "screens/prompt.h"

#include <string>

class GFont;

const char* const PAUSED_TITLE = N_("Paused");
// "Press P to resume, Escape to quit", with the keys bound to Pause and Quit.
std::string pausedHint();
// The same for the device in hand.
Prompt pausedPrompt();

// The pause is the screens' `paused`. Once a tick, before the update: Pause toggles the pause (after Game Over an
// input bound to both Pause and PlayAgain, the pad's Start, starts a new round
// instead), focus loss pauses.
// True when the world may move this tick; not in the tick that resumes.
bool stepPause(const TickCommand& cmd);

// Paused: effects stop and the music plays on quieter. Resumed: the next step
// is a normal one, however long the pause was.
void setGamePaused(bool paused);
