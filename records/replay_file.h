// A recorded round: the seed, and for every tick that moved the World its time
// step and its command, with a checksum of the World every 60 ticks. The bytes
// are delta-encoded: a tick that repeats the last one costs a fraction of a byte.
// The ticks stay in that encoding in memory too, so that the longest recording
// (three hours at a thousand ticks a second) costs megabytes, not gigabytes.
#pragma once

#include "input/play_command.h"
#include "world/world.h"

#include <cstdint>
#include <string>
#include <vector>

const int REPLAY_CHECK_EVERY = 60;
// A recording stops after three hours of recorded time (in ticks of a sixtieth
// of a second), whatever the frame rate; the round itself goes on.
const double REPLAY_MAX_TIME = 60.0 * 60.0 * 60.0 * 3.0;
// Three hours at the highest frame rate, twice over: a recording whose steps
// round to nothing still stops. A file claiming more is not read.
const uint32_t REPLAY_MAX_TICKS = 2u * 1000u * 60u * 60u * 3u;
// No file is larger: the recorder stops before, the reader refuses more.
const uint32_t REPLAY_MAX_BYTES = 64u * 1024u * 1024u;

// What a tick of the World reads besides the World: the step, the command, and
// the field's width (the aspect ratio, which a change of display mode may change).
struct ReplayTick {
    double step = 1.0;
    PlayCommand cmd;
    float aspect = 4.0f / 3.0f;
};

// A tick as whole numbers, in the quanta the file stores.
struct PackedTick {
    int32_t step = 64;
    int32_t aims[PLAY_AIMS] = {};
    uint32_t buttons = 0;
    int8_t axes[PLAY_AXES] = {};
    float aspect = 4.0f / 3.0f;
};

// The ticks of a round, encoded as the file holds them.
struct ReplayTicks {
    std::string bytes;
    uint32_t count = 0;
    double time = 0;  // the steps added up
    // Where appending goes on: the last tick, and the repeat byte a repeat adds to.
    PackedTick last;
    size_t repeatAt = std::string::npos;
};

// Reads ReplayTicks from the first tick on.
struct ReplayCursor {
    const ReplayTicks* ticks = nullptr;
    size_t at = 0;
    unsigned repeats = 0;  // of `last` still to give
    PackedTick last;
};

struct Replay {
    std::string version;  // the game's, as --version prints it
    uint32_t seed = 0;
    // The level and speed it was played at; a file of the first format was normal at 100 %.
    RoundSetup setup;
    ReplayTicks ticks;
    std::vector<uint32_t> checksums;  // after ticks 60, 120, ...
    int32_t finalScore = 0;           // after the last recorded tick
    // The round went on after the recording stopped; it ended at roundScore.
    bool cut = false;
    int32_t roundScore = 0;
};

// The game steps and aims in quanta a replay stores exactly: a 64th of a tick,
// a 16th of a field unit, a 127th of full throttle. The live game rounds first,
// so the round and its replay read the same values.
double quantizeStep(double step);
void quantizeCommand(PlayCommand& cmd);

// The tick, quantized, after the others.
void appendTick(ReplayTicks& ticks, const ReplayTick& tick);
// Whether one more tick keeps the replay within every bound above, so that the
// file stays readable: time, ticks and bytes.
bool replayHasRoom(const Replay& replay);

ReplayCursor replayCursor(const ReplayTicks& ticks);
// The next tick; false after the last.
bool nextTick(ReplayCursor& cursor, ReplayTick& tick);
// Every tick at once, for short rounds (tools and tests).
std::vector<ReplayTick> allTicks(const ReplayTicks& ticks);

std::string encodeReplay(const Replay& replay);

// False, with the reason, for anything that is not a whole replay: every size is
// checked before anything is allocated for it.
bool decodeReplay(const std::string& bytes, Replay& out, std::string& reason);
