// The player's tank: driving, turret, ramming and crate collection.
#pragma once

#include "input/play_command.h"
#include "world/tank.h"

// One tick of the tank, driven and aimed by the command.
void updatePlayer(Player* p, const PlayCommand& cmd);

