// vornheld --check-data: every file the game uses, read as the game reads it, with
// no window and no sound device; one line per problem for whoever edits the data.
#pragma once

#include "resources/data_manifest.h"

#include <string>
#include <vector>

struct DataCheckReport {
    int filesChecked = 0;
    std::vector<DataProblem> problems;  // paths under the folder checked
};

// Starts what the check needs (Allegro's system, the picture, font and sound
// decoders; memory bitmaps). False, with the reason, when it cannot run.
bool prepareDataCheck(std::string& why);

// Checks `folder` as the game's Data folder: the paths of the data manifest, and
// every frame folder of its animation sets, named by a readable line or not. What
// is no regular file is named and never opened.
DataCheckReport checkDataFolder(const std::string& folder);

// "path[:line]: problem"
std::string problemLine(const DataProblem& p);

// The whole command: the problems and "N files checked, M problems" on standard
// output. Returns the exit status: 0 without problems, 1 with some, 2 when the
// check cannot run (no such folder).
int runDataCheck(const std::string& folder);
