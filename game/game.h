// The "Game" state: enter, update and draw handlers and the armory helpers.
#pragma once

#include <ctime>
#include <string>

void gameEnter();
void gameUpdate();
void gameDraw();

void consumeAmmo(int amount);
void selectSlotStep(int direction);

void buildGameOverPanel();
void saveScreenshot();
// "Screen" day "_" month-from-0 " - " hour "_" minute "_" second ".png"
std::string screenshotName(const std::tm& when);
