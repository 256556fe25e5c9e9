#include "app/app.h"
#include "app/data_check.h"
#include "app/options.h"
#include "app/replay_verify.h"
#include "app/stop_signals.h"
#include "records/replay_record.h"
#include "rules/round.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// The build passes the project's version.
#ifndef VORNHELD_VERSION
#error "VORNHELD_VERSION must be defined by the build"
#endif

// Help, version and complaints come before anything touches the display or the
// working folder, so they work anywhere.
static int printAndExit(std::ostream& out, const std::string& text, int status) {
    out << text;
    out.flush();
    if (!out) return 1;  // a help nobody could read is no success
    return status;
}

int main(int argc, char** argv) {
    // The installed game's launcher names the player's folder, where the game runs.
    const char* playerFolder = std::getenv("VORNHELD_FOLDER");
    const std::string usage = usageText(playerFolder ? playerFolder : "");
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    const LaunchOptions options = parseLaunchOptions(args);
    // A complaint comes before help: the launcher asks with --help first whether the
    // arguments are refused, before it makes the player's folder.
    if (!options.complaint.empty())
        return printAndExit(std::cerr, options.complaint + "\n" + usage, 2);
    if (options.showHelp) return printAndExit(std::cout, usage, 0);
    if (options.showVersion)
        return printAndExit(std::cout, std::string("vornheld ") + VORNHELD_VERSION + "\n", 0);
    // Opens no window, needs no sound device and writes no file.
    if (options.checkData) return runDataCheck(options.dataFolder);

    gameVersion = VORNHELD_VERSION;
    // A recorded round plays only with the data it steps through; a fault there
    // would end it half-way.
    const std::string& recorded = options.verifyFile.empty() ? options.replayFile : options.verifyFile;
    if (!recorded.empty()) {
        std::string text;
        const char* what = options.verifyFile.empty() ? ": cannot be played: " : ": cannot be verified: ";
        for (const std::string& line : missingRoundData()) text += recorded + what + line + "\n";
        if (!text.empty()) return printAndExit(std::cerr, text, 2);
    }
    if (!options.verifyFile.empty())
        return verifyReplayFile(options.verifyFile, VORNHELD_VERSION, std::cout);

    // A replay to watch is read before the window opens, so a bad file costs no window.
    Replay replay;
    if (!options.replayFile.empty()) {
        std::string bytes, reason;
        if (readReplayBytes(options.replayFile, bytes, reason) &&
            decodeReplay(bytes, replay, reason) && replay.version != VORNHELD_VERSION)
            reason = "recorded by vornheld " + replay.version.substr(0, 20) + ", this is " +
                     VORNHELD_VERSION;
        if (!reason.empty())
            return printAndExit(std::cerr, options.replayFile + ": cannot be read: " + reason + "\n", 2);
    }

    if (options.seedGiven) chooseFirstRoundSeed(options.seed);
    GApp* app = new GApp;
    if (!options.replayFile.empty()) app->replayToWatch = &replay;
    app->startUp(options);
    delete app;
    // Ended by a signal, as the shell counts it, though the round was kept.
    return stopSignal() != 0 ? 128 + stopSignal() : 0;
}
