// Firing without holding: with Toggle a press of a fire action starts it firing
// and the next press of the same action stops it. The command of each tick then
// carries what is latched, so a replay holds the firing as it happened and plays
// it without the setting.
#pragma once

#include "input/actions.h"
#include "input/command.h"
#include "input/play_command.h"

#include <string>

enum FiringMode { FIRING_HOLD, FIRING_TOGGLE };

struct FiringModeRow {
    FiringMode id;      // its value, the same as its place in FIRING_MODES
    const char* name;   // its value of [Game] Firing
    const char* words;  // what the Options row shows, looked up with tr()
};

const int FIRING_MODE_COUNT = 2;
extern const FiringModeRow FIRING_MODES[FIRING_MODE_COUNT];

// [Game] Firing: read at start-up, changed on the Options screen.
extern FiringMode firingMode;

// The mode a value of [Game] Firing names; Hold for any other.
FiringMode firingModeNamed(const std::string& name);

// A fire action Toggle latches, and the field of the command it fills.
struct LatchedFire {
    Action action;
    bool PlayCommand::*field;
    const char* logName;  // the log's word for it
};

const int LATCHED_FIRE_COUNT = 2;
extern const LatchedFire LATCHED_FIRE[LATCHED_FIRE_COUNT];

// What Toggle holds down, a place for each row of LATCHED_FIRE.
struct FiringLatch {
    bool on[LATCHED_FIRE_COUNT] = {};
    int ticksOn[LATCHED_FIRE_COUNT] = {};  // for the log: how long it fired
};

// The round's latch, let go of where rounds start and end and at a pause.
extern FiringLatch firingLatch;

// A tick the World moves in: with Toggle each fire action whose input went down
// this tick (cmd.wentDown) flips its latch, and play fires what is latched; with
// Hold, play keeps what is held.
void latchFiring(FiringMode mode, FiringLatch& latch, const TickCommand& cmd, PlayCommand& play);

// Nothing latched any more; the log says what stopped.
void releaseFiring(FiringLatch& latch);
