// vornheld --verify-replay FILE: runs a recorded round as fast as it can, with
// neither picture nor sound, and says whether the game still plays it the same.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Prints one line and returns the exit status: 0 matches, 1 diverges, 2 the
// file cannot be read (missing, truncated, not a replay, another version).
int verifyReplayFile(const std::string& path, const std::string& version, std::ostream& out);

// The file's bytes, refusing one too big to be a replay; false with the reason.
bool readReplayBytes(const std::string& path, std::string& bytes, std::string& reason);

// What a recorded round needs of Data/ and lacks, one line each ("" none): each
// animation set's description and the frame folders it names, whose frames
// steer the round. Without them the round could not be played at all.
std::vector<std::string> missingRoundData();
