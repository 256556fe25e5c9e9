// The "Game" state: enter, update and draw handlers and the armory helpers.
#pragma once

#include <allegro5/allegro.h>

#include <ctime>
#include <string>

class GSprite;

void gameEnter();
void gameUpdate();
void gameDraw();

void consumeAmmo(int amount);
void selectSlotStep(int direction);

void buildGameOverPanel();
void saveScreenshot();
// "Screen" day "_" month-from-0 " - " hour "_" minute "_" second ".png"
std::string screenshotName(const std::tm& when);

// Pieces of the update, in the order gameUpdate runs them.
void advanceLevels();          // difficulty up; pickup message, nuclear cloud and flash fade
void selectWeaponFromInput();  // wheel, Ctrl, Alt and the keys 1 to 6

// What the HUD shows, read from the World.
std::string scoreText();
std::string difficultyText();
std::string lifeText();
std::string ammoCountText();  // of the selected slot
ALLEGRO_COLOR lifeColour(float life);
bool armoryStripShows(int slot);
const char* weaponIconPath(int slot);

// The growing, fading sprite of a finished Game Over picture (600 x 300).
GSprite* addGameOverPanelSprite(ALLEGRO_BITMAP* panel);
