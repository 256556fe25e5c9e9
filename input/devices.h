// Reading the keyboard, the mouse and the pad once a tick.
#pragma once

// The keyboard's events go to a queue of their own, read at each sample. Called
// once the keyboard is installed.
void openKeyboardEvents();

// Polls the devices and feeds applyInputSample (input/input.h); the keyboard
// counts as focused while it reports keys for the game's display.
void readInput();
