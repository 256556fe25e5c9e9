// The jeeps' behaviour: arriving, wandering, shooting at the tank, purged once dead.
#pragma once

#include "world/jeep.h"

void tickJeepSpawn();
void spawnJeep();
void stepJeeps();
void updateJeep(Jeep* jeep);
void purgeJeeps();
