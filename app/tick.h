// One tick, as the loop, the benchmark and the tools all run it.
#pragma once

#include "app/state.h"
#include "input/command.h"

#include <functional>

// The picture of the World as the last tick left it (cleared, drawn, flipped),
// the new time step, this tick's command (asked for only now, after the step),
// the update, and the tick counted for the frame rate. Returns the command, whose
// interface actions (quit, mute, full screen) the caller handles.
TickCommand runTick(const AppState& state, const std::function<TickCommand()>& nextCommand);

// The command from the devices: the input sampled, then built through the
// bindings in use, the pad's cursor circling round the tank.
TickCommand readCommand();
