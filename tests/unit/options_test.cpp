// The command line: each option, their combinations and what is refused.
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Each row is parsed on its own, and every field is checked in every row, so an option that also
// disturbed another's field would fail here.
TEST(LaunchOptions, ReadsEachOptionAndCombination) {
    struct Case {
        std::vector<std::string> args;
        bool help, version, nosound;
        // -1 means neither window option was given, 1 windowed, 0 full screen. A plain bool could
        // not tell "not asked" from "full screen".
        int windowed;
    };
    // The window options override each other and the last one wins: "--fullscreen --nosound
    // --windowed --fullscreen" goes 0, 1, 0 and ends at 0, with nosound kept. Help and version do
    // not exclude each other, so both stay set.
    const Case cases[] = {
        {{}, false, false, false, -1},
        {{"--help"}, true, false, false, -1},
        {{"--version"}, false, true, false, -1},
        {{"--nosound"}, false, false, true, -1},
        {{"--windowed"}, false, false, false, 1},
        {{"--fullscreen"}, false, false, false, 0},
        {{"--windowed", "--fullscreen"}, false, false, false, 0},
        {{"--fullscreen", "--windowed"}, false, false, false, 1},
        {{"--fullscreen", "--nosound", "--windowed", "--fullscreen"}, false, false, true, 0},
        {{"--nosound", "--windowed", "--nosound"}, false, false, true, 1},
        {{"--version", "--help"}, true, true, false, -1},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& a : c.args) what += a + " ";
        const LaunchOptions o = parseLaunchOptions(c.args);
        EXPECT_EQ(o.showHelp, c.help) << what;
        EXPECT_EQ(o.showVersion, c.version) << what;
        EXPECT_EQ(o.nosound, c.nosound) << what;
        EXPECT_EQ(o.windowedOverride, c.windowed) << what;
        // An empty complaint is how the parser reports that it understood everything.
        EXPECT_EQ(o.complaint, "") << what;
    }
}

