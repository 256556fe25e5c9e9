// The "Game" state: enter, update and draw handlers, the HUD and the Game Over panel.
#pragma once

#include "input/command.h"

#include <allegro5/allegro.h>

#include <cstdint>
#include <ctime>
#include <string>

class GSprite;
struct World;

// The font of every text the game draws.
const char* const GAME_FONT = "Data/Fonts/GameFont.ttf";

void gameEnter();
void gameUpdate(const TickCommand& cmd);
// One tick of the World itself, the same in play and in a replay: the tank, the
// projectiles, the jeeps, the sprites, the crates, the score, spawns, levels and
// the weapon choice.
void stepWorld(World& w, const PlayCommand& cmd, double step, float fieldAspect);
void gameDraw();

// The command of the last update: the cursor is drawn where it says.
extern TickCommand lastCommand;

// What a round starts with: background, controls picture, a fresh tank, the empty armory.
void buildRoundScene();
// A round begins in a cleared World: its random numbers seeded, then its scene.
void beginRound(uint32_t seed);
// A seed of its own for each round.
uint32_t newRoundSeed();
// --seed: the next gameEnter begins its round from this seed instead of a new one.
void chooseFirstRoundSeed(uint32_t seed);
// Puts the sprites placed from the display size where the present view wants them.
void placeViewSprites();

void buildGameOverPanel();
// F12 after Game Over: the panel under screenshotName of now. A save that fails
// leaves no file behind, logs a warning naming it and shows SAVE_FAILED_TEXT a while.
void saveScreenshot();
// "Screen" day "_" month "_" year " - " hour "_" minute "_" second ".png", the
// month from 1, no leading zeros.
std::string screenshotName(const std::tm& when);
// Saves the panel as a new picture: where path is taken (the same second twice,
// the clock put back), "-2" and on go before ".png"; an old picture is never replaced.
bool savePanelPicture(ALLEGRO_BITMAP* panel, const std::string& path);
extern const char* const SAVE_FAILED_TEXT;
const float SAVE_FAILED_SHOW_TICKS = 180;

// One piece of the update: difficulty up; pickup message, nuclear cloud and flash fade.
void advanceLevels();

// "Press F12 to save to .png", with the key bound to SavePicture.
std::string savePictureHint();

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
