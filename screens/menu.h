// The pause menu: Resume, Options, Controls, High scores, Quit under "Paused",
// and the screens it opens. It reads the command before the game does and
// hands on what the game and the loop should still act on.
#pragma once

#include "core/translate.h"
#include "input/command.h"
#include "screens/prompt.h"

class GFont;

const char* const MENU_ITEMS[] = {N_("Resume"), N_("Options"), N_("Controls"), N_("High scores"),
                                  N_("Quit")};
const int MENU_ITEM_COUNT = 5;

enum MenuScreen { MENU_MAIN, MENU_OPTIONS, MENU_CONTROLS, MENU_SCORES };

// The menus and the name entry take what they use from this tick's command:
// choosing Resume asks for the pause key, Quit for the quit key, Escape (or the
// quit key) on a screen goes back instead of quitting. Gameplay fields pass unchanged.
TickCommand takeInterfaceInput(const TickCommand& cmd);

// The High scores screen's footer for the device in hand.
Prompt scoresFooter();

// The veil, the title and the screen shown (nothing while not paused).
void drawPauseMenu(GFont* font, int W, int H);
