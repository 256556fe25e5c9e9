// The "Game" state's update: a replay watched, the pause, play again, or one
// tick of the round recorded and stepped, ending at Game Over.
#pragma once

#include "input/command.h"

void gameUpdate(const TickCommand& cmd);
