// The player's tank: driving, turret, ramming and crate collection.
#pragma once

#include "world/tank.h"

void updatePlayer(Player* p);

