// A recorded round: the seed, and for every tick that moved the World its time
// step and its command, with a checksum of the World every 60 ticks. The bytes
// are delta-encoded: a tick that repeats the last one costs a fraction of a byte.
#pragma once

#include "input/command.h"

#include <cstdint>
#include <string>
#include <vector>

const int REPLAY_CHECK_EVERY = 60;
// Three hours of play; a file claiming more is not read.
const uint32_t REPLAY_MAX_TICKS = 60u * 60u * 60u * 3u;

// What a tick of the World reads besides the World: the step, the command, and
// the field's width (the aspect ratio, which a change of display mode may change).
struct ReplayTick {
    double step = 1.0;
    TickCommand cmd;
    float aspect = 4.0f / 3.0f;
};

struct Replay {
    std::string version;  // the game's, as --version prints it
    uint32_t seed = 0;
    std::vector<ReplayTick> ticks;
    std::vector<uint32_t> checksums;  // after ticks 60, 120, ...
    int32_t finalScore = 0;
};

// The game steps and aims in quanta a replay stores exactly: a 64th of a tick,
// a 16th of a field unit, a 127th of full throttle. The live game rounds first,
// so the round and its replay read the same values.
double quantizeStep(double step);
void quantizeCommand(TickCommand& cmd);

// Only the gameplay of a command: the interface actions (pause, mute, full
// screen, play again, save picture, quit) and the focus never reach a replay.
TickCommand gameplayOf(const TickCommand& cmd);

std::string encodeReplay(const Replay& replay);

// False, with the reason, for anything that is not a whole replay: every size is
// checked before anything is allocated for it.
bool decodeReplay(const std::string& bytes, Replay& out, std::string& reason);
