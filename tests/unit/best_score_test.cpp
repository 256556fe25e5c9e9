// The score file: reading, keeping a bad file aside, writing new bests.
#include "game/best_score.h"

#include "core/log.h"
#include "folder_contents.h"
#include "readonly_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The order of the members matters: root is built from folder, and file from root.
struct ScoreFolder : testing::Test {
    TempFolder folder;
    std::string root = folder.path.string();
    std::string file = root + "/Scores.txt";
    std::vector<std::string> log;
    ScoreFolder() { setLogCapture(&log); }
    ~ScoreFolder() override {
        // The destructor body runs before the members are destroyed. The capture therefore ends
        // while log still exists, and the folder is made writable again before the destructor of
        // folder runs.
        setLogCapture(nullptr);
        readonly_folder::undo(root);
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\r\n" and "\n" as given on every platform. The temporary stream
        // closes at the end of the statement, so the text is in the file when the caller goes on.
        std::ofstream(root + "/" + name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) { return folder_contents::read(root + "/" + name); }
    std::set<std::string> names() const { return folder_contents::names(root); }
    // The table the rounds of a test go into, read from the file like at start-up.
    ScoreTable table;
    // Call this before record, which adds its round to the table filled here.
    BestScore load() {
        table = loadScoreTable(file);
        return bestOf(table);
    }
    // Only the score is set and the other fields keep their defaults. best is updated in place,
    // and the result says whether this round beat it.
    bool record(BestScore& best, int32_t score) {
        ScoreEntry round;
        round.score = score;
        return recordRoundScore(table, best, round, file);
    }
    // The score of the file's first line: the best round.
    std::string firstScore() {
        const std::string text = read("Scores.txt");
        // Cuts at the first tab or line end, so it works for a bare score as well as for a line
        // with more fields.
        return text.substr(0, text.find_first_of("\t\n"));
    }
};

}  // namespace

TEST_F(ScoreFolder, MissingFileIsNoBestScoreAndNoWarning) {
    const BestScore best = loadBestScore(file);
    EXPECT_FALSE(best.known);
    EXPECT_TRUE(log.empty());
    // Reading must not create the file either.
    EXPECT_TRUE(names().empty());
}

TEST_F(ScoreFolder, GoodFilesAreRead) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Covers both ends of the range, 0 and the largest int32_t, and shows that blanks around the
    // number and either line ending are accepted. A score of 0 counts as known, unlike a missing
    // score.
    for (const Case& c : std::vector<Case>{{"0", 0},
                                           {"12345", 12345},
                                           {"12345\n", 12345},
                                           {"  77\r\n", 77},
                                           {"2147483647", 2147483647}}) {
        write("Scores.txt", c.text);
        const BestScore best = loadBestScore(file);
        EXPECT_TRUE(best.known) << c.text;
        EXPECT_EQ(best.value, c.value) << c.text;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ScoreFolder, CorruptContentsAreKeptAsideWithAWarning) {
    // 2147483648 is one more than an int32_t can hold. The string with the zero byte is given its
    // length, as it would otherwise end at that byte and be empty.
    const std::vector<std::string> bad = {
        "",  "\n", "abc", "12abc", "-5", "1 2", "1.5", "2147483648", "99999999999999999999",
        std::string("\x00\x01\x02", 3), std::string(200, '7'),
    };
    for (const std::string& text : bad) {
        log.clear();
        // Empties the folder so that each text is set aside under the plain .corrupt name; a
        // leftover from the round before would push it on to .corrupt-2.
        for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
        write("Scores.txt", text);
        const BestScore best = loadBestScore(file);
        EXPECT_FALSE(best.known) << "'" << text << "'";
        // Renamed, not deleted: the player's old file is still there to look at.
        EXPECT_EQ(names(), std::set<std::string>{"Scores.txt.corrupt"}) << "'" << text << "'";
        EXPECT_EQ(read("Scores.txt.corrupt"), text);
        ASSERT_EQ(log.size(), 1u) << "'" << text << "'";
        EXPECT_EQ(log[0], "Warning: " + file + " holds no score, kept as " + file +
                              ".corrupt; no best score so far.");
    }
}

