/*
 * Turns the argument list into a LaunchOptions in one pass from left to right, and builds the help
 * text that goes with it. Nothing here prints or exits: a refused argument only fills the
 * complaint, which the caller has to test before it relies on the other fields. The first
 * complaint stays, since each place that sets one checks that it is still empty. The usage text is
 * one constant; for a player's own folder, three passages of it are swapped by exact match, so the
 * constant and usageText have to change together.
 */
#include "app/options.h"

const char* const USAGE_TEXT =
    "Usage: vornheld [OPTION]...\n"
    "Top-down arcade tank game: drive, aim with the mouse, survive the jeeps.\n"
    "Reads Settings.ini and Data/ from the current folder and writes\n"
    "gamelog.txt, screenshots, Scores.txt and Replays/ there.\n"
    "After Game Over, V watches the round again.\n"
    "\n"
    "  --windowed     play in a window this time (overrides Windowed in Settings.ini)\n"
    "  --fullscreen   play full screen this time (overrides Windowed in Settings.ini)\n"
    "  --nosound      play without music and sound effects\n"
    "  --replay FILE  watch a recorded round (Replays/ holds the last ones), then exit;\n"
    "                 Right skips 10 s, Space runs at 4x, Escape stops\n"
    "  --verify-replay FILE\n"
    "                 replay FILE without picture or sound and say whether this\n"
    "                 version plays it the same (exit 0), not (1), or cannot read it (2)\n"
    "  --seed N       start the first round from seed N (0 to 4294967295); the log\n"
    "                 names each round's seed as \"Round seed N\"\n"
    "  --check-data [FOLDER]\n"
    "                 check every data file the game uses (default: Data in the\n"
    "                 current folder), print each problem, and exit\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n";

// A lone "-" is too short to count as an option, so it is reported as an unexpected argument, and
// so is an empty one.
static std::string complaintAbout(const std::string& arg) {
    if (arg.size() > 1 && arg[0] == '-') return "vornheld: unrecognized option '" + arg + "'";
    return "vornheld: unexpected argument '" + arg + "'";
}

// A whole number of plain decimal digits that fits the seed; nothing else.
static bool readSeed(const std::string& text, uint32_t& seed) {
    // Without this the loop below would run zero times and an empty text would pass as seed 0.
    if (text.empty()) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (uint64_t)(c - '0');
        // Tested after every digit, so value times ten plus nine always fits 64 bits and a long
        // number cannot wrap round into range: 4294967295 passes, 4294967296 is refused at its
        // tenth digit.
        if (value > UINT32_MAX) return false;
    }
    seed = (uint32_t)value;
    return true;
}

LaunchOptions parseLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions options;
    // --replay, --verify-replay and --check-data each run alone.
    std::string alone;
    // Remembers the first of the three by name. The same option given again is no conflict; only a
    // different one complains.
    auto runsAlone = [&](const std::string& arg) {
        if (alone.empty())
            alone = arg;
        else if (alone != arg && options.complaint.empty())
            options.complaint = "vornheld: '" + alone + "' and '" + arg + "' cannot be given together";
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--replay" || arg == "--verify-replay" || arg == "--seed") {
            if (i + 1 >= args.size()) {
                if (options.complaint.empty())
                    options.complaint = "vornheld: option '" + arg + "' requires an argument";
                continue;
            }
            // The next argument is the value whatever it looks like: with "--replay --help", the
            // file name is "--help" and no help is shown.
            const std::string& value = args[++i];
            if (arg == "--seed") {
                if (readSeed(value, options.seed))
                    options.seedGiven = true;
                else if (options.complaint.empty())
                    options.complaint = "vornheld: invalid seed '" + value + "'";
            } else {
                runsAlone(arg);
                // An unset variable in a script: no file, not the full game.
                if (value.empty() && options.complaint.empty())
                    options.complaint = "vornheld: option '" + arg + "' needs a file name";
                (arg == "--replay" ? options.replayFile : options.verifyFile) = value;
            }
        } else if (arg == "--check-data") {
            runsAlone(arg);
            options.checkData = true;
            // An empty argument is not taken as the folder. It stays for the next turn of the
            // loop, which complains about it as unexpected.
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
                options.dataFolder = args[++i];
        } else if (arg == "--help")
            options.showHelp = true;
        else if (arg == "--version")
            options.showVersion = true;
        else if (arg == "--nosound")
            options.nosound = true;
        else if (arg == "--windowed")
            options.windowedOverride = 1;
        else if (arg == "--fullscreen")
            options.windowedOverride = 0;
        else if (options.complaint.empty())
            options.complaint = complaintAbout(arg);
    }
    return options;
}

// Changes the first match only; when there is none, the text stays as it was and nothing reports
// it.
static void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

std::string usageText(const std::string& playerFolder) {
    std::string text = USAGE_TEXT;
    if (playerFolder.empty()) return text;
    // Each passage has to match USAGE_TEXT to the letter, line breaks and indents included.
    replaceOnce(text,
                "Reads Settings.ini and Data/ from the current folder and writes\n"
                "gamelog.txt, screenshots, Scores.txt and Replays/ there.\n",
                "Runs in your own folder, made when you first play:\n  " + playerFolder +
                    "\nReads Settings.ini and Data/ there and writes gamelog.txt,\n"
                    "screenshots, Scores.txt and Replays/ there.\n");
    replaceOnce(text, "(default: Data in the\n                 current folder)",
                "(default: Data in\n                 your own folder)");
    // A FILE is looked for from where the player stands, not in the player's folder.
    replaceOnce(text, "watch a recorded round (Replays/ holds the last ones), then exit;\n",
                "watch a recorded round, then exit; the last ones are in\n                 " +
                    playerFolder + "/Replays/\n");
    return text;
}
