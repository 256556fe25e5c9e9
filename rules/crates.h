// Crates: dropped now and then, falling, landing, purged once spent.
#pragma once

#include "world/crate.h"

void tickCrateDrop();
void spawnCrate();
void stepCrates();
void purgeCrates();
