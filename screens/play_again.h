// Play again: after Game Over, Enter or R starts a new round in the same process.
#pragma once

#include "input/command.h"
#include "screens/prompt.h"

class GFont;

#include <string>

// "Press Enter to play again", with the key bound to PlayAgain.
std::string playAgainText();

// The Game Over hint: "Press Enter to play again, V to watch the round again",
// with the keys bound to PlayAgain and WatchReplay (only the first part when
// WatchReplay has no key).
std::string gameOverHint();

// The line under the Game Over panel for the device in hand: the Game Over hint
// while a round can be watched again, else the play again text.
Prompt gameOverPrompt();

// PlayAgain (Enter, the keypad's Enter or R; not Alt+Enter, which switches the
// display) this tick after Game Over.
bool newRoundRequested(const TickCommand& cmd);

// The hint under the Game Over panel, above the weapon panel, no wider than room.
void drawPlayAgainHint(GFont* font, int W, float room);
