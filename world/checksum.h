// A fingerprint of everything in the World that decides what happens next, so
// that a replay can tell the moment it parts from the round it recorded.
#pragma once

#include <cstdint>

// Field by field (never over raw records, whose padding is undefined), the same
// on every platform: positions, angles, speeds, hit points, timers, ammunition,
// the score and the random generator. Sprites, messages and fades are left out.
uint32_t worldChecksum();
