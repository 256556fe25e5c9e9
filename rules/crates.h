// Crates: dropped now and then, falling, landing, purged once spent.
#pragma once

#include "world/crate.h"

void tickCrateDrop();
// What a crate holds for a roll of 1 to 100, through the armory's drop weights.
int crateKindOfRoll(int roll);
void spawnCrate();
void stepCrates();
void purgeCrates();