TEST(LaunchOptions, ComplainsAboutTheFirstArgumentNotUnderstood) {
    struct Case {
        std::vector<std::string> args;
        const char* complaint;
    };
    // A leading dash with something after it gives "unrecognized option", so "--" counts as one. A
    // lone "-", an empty string and a plain word give "unexpected argument". Options match whole
    // and by case: "=x", a capital or a trailing space is enough to be refused. An earlier
    // "--help" does not hide a later mistake, and of two mistakes only the first is told.
    const Case cases[] = {
        {{"--foo"}, "vornheld: unrecognized option '--foo'"},
        {{"--help=x"}, "vornheld: unrecognized option '--help=x'"},
        {{"-h"}, "vornheld: unrecognized option '-h'"},
        {{"--Help"}, "vornheld: unrecognized option '--Help'"},
        {{"--nosound "}, "vornheld: unrecognized option '--nosound '"},
        {{"--"}, "vornheld: unrecognized option '--'"},
        {{"Settings.ini"}, "vornheld: unexpected argument 'Settings.ini'"},
        {{"-"}, "vornheld: unexpected argument '-'"},
        {{""}, "vornheld: unexpected argument ''"},
        {{"--help", "--foo"}, "vornheld: unrecognized option '--foo'"},
        {{"level2", "--bar"}, "vornheld: unexpected argument 'level2'"},
        {{"--replay"}, "vornheld: option '--replay' requires an argument"},
        {{"--windowed", "--verify-replay"}, "vornheld: option '--verify-replay' requires an argument"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseLaunchOptions(c.args).complaint, c.complaint);
}

TEST(LaunchOptions, ReplayOptionsTakeTheNextArgumentAsTheirFile) {
    // The file may look like an option; it is still the file.
    LaunchOptions o = parseLaunchOptions({"--replay", "a.replay", "--windowed"});
    EXPECT_EQ(o.complaint, "");
    EXPECT_EQ(o.replayFile, "a.replay");
    EXPECT_EQ(o.windowedOverride, 1);
    // "--nosound" stands where the file belongs, so it is taken as the name and the sound stays
    // on. Reading resumes after it, which is why "--windowed" still counts.
    o = parseLaunchOptions({"--verify-replay", "--nosound", "--windowed"});
    EXPECT_EQ(o.complaint, "");
    EXPECT_EQ(o.verifyFile, "--nosound");
    EXPECT_FALSE(o.nosound);
    EXPECT_EQ(o.windowedOverride, 1);
}

// An unset variable in a script gives an empty file name: that is no round to
// watch and no full game either. Each of the three runs alone, so two are refused.
TEST(LaunchOptions, RefusesAnEmptyFileAndTwoThingsToDoAtOnce) {
    struct Case {
        std::vector<std::string> args;
        const char* complaint;
    };
    // The two options are named in the order given, not in a fixed one: "--check-data Data
    // --replay a.replay" puts '--check-data' first. The last two rows, with an empty complaint,
    // are combinations that must stay allowed.
    const Case cases[] = {
        {{"--replay", ""}, "vornheld: option '--replay' needs a file name"},
        {{"--verify-replay", ""}, "vornheld: option '--verify-replay' needs a file name"},
        {{"--nosound", "--replay", "", "--windowed"}, "vornheld: option '--replay' needs a file name"},
        {{"--replay", "a.replay", "--verify-replay", "b.replay"},
         "vornheld: '--replay' and '--verify-replay' cannot be given together"},
        {{"--verify-replay", "b.replay", "--check-data"},
         "vornheld: '--verify-replay' and '--check-data' cannot be given together"},
        {{"--check-data", "Data", "--replay", "a.replay"},
         "vornheld: '--check-data' and '--replay' cannot be given together"},
        {{"--replay", "a.replay", "--seed", "5"}, ""},
        {{"--check-data", "--nosound"}, ""},
    };
    for (const Case& c : cases) {
        std::string what;
        // The brackets make an empty argument visible: "--replay" with an empty file shows as
        // "[--replay] [] ".
        for (const std::string& a : c.args) what += "[" + a + "] ";
        EXPECT_EQ(parseLaunchOptions(c.args).complaint, c.complaint) << what;
    }
}

TEST(LaunchOptions, ReadsTheOptionsAfterABadArgument) {
    // The complaint does not end the parsing. The window mode and sound asked for after the bad
    // argument must still be filled in.
    const LaunchOptions o = parseLaunchOptions({"--foo", "--fullscreen", "--nosound"});
    EXPECT_EQ(o.complaint, "vornheld: unrecognized option '--foo'");
    EXPECT_EQ(o.windowedOverride, 0);
    EXPECT_TRUE(o.nosound);
}

TEST(LaunchOptions, UsageNamesEveryOptionAndEndsTheLine) {
    const std::string usage = USAGE_TEXT;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the usage line.
    EXPECT_EQ(usage.rfind("Usage: vornheld [OPTION]...\n", 0), 0u);
    for (const char* option : {"--windowed", "--fullscreen", "--nosound", "--help", "--version"}) {
        // The line break and two spaces before, and the space after, find the option only where it
        // heads its own line, not where another sentence mentions it.
        const std::string line = std::string("\n  ") + option + " ";
        EXPECT_NE(usage.find(line), std::string::npos) << option;
        // What the help lists must also be accepted, so a rename in only one of the two places
        // fails.
        EXPECT_TRUE(parseLaunchOptions({option}).complaint.empty()) << option;
    }
    EXPECT_EQ(usage.back(), '\n');
}

// The installed game runs in the player's folder: its help says so, and names it.
TEST(LaunchOptions, UsageOfTheInstalledGameNamesThePlayersFolder) {
    // An empty folder stands for a game that is not installed, and gives the plain text unchanged.
    EXPECT_EQ(usageText(""), USAGE_TEXT);
    const std::string folder = "/home/ann/.local/share/vornheld";
    const std::string usage = usageText(folder);
    EXPECT_NE(usage.find("\n  " + folder + "\n"), std::string::npos) << usage;
    EXPECT_EQ(usage.find("current folder"), std::string::npos) << usage;
    EXPECT_NE(usage.find("Settings.ini"), std::string::npos) << usage;
    // The line break and the indent are part of the match, so wrapping this help entry differently
    // means changing the test too.
    EXPECT_NE(usage.find("(default: Data in\n                 your own folder)"), std::string::npos)
        << usage;
    // Replays/ alone would be looked for where the player stands.
    EXPECT_NE(usage.find(folder + "/Replays/"), std::string::npos) << usage;
    // The opening bracket tells the bare path from the full one, which also contains "Replays/"
    // but after the folder.
    EXPECT_EQ(usage.find("(Replays/"), std::string::npos) << usage;
    // No space is asked for after the option here, unlike in the test of the plain text, as some
    // of these carry their argument's placeholder.
    for (const char* option : {"--windowed", "--replay FILE", "--check-data [FOLDER]", "--version"})
        EXPECT_NE(usage.find(std::string("\n  ") + option), std::string::npos) << option;
}

TEST(LaunchOptions, SeedTakesAWholeNumberThatFitsARoundSeed) {
    struct Case {
        std::vector<std::string> args;
        // Tells "--seed 0" from no seed at all, since seed is 0 in both.
        bool given;
        uint32_t seed;
        std::string complaint;
    };
    // The range is that of 32 bits: 4294967295 is the last accepted, 4294967296 is refused, and so
    // is a number too long even for 64 bits. Only digits pass, without sign, blank or "0x";
    // leading zeros do not mean octal, so "007" is 7. The last of two seeds wins. A refused seed
    // leaves given false and seed 0. Whatever follows "--seed" is taken as its value, so
    // "--nosound" there is an invalid seed.
    const Case cases[] = {
        {{}, false, 0, ""},
        {{"--seed", "0"}, true, 0, ""},
        {{"--seed", "12345"}, true, 12345, ""},
        {{"--nosound", "--seed", "4294967295", "--windowed"}, true, 4294967295u, ""},
        {{"--seed", "7", "--seed", "8"}, true, 8, ""},
        {{"--seed", "007"}, true, 7, ""},
        {{"--seed"}, false, 0, "vornheld: option '--seed' requires an argument"},
        {{"--seed", "4294967296"}, false, 0, "vornheld: invalid seed '4294967296'"},
        {{"--seed", "99999999999999999999999"}, false, 0,
         "vornheld: invalid seed '99999999999999999999999'"},
        {{"--seed", "-1"}, false, 0, "vornheld: invalid seed '-1'"},
        {{"--seed", "+1"}, false, 0, "vornheld: invalid seed '+1'"},
        {{"--seed", "0x10"}, false, 0, "vornheld: invalid seed '0x10'"},
        {{"--seed", "12 "}, false, 0, "vornheld: invalid seed '12 '"},
        {{"--seed", " 12"}, false, 0, "vornheld: invalid seed ' 12'"},
        {{"--seed", ""}, false, 0, "vornheld: invalid seed ''"},
        {{"--seed", "--nosound"}, false, 0, "vornheld: invalid seed '--nosound'"},
    };
    for (const Case& c : cases) {
        std::string what;
        // With the brackets touching, a blank inside an argument stands out: "[--seed][12 ]".
        for (const std::string& a : c.args) what += "[" + a + "]";
        const LaunchOptions o = parseLaunchOptions(c.args);
        EXPECT_EQ(o.seedGiven, c.given) << what;
        EXPECT_EQ(o.seed, c.seed) << what;
        EXPECT_EQ(o.complaint, c.complaint) << what;
    }
    // The seed does not eat the options after it, and the help names it.
    const LaunchOptions o = parseLaunchOptions({"--seed", "5", "--nosound"});
    EXPECT_TRUE(o.nosound);
    EXPECT_NE(std::string(USAGE_TEXT).find("\n  --seed N "), std::string::npos);
}
