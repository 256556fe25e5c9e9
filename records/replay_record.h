// Every round is recorded while it is played and written to Replays/ when it
// ends (Game Over, quit, the window closed); the last 20 and the best are kept.
#pragma once

#include "records/replay_file.h"

#include <cstdint>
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
void startRecording(uint32_t seed, const RoundSetup& setup = RoundSetup{});
bool recording();
// Before the World moves: this tick's step and command (already quantized). Once
// the replay has no room for another tick (three hours of play at any frame
// rate), the recording stops whole and the round goes on: the replay is cut.
void recordTick(double step, const PlayCommand& cmd, float fieldAspect);
// After it moved: every 60th recorded tick, the World's checksum.
void recordChecksum();
// The round ended: the replay is kept as lastReplay and written safely into
// replayFolder under a name no other file has. A folder that cannot be written
// costs the replay and one warning.
void finishRecording();
// The round was quit (Escape, the window closed, a signal): finished as above
// when it is worth keeping, forgotten with a line in the log when it lasted
// under KEPT_ROUND_TIME or the player never touched anything, so that starts
// and quits do not push real rounds out of the folder.
void finishQuitRecording();
// Five seconds of play, in sixtieths, by the clock (a slower round's steps are shorter).
const double KEPT_ROUND_TIME = 5.0 * 60.0;
// Forgets the round being recorded without writing it.
void dropRecording();

// "2026-12-16_14-03-59_1234.replay", as older versions named every round.
std::string replayFileName(const std::tm& when, int32_t score);
// "0017_2026-12-16_14-03-59_1234.replay": the 17th round written into the folder.
// The number is the order written, which the clock and the files' times may not
// tell (a clock put back, files copied from another machine).
std::string numberedReplayName(long long number, const std::tm& when, int32_t score);
// The number after the largest of the game's numbered names among these (1 for none).
long long nextReplayNumber(const std::vector<std::string>& names);
// A file of the replay folder and when it was last written (nanoseconds).
struct ReplayFileInfo {
    std::string name;
    int64_t modified = 0;
};

// Of the files in the replay folder, those to delete so that the newest
// REPLAYS_KEPT rounds and the best-scoring one stay. Newest are the file just
// written, then by their numbers; names without one (older versions) are older
// than every numbered one, by the time they were written. Names the game did
// not write are never deleted.
std::vector<std::string> replaysToRemove(const std::vector<ReplayFileInfo>& files,
                                         const std::string& justWritten);
// Deletes those from the folder; a folder that cannot be listed costs one warning.
void pruneReplays(const std::string& folder, const std::string& justWritten);
