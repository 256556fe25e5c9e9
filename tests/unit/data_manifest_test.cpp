// The data manifest: the game's own reads without a fault, ranges are spelled
// out, and a line that cannot be read is left out with its reason.
#include "resources/data_manifest.h"

#include <gtest/gtest.h>

#include <set>

// Feeds manifest text to parseDataManifest and compares the files and the fault messages it
// yields. The built-in text must parse cleanly and agree in number with dataManifest(), the list
// that findDataFile is checked against. Small made-up texts then pin the syntax one rule at a
// time, with exact wording and line numbers.
TEST(DataManifest, TheGamesOwnListReadsWithoutAFault) {
    std::vector<std::string> problems;
    const std::vector<DataFile> files = parseDataManifest(DATA_MANIFEST_TEXT, &problems);
    // Comparing whole vectors prints the messages themselves when the list has a fault.
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(files.size(), dataManifest().size());
    std::set<DataKind> kinds;
    for (const DataFile& f : files) kinds.insert(f.kind);
    EXPECT_EQ(kinds.size(), 5u) << "pictures, animation sets, sounds, the tune and the font";
    // The placeholders stand in for whatever is missing: they must be known.
    ASSERT_NE(findDataFile("Data/Missing.png"), nullptr);
    EXPECT_EQ(findDataFile("Data/Missing.png")->kind, DATA_PICTURE);
    ASSERT_NE(findDataFile("Data/Missing.ogg"), nullptr);
    EXPECT_EQ(findDataFile("Data/Missing.ogg")->kind, DATA_SOUND);
    // A path that is not listed gives null, even under a folder that the manifest uses.
    EXPECT_EQ(findDataFile("Data/Graphics/Nothing.png"), nullptr);
}

TEST(DataManifest, LinesAndRanges) {
    struct Case {
        const char* text;
        std::vector<std::string> paths;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"picture Data/A.png\n", {"Data/A.png"}, {}},
        {"  # a comment\n\n\tsound\tData/S.ogg  \n", {"Data/S.ogg"}, {}},
        {"picture Data/F[1-3].png\n", {"Data/F1.png", "Data/F2.png", "Data/F3.png"}, {}},
        {"sound Data/Cry[9-10].ogg\n", {"Data/Cry9.ogg", "Data/Cry10.ogg"}, {}},
        {"animations Data/Set Idle Shoot\n", {"Data/Set"}, {}},
        {"bitmap Data/A.png\n", {}, {"line 1: no kind of file is called \"bitmap\""}},
        {"picture\n", {}, {"line 1: a path under Data/ must follow the kind"}},
        {"picture Graphics/A.png\n", {}, {"line 1: a path under Data/ must follow the kind"}},
        {"picture Data/A.png Idle\n", {}, {"line 1: only an animation set names animations"}},
        {"picture Data/F[3-1].png\n", {},
         {"line 1: a range is written [first-last], first no larger than last"}},
        {"picture Data/F[1].png\n", {}, {"line 1: a range is written [first-last]"}},
        {"picture Data/F1].png\n", {}, {"line 1: a ']' without its '['"}},
        {"picture Data/A.png\npicture Data/B.png\nsound Data/A.png\n",
         {"Data/A.png", "Data/B.png"}, {"line 3: Data/A.png is listed twice"}},
    };
    for (const Case& c : cases) {
        // Both lists start empty for each row, or one row's results would count against the next.
        std::vector<std::string> problems;
        std::vector<std::string> paths;
        for (const DataFile& f : parseDataManifest(c.text, &problems)) paths.push_back(f.path);
        EXPECT_EQ(paths, c.paths) << c.text;
        EXPECT_EQ(problems, c.problems) << c.text;
    }
    // The table compares only paths and problems, so the kind and the animation names are checked
    // here. The problem list is optional and left out.
    const std::vector<DataFile> set = parseDataManifest("animations Data/Set Idle Shoot\n");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].kind, DATA_ANIMATIONS);
    // The extra parentheses stop the preprocessor from taking the comma inside the braces as a
    // macro argument separator.
    EXPECT_EQ(set[0].plays, (std::vector<std::string>{"Idle", "Shoot"}));
}
