// The X server gone (a logout, a crash of the desktop) ends the game from
// inside Xlib, which calls its I/O error handler on whichever thread first
// finds the connection dead, most often the library's event thread, and ends
// the process when the handler returns. The game's handler keeps the round
// first; the process then ends without touching the display again.
#pragma once

// Installs the handler (over the one GTK put in place); keepRound is called
// once, on the main thread where it can be, before the game ends.
void watchXServer(void (*keepRound)());

// True once the server was found gone: the loop hands over at its next event.
bool xServerLost();
// The main thread's part: keeps the round and ends the process. Never returns.
[[noreturn]] void endWithoutXServer();
