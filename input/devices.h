// Reading the keyboard, the mouse and the pad once a tick.
#pragma once

// Polls the devices and feeds applyInputSample (input/input.h); the keyboard
// counts as focused while it reports keys for the game's display.
void readInput();
