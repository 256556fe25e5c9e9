/*
 * Turns the argument list into a LaunchOptions in one left-to-right pass and holds the help text.
 * Nothing is printed or acted on here: a problem is only stored as text in the complaint, which
 * main looks at before the other fields, so a bad argument wins even over --help. The first
 * complaint is kept while the pass goes on; a repeated setting overwrites the earlier one.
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
    "  --check-data [FOLDER]\n"
    "                 check every data file the game uses (default: Data in the\n"
    "                 current folder), print each problem, and exit\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n";

// A lone "-" has size 1 and so counts as an unexpected argument, as an empty string does; "-x" is
// an unrecognized option.
static std::string complaintAbout(const std::string& arg) {
    if (arg.size() > 1 && arg[0] == '-') return "vornheld: unrecognized option '" + arg + "'";
    return "vornheld: unexpected argument '" + arg + "'";
}

LaunchOptions parseLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--replay" || arg == "--verify-replay") {
            // Only the end of the list counts as a missing file. In "--replay --nosound" the text
            // --nosound becomes the file name and the sound stays on.
            if (i + 1 >= args.size()) {
                if (options.complaint.empty())
                    options.complaint = "vornheld: option '" + arg + "' requires an argument";
                continue;
            }
            (arg == "--replay" ? options.replayFile : options.verifyFile) = args[++i];
        } else if (arg == "--check-data") {
            options.checkData = true;
            // An empty argument is not taken as the folder; the next pass of the loop then
            // complains about it.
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
