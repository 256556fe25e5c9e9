// The command-line options a player may give; everything else comes from Settings.ini.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LaunchOptions {
    bool showHelp = false;
    bool showVersion = false;
    bool nosound = false;
    int windowedOverride = -1;  // -1: Settings.ini decides; 0: full screen; 1: window
    std::string replayFile;     // --replay: watch it, then exit
    std::string verifyFile;     // --verify-replay: check it without a window, then exit
    bool checkData = false;     // --check-data: check the data folder and exit
    std::string dataFolder = "Data";
    bool seedGiven = false;     // --seed: the first round's seed
    uint32_t seed = 0;
    // The one-line complaint about the first argument not understood; empty when all were.
    std::string complaint;
};

// The usage text --help prints, ending in a line break.
extern const char* const USAGE_TEXT;
// The usage text for a game run in the player's own folder (the installed game's
// launcher names it in VORNHELD_FOLDER): that folder in place of the current one.
// An empty folder gives USAGE_TEXT.
std::string usageText(const std::string& playerFolder);

// Reads the arguments after the program name. --windowed and --fullscreen may
// both be given: the last one counts. --replay and --verify-replay take the
// next argument as their file, --seed as its number; --check-data takes the
// argument after it as its folder unless that one starts with '-'. An unknown
// option, a seed that is no whole number from 0 to 4294967295, an empty file
// name, two of --replay, --verify-replay and --check-data, or any other
// argument sets the complaint; the arguments after it are still read.
LaunchOptions parseLaunchOptions(const std::vector<std::string>& args);
