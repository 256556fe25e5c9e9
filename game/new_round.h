// Play again: after Game Over, Enter or R starts a new round in the same process.
#pragma once

class GFont;

const char* const PLAY_AGAIN_TEXT = "Press Enter to play again";

// Enter (not with Alt: Alt+Enter switches the display), the keypad's Enter or R,
// pressed this tick after Game Over.
bool newRoundRequested();

// Frees everything the last round made: its records, every sprite, the Game Over
// panel's picture and the GBitmap that showed it. The caches keep their resources.
void clearRound();

// The last round cleared and a fresh one built as at start-up; the music plays on.
void startNewRound();

// The hint under the Game Over panel, above the weapon panel.
void drawPlayAgainHint(GFont* font, int W, int H);
