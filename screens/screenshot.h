// F12 after Game Over saves the panel as a picture in the player's folder.
#pragma once

#include <allegro5/allegro.h>

#include <ctime>
#include <string>

// The panel under screenshotName of now. A save that fails leaves no file behind,
// logs a warning naming it and shows SAVE_FAILED_TEXT a while.
void saveScreenshot();
// "Screen" day "_" month "_" year " - " hour "_" minute "_" second ".png", the
// month from 1, no leading zeros.
std::string screenshotName(const std::tm& when);
// Saves the panel as a new picture: where path is taken (the same second twice,
// the clock put back), "-2" and on go before ".png"; an old picture is never replaced.
bool savePanelPicture(ALLEGRO_BITMAP* panel, const std::string& path);
extern const char* const SAVE_FAILED_TEXT;
const float SAVE_FAILED_SHOW_TICKS = 180;