TEST_F(ScoreFolder, AnEarlierCorruptFileIsNotOverwritten) {
    // With .corrupt and .corrupt-2 taken, the next free number is 3.
    write("Scores.txt.corrupt", "first");
    write("Scores.txt.corrupt-2", "second");
    write("Scores.txt", "third");
    EXPECT_FALSE(loadBestScore(file).known);
    EXPECT_EQ(read("Scores.txt.corrupt"), "first");
    EXPECT_EQ(read("Scores.txt.corrupt-2"), "second");
    EXPECT_EQ(read("Scores.txt.corrupt-3"), "third");
}

TEST_F(ScoreFolder, AFolderInPlaceOfTheFileIsUnreadable) {
    fs::create_directory(file);
    EXPECT_FALSE(loadBestScore(file).known);
    // The folder is renamed like a bad file would be.
    EXPECT_TRUE(fs::is_directory(file + ".corrupt"));
    ASSERT_EQ(log.size(), 1u);
    // rfind with position 0 matches only at the start of the line, so the new name after the
    // prefix is left unchecked.
    EXPECT_EQ(log[0].rfind("Warning: " + file + " is not a readable file, kept as", 0), 0u)
        << log[0];
    // The place is free again: the next best score is saved.
    BestScore best = load();
    EXPECT_TRUE(record(best, 10));
    // A full line is the score, two empty fields and two zeros, separated by tabs.
    EXPECT_EQ(read("Scores.txt"), "10\t\t\t0\t0\n");
}

TEST_F(ScoreFolder, OnlyABetterScoreIsANewBestAndIsWritten) {
    BestScore best = load();
    EXPECT_EQ(bestScoreText(best), "");
    EXPECT_TRUE(record(best, 500));  // the first round always sets one
    EXPECT_EQ(firstScore(), "500");
    EXPECT_EQ(bestScoreText(best), "Best: 500");

    EXPECT_FALSE(record(best, 500));  // a tie is no new best
    EXPECT_FALSE(record(best, 20));
    EXPECT_EQ(firstScore(), "500");
    EXPECT_EQ(best.value, 500);

    EXPECT_TRUE(record(best, 501));
    EXPECT_EQ(firstScore(), "501");
    EXPECT_EQ(bestScoreText(best), "Best: 501");

    // What was written reads back as the best of the next run.
    const BestScore next = loadBestScore(file);
    EXPECT_TRUE(next.known);
    EXPECT_EQ(next.value, 501);
    EXPECT_TRUE(log.empty());
    // Saving leaves no other file behind in the folder.
    EXPECT_EQ(names(), std::set<std::string>{"Scores.txt"});
}

TEST_F(ScoreFolder, AReadOnlyFolderKeepsTheOldFileAndWarns) {
    write("Scores.txt", "300\n");
    BestScore best = load();
    // Comes after the writing and loading, which need the folder as it was. Where the folder
    // cannot be made read-only the test is skipped, as the save would then succeed.
    if (!readonly_folder::make(root)) GTEST_SKIP() << "no way to make a folder read-only here";
    EXPECT_TRUE(record(best, 900));  // still this session's best
    EXPECT_EQ(best.value, 900);
    // A save that fails must leave the old score whole and no partly written file beside it.
    EXPECT_EQ(read("Scores.txt"), "300\n");
    EXPECT_EQ(names(), std::set<std::string>{"Scores.txt"});
    EXPECT_EQ(log, std::vector<std::string>{"Warning: The best score could not be saved to " +
                                            file + "."});
}

TEST_F(ScoreFolder, ACorruptFileInAReadOnlyFolderStaysWhereItIs) {
    write("Scores.txt", "junk");
    // Renaming a file needs write access to its folder, so here the bad file cannot be set aside
    // and the warning has a different wording.
    if (!readonly_folder::make(root)) GTEST_SKIP() << "no way to make a folder read-only here";
    EXPECT_FALSE(loadBestScore(file).known);
    EXPECT_EQ(read("Scores.txt"), "junk");
    EXPECT_EQ(log, std::vector<std::string>{"Warning: " + file +
                                            " holds no score and could not be renamed; no best "
                                            "score so far."});
}

TEST(BestScoreText, Texts) {
    // A best of 0 is shown, while a BestScore that is not known gives an empty text.
    EXPECT_EQ(bestScoreText(BestScore{true, 0}), "Best: 0");
    EXPECT_EQ(bestScoreText(BestScore{true, 123456}), "Best: 123456");
    EXPECT_EQ(bestScoreText(BestScore{}), "");
    EXPECT_STREQ(NEW_BEST_TEXT, "New best score!");
}
