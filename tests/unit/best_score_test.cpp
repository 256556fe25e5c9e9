// The score file: reading, keeping a bad file aside, writing new bests, and two
// copies of the game writing into one file.
#include "records/best_score.h"

#include "core/file_lock.h"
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

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct ScoreFolder : testing::Test {
    TempFolder folder;
    std::string root = folder.path.string();
    std::string file = root + "/Scores.txt";
    std::vector<std::string> log;
    ScoreFolder() { setLogCapture(&log); }
    ~ScoreFolder() override {
        setLogCapture(nullptr);
        readonly_folder::undo(root);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root + "/" + name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) { return folder_contents::read(root + "/" + name); }
    std::set<std::string> names() const { return folder_contents::names(root); }
    // The table the rounds of a test go into, read from the file like at start-up.
    ScoreTable table;
    std::vector<ScoreEntry> unsaved;
    BestScore load() {
        table = loadScoreTable(file);
        return bestOf(table);
    }
    bool record(BestScore& best, int32_t score) {
        ScoreEntry round;
        round.score = score;
        return recordRoundScore(table, unsaved, best, round, file);
    }
    // The score of the file's first line: the best round.
    std::string firstScore() {
        const std::string text = read("Scores.txt");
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
    EXPECT_EQ(names(), (std::set<std::string>{"Scores.txt", "Scores.txt.lock"}));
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

namespace {

// One copy of the game: what it read at start, and what it has written since.
struct Copy {
    std::string path;
    ScoreTable table;
    std::vector<ScoreEntry> unsaved;
    BestScore best;
    std::vector<ScoreEntry> mine;  // its rounds as the table holds them now

    std::string notice;  // what the screen was told at the last write

    explicit Copy(const std::string& p) : path(p), table(loadScoreTable(p)), best(bestOf(table)) {}
    void round(int32_t score, const std::string& date) {
        ScoreEntry e;
        e.score = score;
        e.date = date;
        e.seconds = score / 10;
        int rank = -1;
        recordRoundScore(table, unsaved, best, e, path, &rank, &notice);
        if (rank >= 0) mine.push_back(e);
    }
    void name(const std::string& name) {
        ASSERT_FALSE(mine.empty());
        renameRound(table, unsaved, mine.back(), name, path, &notice);
        mine.back().name = name;
    }
};

// "score name" for each line of the file, best first.
std::vector<std::string> rowsOf(const std::string& text) {
    ScoreTable t;
    if (!parseScoreTable(text, &t)) return {"(not a table)"};
    std::vector<std::string> rows;
    for (const ScoreEntry& e : t.entries) rows.push_back(std::to_string(e.score) + " " + e.name);
    return rows;
}

}  // namespace

TEST_F(ScoreFolder, TwoCopiesInOneFolderKeepEachOthersRounds) {
    struct Step {
        char copy;         // 'a' or 'b'
        int32_t score;     // a round ends with this score, or 0:
        const char* name;  // the copy's last round takes this name
    };
    struct Case {
        const char* what;
        const char* before;  // the file both copies read at start
        std::vector<Step> steps;
        std::vector<std::string> rows;
    };
    const std::string eight = "90\t\t\t0\t9\n80\t\t\t0\t8\n70\t\t\t0\t7\n60\t\t\t0\t6\n"
                              "50\t\t\t0\t5\n40\t\t\t0\t4\n30\t\t\t0\t3\n20\t\t\t0\t2\n";
    const Case cases[] = {
        {"each ends a round", "", {{'a', 500, nullptr}, {'b', 400, nullptr}}, {"500 ", "400 "}},
        {"each names its round after the other ended",
         "",
         {{'a', 500, nullptr}, {'b', 400, nullptr}, {'a', 0, "alpha"}, {'b', 0, "bravo"}},
         {"500 alpha", "400 bravo"}},
        {"the same score in the same minute, named alike",
         "",
         {{'a', 300, nullptr}, {'b', 300, nullptr}, {'a', 0, "p"}, {'b', 0, "p"}},
         {"300 p", "300 p"}},
        {"several rounds each, renamed as they come",
         "",
         {{'a', 100, nullptr},
          {'a', 0, "alpha"},
          {'b', 700, nullptr},
          {'a', 200, nullptr},
          {'b', 0, "bravo"},
          {'a', 0, "alpha"},
          {'b', 150, nullptr},
          {'b', 0, "bravo"}},
         {"700 bravo", "200 alpha", "150 bravo", "100 alpha"}},
        {"a full table: the other copy's better rounds push a round out",
         eight.c_str(),
         {{'a', 95, nullptr}, {'b', 85, nullptr}, {'b', 75, nullptr}, {'a', 0, "alpha"}},
         {"95 alpha", "90 ", "85 ", "80 ", "75 ", "70 ", "60 ", "50 ", "40 ", "30 "}},
        {"a round that fell out is not brought back by its name",
         eight.c_str(),
         {{'a', 25, nullptr}, {'b', 85, nullptr}, {'b', 65, nullptr}, {'b', 55, nullptr}, {'a', 0, "alpha"}},
         {"90 ", "85 ", "80 ", "70 ", "65 ", "60 ", "55 ", "50 ", "40 ", "30 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        if (*c.before) write("Scores.txt", c.before);
        Copy a(file), b(file);
        for (const Step& s : c.steps) {
            Copy& copy = s.copy == 'a' ? a : b;
            if (s.score > 0)
                copy.round(s.score, "2026-03-01 10:00");
            else
                copy.name(s.name);
            // What the copy shows is what the file holds after its write.
            EXPECT_EQ(rowsOf(formatScoreTable(copy.table)), rowsOf(read("Scores.txt")));
        }
        EXPECT_EQ(rowsOf(read("Scores.txt")), c.rows);
        EXPECT_EQ(a.unsaved.size() + b.unsaved.size(), 0u);
    }
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(ScoreFolder, ARoundTheFileRefusedGoesInOnceItTakesOne) {
    write("Scores.txt", "300\n");
    Copy a(file), b(file);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    a.round(500, "2026-03-01 10:00");  // refused: the player made the file read-only
    EXPECT_EQ(log, std::vector<std::string>{"Warning: The best score could not be saved to " + file + "."});
    EXPECT_EQ(read("Scores.txt"), "300\n");
    EXPECT_EQ(rowsOf(formatScoreTable(a.table)), (std::vector<std::string>{"500 ", "300 "}));
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    b.round(400, "2026-03-01 10:01");
    a.name("alpha");  // written now, its round with it
    a.round(100, "2026-03-01 10:02");
    EXPECT_EQ(rowsOf(read("Scores.txt")),
              (std::vector<std::string>{"500 alpha", "400 ", "300 ", "100 "}));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScoreFolder, AFileSpoiledMeanwhileIsKeptAsideAndTheCopysTableWritten) {
    Copy a(file);
    a.round(500, "2026-03-01 10:00");
    write("Scores.txt", "not scores");
    a.round(400, "2026-03-01 10:01");
    EXPECT_EQ(rowsOf(read("Scores.txt")), (std::vector<std::string>{"500 ", "400 "}));
    EXPECT_EQ(read("Scores.txt.corrupt"), "not scores");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Warning: " + file + " holds no score, kept as", 0), 0u) << log[0];
}

// Two processes ending rounds as fast as they can: the lock makes them take turns,
// so every round is read by the other before it writes.
TEST_F(ScoreFolder, TwoProcessesWritingAtOnceLoseNoRound) {
    const int ROUNDS = 40;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const int parity = child == 0 ? 1 : 0;  // the child's scores are odd, the parent's even
    {
        Copy copy(file);
        for (int i = 0; i < ROUNDS; ++i) copy.round(1000 + 2 * i + parity, "2026-03-01 10:00");
    }
    if (child == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> best;
    for (int s = 1000 + 2 * ROUNDS - 1; (int)best.size() < SCORE_TABLE_SIZE; --s)
        best.push_back(std::to_string(s) + " ");
    EXPECT_EQ(rowsOf(read("Scores.txt")), best);
}

TEST_F(ScoreFolder, ALockHeldTooLongIsWaitedForThenWrittenWithANote) {
    FileLock held;
    ASSERT_TRUE(takeFileLock(held, scoreLockPath(file), 0));
    EXPECT_EQ(scoreLockPath(file), file + ".lock");
    Copy a(file);
    a.round(500, "2026-03-01 10:00");
    releaseFileLock(held);
    EXPECT_EQ(rowsOf(read("Scores.txt")), std::vector<std::string>{"500 "});
    EXPECT_EQ(log, std::vector<std::string>{"Note: " + file + " was written without its lock " + file +
                                            ".lock"});
    // Beside the file a link leads to, where every copy that follows the link looks.
    fs::create_directory(root + "/elsewhere");
    fs::create_symlink("elsewhere/Scores.txt", root + "/linked.txt");
    EXPECT_EQ(scoreLockPath(root + "/linked.txt"), root + "/elsewhere/Scores.txt.lock");
}

// A Scores.txt that is a link (to a synced folder, say) stays one: the rounds go
// to the file it names, a missing one is made, a spoiled one is put aside there.
TEST_F(ScoreFolder, ALinkedTableStaysALink) {
    fs::create_directory(root + "/synced");
    const std::string target = root + "/synced/scores";
    fs::create_symlink("synced/scores", file);
    struct Case {
        const char* what;
        const char* before;  // nullptr: the file the link names is not made yet
        std::vector<std::string> warnings;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a link to no file yet", nullptr, {}, {"500 "}},
        {"a link to a table", "700\t\t\t0\t70\n", {}, {"700 ", "500 "}},
        {"a link to a spoiled file",
         "junk",
         {"Warning: " + file + " holds no score, kept as " + target + ".corrupt; no best score so far."},
         {"500 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        fs::remove(target);
        if (c.before) std::ofstream(target) << c.before;
        Copy copy(file);
        copy.round(500, "2026-03-01 10:00");
        EXPECT_EQ(log, c.warnings);
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(rowsOf(read("synced/scores")), c.rows);
    }
    EXPECT_EQ(read("synced/scores.corrupt"), "junk");
}

// A file spoiled while the game runs is met when a round is written: the log and
// the screen say what became of it, which is not "no best score so far" since the
// rounds in memory are written back.
TEST_F(ScoreFolder, ADamagedFileAtARoundsEndIsKeptAsideAndToldOnScreen) {
    struct Case {
        const char* what;
        bool atTheName;  // spoiled before the name is given, not before the round ends
    };
    for (const Case& c : {Case{"at the round's end", false}, Case{"at the name", true}}) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
        log.clear();
        Copy a(file);
        a.round(700, "2026-03-01 10:00");
        a.name("alpha");
        a.round(500, "2026-03-01 10:01");
        EXPECT_EQ(a.notice, "");
        write("Scores.txt", "not scores");
        if (c.atTheName)
            a.name("bravo");
        else
            a.round(400, "2026-03-01 10:02");
        const std::vector<std::string> rows =
            c.atTheName ? std::vector<std::string>{"700 alpha", "500 bravo"}
                        : std::vector<std::string>{"700 alpha", "500 ", "400 "};
        EXPECT_EQ(rowsOf(read("Scores.txt")), rows);
        EXPECT_EQ(rowsOf(formatScoreTable(a.table)), rows);
        EXPECT_EQ(read("Scores.txt.corrupt"), "not scores");
        EXPECT_EQ(log, std::vector<std::string>{"Warning: " + file + " holds no score, kept as " + file +
                                                ".corrupt; this run's rounds written back."});
        EXPECT_EQ(a.notice, "Damaged Scores.txt kept as Scores.txt.corrupt; rounds written back");
        // Told once: the next write finds a good file again.
        a.round(100, "2026-03-01 10:03");
        EXPECT_EQ(a.notice, "");
        EXPECT_EQ(log.size(), 1u);
    }
}

// A damaged file that cannot be put aside (the player made it read-only, or its
// folder takes no new name) stays as it is and is not written over: the rounds
// stay in memory, and the log says so once, not at every write.
TEST_F(ScoreFolder, ADamagedFileThatCannotBeMovedIsLeftAsItIs) {
    struct Case {
        const char* what;
        unsigned mode;  // of the file
        bool readOnlyFolder;
        const char* trouble;
    };
    const Case cases[] = {
        {"read for all", 0444, false, "holds no score and is read-only, left as it is"},
        {"read for the owner only", 0400, false, "holds no score and is read-only, left as it is"},
        {"in a folder that takes no new name", 0644, true, "holds no score and could not be renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readonly_folder::undo(root);
        for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
        log.clear();
        write("Scores.txt", "junk");
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (c.readOnlyFolder && !readonly_folder::make(root))
            GTEST_SKIP() << "no way to make a folder read-only here (the last case)";
        Copy a(file);
        a.round(500, "2026-03-01 10:00");
        a.name("alpha");
        a.round(300, "2026-03-01 10:01");
        EXPECT_EQ(read("Scores.txt"), "junk");
        const std::set<std::string> left = c.readOnlyFolder
                                               ? std::set<std::string>{"Scores.txt"}
                                               : std::set<std::string>{"Scores.txt", "Scores.txt.lock"};
        EXPECT_EQ(names(), left);
        EXPECT_EQ(rowsOf(formatScoreTable(a.table)), (std::vector<std::string>{"500 alpha", "300 "}));
        EXPECT_EQ(a.unsaved.size(), 2u);
        EXPECT_EQ(log, std::vector<std::string>{"Warning: " + file + " " + c.trouble +
                                                "; no best score so far."});
        EXPECT_EQ(a.notice, "Damaged Scores.txt left as it is; rounds kept in memory only");
        // Made writable again, it goes aside at the next write and the rounds are kept.
        readonly_folder::undo(root);
        ASSERT_EQ(chmod(file.c_str(), 0644), 0);
        a.round(200, "2026-03-01 10:02");
        EXPECT_EQ(rowsOf(read("Scores.txt")), (std::vector<std::string>{"500 alpha", "300 ", "200 "}));
        EXPECT_EQ(read("Scores.txt.corrupt"), "junk");
        EXPECT_EQ(a.unsaved.size(), 0u);
    }
}

// A file this player may not read (mode 000) may well hold rounds: it is left as
// it is and never written over, and the rounds of the run are kept in memory.
// Root reads any file, so as root the run is played by a child that gives root up.
TEST_F(ScoreFolder, AFileThatCannotBeReadIsLeftAsItIs) {
    write("Scores.txt", "700\t\t\t0\t70\n");
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    fs::permissions(root, fs::perms::all);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(out[0]);
        std::string said;
        const bool dropped = geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
        if (!dropped || access(file.c_str(), R_OK) == 0) {
            said = "skip";
        } else {
            std::vector<std::string> childLog;
            setLogCapture(&childLog);
            Copy a(file);
            a.round(500, "2026-03-01 10:00");
            a.name("alpha");
            a.round(300, "2026-03-01 10:01");
            for (const std::string& row : rowsOf(formatScoreTable(a.table))) said += row + "|";
            said += "unsaved " + std::to_string(a.unsaved.size()) + "|notice " + a.notice;
            for (const std::string& line : childLog) said += "\n" + line;
            setLogCapture(nullptr);
        }
        const bool sent = ::write(out[1], said.data(), said.size()) == (ssize_t)said.size();
        _exit(sent ? 0 : 1);
    }
    close(out[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, (size_t)n);
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (said == "skip") GTEST_SKIP() << "no user here for whom a file of mode 000 is unreadable";
    EXPECT_EQ(said, "500 alpha|300 |unsaved 2|notice \nWarning: " + file +
                        " could not be read, left as it is; no best score so far.");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(read("Scores.txt"), "700\t\t\t0\t70\n");
    EXPECT_EQ(names(), (std::set<std::string>{"Scores.txt", "Scores.txt.lock"}));
}

// Each level has its own best: the HUD's and the one a round must beat to be a
// new best are those of the round's level.
TEST_F(ScoreFolder, EachLevelKeepsItsOwnBest) {
    write("Scores.txt", "900\t\t\t0\t0\teasy\t100\n500\t\t\t0\t0\n300\t\t\t0\t0\thard\t50\n");
    table = loadScoreTable(file);
    struct Case {
        int32_t level;
        int32_t best;
        int32_t score;
        bool beats;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, 900, 800, false},
        {DIFFICULTY_NORMAL, 500, 600, true},
        {DIFFICULTY_HARD, 300, 400, true},
        {DIFFICULTY_HARD, 400, 350, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        BestScore best = bestOf(table, c.level);
        EXPECT_TRUE(best.known);
        EXPECT_EQ(best.value, c.best);
        ScoreEntry round;
        round.score = c.score;
        round.level = c.level;
        EXPECT_EQ(recordRoundScore(table, unsaved, best, round, file), c.beats);
        EXPECT_EQ(best.value, c.beats ? c.score : c.best);
    }
    EXPECT_EQ(loadBestScore(file, DIFFICULTY_HARD).value, 400);
    EXPECT_EQ(loadBestScore(file, DIFFICULTY_EASY).value, 900);
    // A level no round was played at has no best yet: its first round sets one.
    write("Scores.txt", "500\t\t\t0\t0\n");
    EXPECT_FALSE(loadBestScore(file, DIFFICULTY_HARD).known);
}
