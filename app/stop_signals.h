// A logout, a system shutdown or Ctrl+C in the terminal (SIGTERM, SIGHUP,
// SIGINT) asks the game to end: the loop ends as after Escape, so the round's
// replay and the name being typed are kept. A second such signal ends the game
// at once, as without this.
#pragma once

void watchStopSignals();

// The signal that asked the game to end, or 0.
int stopSignal();
