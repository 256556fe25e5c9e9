// Every round is recorded while it is played and written to Replays/ when it
// ends (Game Over, quit, the window closed); the last 20 and the best are kept.
#pragma once

#include "game/replay_file.h"

#include <ctime>
#include <string>
#include <vector>

// The game's version, written into every replay (the start-up sets it).
extern std::string gameVersion;
// Where rounds are written; empty writes none (tests that play rounds).
extern std::string replayFolder;

// The round last recorded, kept for watching after Game Over.
extern Replay lastReplay;
extern bool haveLastReplay;

const int REPLAYS_KEPT = 20;

// A round begins: from now on recordTick keeps its ticks.
void startRecording(uint32_t seed);
bool recording();
// Before the World moves: this tick's step and command (already quantized).
void recordTick(double step, const TickCommand& cmd);
// After it moved: every 60th tick, the World's checksum.
void recordChecksum();
// The round ended: the replay is kept as lastReplay and written safely into
// replayFolder. A folder that cannot be written costs the replay and one warning.
void finishRecording();
// Forgets the round being recorded without writing it.
void dropRecording();

// "2026-12-16_14-03-59_1234.replay"
std::string replayFileName(const std::tm& when, int32_t score);
// Of the names in the replay folder, those to delete so that the newest
// REPLAYS_KEPT rounds and the best-scoring one stay. Names the game did not
// write are never deleted.
std::vector<std::string> replaysToRemove(const std::vector<std::string>& names);
