// The jeeps' behaviour: arriving, wandering, shooting at the tank, purged once dead.
#pragma once

#include "world/jeep.h"

// A round begins: the first jeep comes after its level's wait.
void scheduleFirstJeep();
void tickJeepSpawn();
void spawnJeep();
void stepJeeps();
void updateJeep(Jeep* jeep);
void purgeJeeps();
