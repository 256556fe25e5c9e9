// One tick of the World, the same in play, in a replay watched and in --verify-replay.
#pragma once

#include "input/play_command.h"

// The tank, the projectiles, the jeeps, the sprites, the crates, the score,
// spawns, levels and the weapon choice of the one `world` (world/world.h), which
// the rules here and in player/ read directly, stepped by `step` sixtieths of a
// second on a field `fieldAspect` times as wide as it is high.
void stepWorld(const PlayCommand& cmd, double step, float fieldAspect);

// One piece of the step: difficulty up; pickup message, nuclear cloud, flash and
// the tank's hit cue fade.
void advanceLevels();

// Game Over: the one place a round ends, whatever ended it (the tank destroyed,
// a replay run out). True in the call that ends it.
bool endRound();
