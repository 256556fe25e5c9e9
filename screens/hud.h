// What is drawn over the field each frame: the HUD, the Game Over lines, the
// cursor, the nuclear flash, the replay's label and the pause menu.
#pragma once

#include "input/command.h"
#include "screens/prompt.h"

#include <allegro5/allegro.h>

#include <string>

void gameDraw();

// The command of the last update: the cursor is drawn where it says.
extern TickCommand lastCommand;

// "Press F12 to save to .png", with the key bound to SavePicture.
std::string savePictureHint();
// The same for the device in hand; empty when it has no control for it.
Prompt savePicturePrompt();

// What the HUD shows, read from the World.
std::string scoreText();
std::string difficultyText();
std::string lifeText();
std::string ammoCountText();  // of the selected slot
ALLEGRO_COLOR lifeColour(float life);
bool armoryStripShows(int slot);
const char* weaponIconPath(int slot);
