// Recording rounds into the replay folder: the names, which files are kept, and
// a folder that cannot be written.
#include "game/replay_record.h"

#include "core/log.h"
#include "folder_contents.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// A name as the game writes it, `second` seconds after 10:00 on 1 March 2026.
std::string roundAt(int second, long long score, const std::string& suffix = "") {
    // Minutes and seconds both come from `second`: roundAt(100, 10) gives 100 / 60 = 1 and 100 %
    // 60 = 40, so the name is "2026-03-01_10-01-40_10.replay". The suffix goes after the score,
    // where a second round of the same second carries its "-2".
    char name[96];
    std::snprintf(name, sizeof name, "2026-03-01_10-%02d-%02d_%lld%s.replay", second / 60, second % 60,
                  score, suffix.c_str());
    return name;
}

// `count` rounds a second apart from `first`, all of one score.
std::vector<std::string> rounds(int count, int first = 0, long long score = 10) {
    // Consecutive seconds give each name its own place in time: rounds(20, 5) covers seconds 5 to
    // 24, in rising order.
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.push_back(roundAt(first + i, score));
    return v;
}

// std::vector has no operator+, so this lets the case table join lists in one expression. The left
// list is taken by value, which leaves the caller's own list unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Names the game did not write, some close to its own.
const std::vector<std::string> FOREIGN = {
    "notes.txt",
    "best.replay",
    "2026-03-01_10-00-00_5.replay.bak",
    "2026-03-01_10-00-00_x.replay",
    "2026-03-01_10-00-00_5-.replay",
    "2026-03-01_10-00-00_-5.replay",
    "2026-03-01_10-00-00_999999-x.replay",
    "2026-03-01_10-00-00_1234567890123.replay",
    "2026-03-01 10-00-00_5.replay",
    "1990-01-01_00-00-00_.replay",
};

}  // namespace

// Each case gives the folder's names and the ones that must go. Twenty stay for being newest, and
// the best score stays on top of them if it is older, so a folder can end with 21 rounds.
TEST(ReplayKeeping, TheNewestTwentyAndTheBestStay) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::set<std::string> removed;
    };
    // The first round of a second has no suffix and the later ones count from "-2". As text "-10"
    // sorts before "-2", so the case built on this list fails if suffixes are compared as text
    // instead of as numbers.
    std::vector<std::string> sameSecond;
    for (int n = 1; n <= 10; ++n)
        sameSecond.push_back(roundAt(0, 7, n == 1 ? "" : "-" + std::to_string(n)));
    // Worked from the table: in "25, the best among the oldest" seconds 5 to 24 are the newest
    // twenty, second 2 stays for its 900, and the other four go. With ten rounds of one second
    // there are 10 + 17 + 1 = 28 names; the 18 later rounds leave two places, which "-9" and "-10"
    // take.
    const Case cases[] = {
        {"an empty folder", {}, {}},
        {"fewer than 20", rounds(5), {}},
        {"exactly 20", rounds(20), {}},
        {"21, the best the newest", rounds(20) + std::vector<std::string>{roundAt(20, 500)},
         {roundAt(0, 10)}},
        {"25, the best among the oldest",
         std::vector<std::string>{roundAt(0, 10), roundAt(1, 10), roundAt(2, 900), roundAt(3, 10),
                                  roundAt(4, 10)} +
             rounds(20, 5),
         {roundAt(0, 10), roundAt(1, 10), roundAt(3, 10), roundAt(4, 10)}},
        {"25, the best the very oldest", std::vector<std::string>{roundAt(0, 900)} + rounds(24, 1),
         {roundAt(1, 10), roundAt(2, 10), roundAt(3, 10), roundAt(4, 10)}},
        {"two old rounds share the best score: one of them stays, the newer",
         std::vector<std::string>{roundAt(0, 900), roundAt(1, 900)} + rounds(20, 2),
         {roundAt(0, 900)}},
        {"an old round ties the best of the newest twenty: it goes",
         std::vector<std::string>{roundAt(0, 900)} + rounds(19, 1) +
             std::vector<std::string>{roundAt(20, 900)},
         {roundAt(0, 900)}},
        {"names the game did not write neither count nor go", rounds(20) + FOREIGN, {}},
        {"names the game did not write stay when rounds go", FOREIGN + rounds(22, 100),
         {roundAt(100, 10), roundAt(101, 10)}},
        {"ten rounds of one second, -2 to -10: the last written stay",
         sameSecond + rounds(17, 1) + std::vector<std::string>{roundAt(18, 500)},
         {roundAt(0, 7), roundAt(0, 7, "-2"), roundAt(0, 7, "-3"), roundAt(0, 7, "-4"),
          roundAt(0, 7, "-5"), roundAt(0, 7, "-6"), roundAt(0, 7, "-7"), roundAt(0, 7, "-8")}},
        {"rounds of earlier days and years are older",
         std::vector<std::string>{"2025-12-31_23-59-59_10.replay"} + rounds(20) +
             std::vector<std::string>{"2026-01-01_00-00-00_10.replay"},
         {"2025-12-31_23-59-59_10.replay", "2026-01-01_00-00-00_10.replay"}},
    };
    // A fixed seed repeats the same shuffles on each run, so a failure that depends on the order
    // can be reproduced.
    std::mt19937 shuffler(2026);
    for (const Case& c : cases) {
        // The folder lists its files in no particular order.
        std::vector<std::string> names = c.names;
        std::shuffle(names.begin(), names.end(), shuffler);
        const std::vector<std::string> removed = replaysToRemove(names);
        EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()), c.removed) << c.what;
        // Turning the result into a set merges repeated names, so the count is compared too.
        // Without it a name returned twice would pass.
        EXPECT_EQ(removed.size(), c.removed.size()) << c.what << ": a name twice";
    }
}

// The writer and the keeping rule have to agree on the format. The first half pins the exact text,
// the second feeds generated names to replaysToRemove.
TEST(ReplayKeeping, NamesAreTheTimeAndTheScoreAndCountAsTheGamesOwn) {
    struct Case {
        int year, month, day, hour, minute, second;
        int32_t score;
        const char* name;
    };
    // The cases cover padding of single digits, a score of zero, and the largest int32_t, whose
    // ten digits must still come out whole.
    const Case cases[] = {
        {2026, 12, 16, 14, 3, 59, 1234, "2026-12-16_14-03-59_1234.replay"},
        {2027, 1, 5, 7, 8, 9, 0, "2027-01-05_07-08-09_0.replay"},
        {1999, 12, 31, 23, 59, 0, 2147483647, "1999-12-31_23-59-00_2147483647.replay"},
    };
    for (const Case& c : cases) {
        // Zeroing the struct matters because std::tm has more fields than are set here. Its year
        // counts from 1900 and its month from 0, so December 2026 is stored as 126 and 11.
        std::tm when{};
        when.tm_year = c.year - 1900;
        when.tm_mon = c.month - 1;
        when.tm_mday = c.day;
        when.tm_hour = c.hour;
        when.tm_min = c.minute;
        when.tm_sec = c.second;
        EXPECT_EQ(replayFileName(when, c.score), c.name);
    }
    // What the game writes, the keeping rule must recognise: 21 rounds, the oldest goes.
    std::vector<std::string> written;
    // Year 126 with month 0 is January 2026, and i runs over days 1 to 21. The score rises with
    // the day, so the newest round is also the best and nothing protects the first one.
    for (int i = 0; i < 21; ++i) {
        std::tm when{};
        when.tm_year = 126;
        when.tm_mday = 1 + i;
        written.push_back(replayFileName(when, i));
    }
    EXPECT_EQ(replaysToRemove(written), std::vector<std::string>{written.front()});
}

namespace {

// The %a format prints a floating-point number exactly, so equal texts mean equal values, with no
// tolerance, and a failure shows both ticks in full. The pause flag is left out; the round-trip
// test checks it by itself.
std::string tickText(const ReplayTick& t) {
    const TickCommand& c = t.cmd;
    char text[256];
    std::snprintf(text, sizeof text, "step %a throttle %a steer %a aim %a,%a aspect %a gun %d next %d",
                  t.step, (double)c.throttle, (double)c.steer, (double)c.aimX, (double)c.aimY,
                  (double)t.aspect, c.fireGun, c.nextWeapon);
    return text;
}

// Gives each test an empty temporary folder, a captured log and a known game version. Tests set
// replayFolder themselves, then call playRound and look at the disk, the log and lastReplay.
class ReplayFolder : public GameTest {
protected:
    std::string root;
    std::vector<std::string> log;
    std::string keptVersion;

    void SetUp() override {
        GameTest::SetUp();
        // mkdtemp overwrites the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vornheld_replays_XXXXXX";
        root = mkdtemp(tmpl);
        setLogCapture(&log);
        // The version is swapped for a fixed text so that the test can look for it in the decoded
        // replay; TearDown puts the kept one back.
        keptVersion = gameVersion;
        gameVersion = "test-7";
    }
    void TearDown() override {
        // Recording state, folder, last replay and version are put back before the base fixture
        // tears down, so the next test doesn't inherit them.
        dropRecording();
        replayFolder.clear();
        lastReplay = Replay{};
        haveLastReplay = false;
        gameVersion = keptVersion;
        fs::remove_all(root);
        GameTest::TearDown();
    }

    // A round of `count` ticks, the view widening after 100; what was recorded, quantized
    // as the game quantizes it.
    std::vector<ReplayTick> playRound(int count, int32_t score) {
        // The expected ticks are built here alongside the recording and not taken from the
        // recorder, so the comparison has an independent side.
        std::vector<ReplayTick> played;
        startRecording(31337);
        for (int i = 0; i < count; ++i) {
            // Only rounds of more than 100 ticks reach the wider view. In the 130-tick round ticks
            // 0 to 99 have the old aspect and ticks 100 to 129 have 16:9.
            if (i == 100) aspectRatio = 16.0f / 9.0f;
            TickCommand cmd;
            cmd.aimX = 200.0f + (float)i * 1.3f;
            cmd.aimY = 150.0f - (float)i;
            cmd.throttle = i % 50 < 25 ? 1.0f : -0.5f;
            cmd.fireGun = i % 7 == 0;
            cmd.nextWeapon = i == 40;
            cmd.pause = i == 41;
            // Quantizing comes before both the recording and the expected copy. Values such as 200
            // + 1.3 * i would otherwise differ from what is read back, and the exact comparison
            // would fail.
            quantizeCommand(cmd);
            const double step = quantizeStep(i % 3 == 0 ? 1.25 : 1.0);
            recordTick(step, cmd);
            recordChecksum();
            ReplayTick t;
            t.step = step;
            t.cmd = gameplayOf(cmd);
            t.aspect = aspectRatio;
            played.push_back(t);
        }
        // The score is set before the recording is finished, because it has to end up in the file
        // name and in finalScore.
        world.score = score;
        finishRecording();
        return played;
    }

    std::vector<std::string> warnings() const {
        std::vector<std::string> w;
        // rfind with position 0 can match only at the start of the line, so a line that mentions
        // "Warning" further on is not counted.
        for (const std::string& line : log)
            if (line.rfind("Warning", 0) == 0) w.push_back(line);
        return w;
    }
};

}  // namespace

TEST_F(ReplayFolder, ARoundIsWrittenAndReadsBackAsPlayed) {
    // This folder does not exist yet, as SetUp made only its parent; saving has to create it.
    replayFolder = root + "/Replays";
    const std::vector<ReplayTick> played = playRound(130, 4321);

    EXPECT_FALSE(recording());
    const std::set<std::string> names = folder_contents::names(replayFolder);
    ASSERT_EQ(names.size(), 1u);
    const std::string name = *names.begin();
    // Only the ending is compared, since the front of the name holds the time of the run.
    EXPECT_EQ(name.substr(name.size() - std::string("_4321.replay").size()), "_4321.replay");
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    const std::string saved = "Replay saved: " + replayFolder + "/" + name;
    EXPECT_NE(std::find(log.begin(), log.end(), saved), log.end());

    Replay back;
    std::string reason;
    ASSERT_TRUE(decodeReplay(folder_contents::read(replayFolder + "/" + name), back, reason)) << reason;
    EXPECT_EQ(back.version, "test-7");
    EXPECT_EQ(back.seed, 31337u);
    EXPECT_EQ(back.finalScore, 4321);
    // recordChecksum was called once for each of the 130 ticks, yet two checksums are kept, so it
    // does not store one at each call.
    EXPECT_EQ(back.checksums.size(), 2u);
    EXPECT_EQ(back.checksums, lastReplay.checksums);
    // The size is asserted first because the loop indexes both lists with the same i.
    ASSERT_EQ(back.ticks.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(tickText(back.ticks[i]), tickText(played[i])) << i;
        ASSERT_FALSE(back.ticks[i].cmd.pause) << i;
    }
}

TEST_F(ReplayFolder, TheOldestRoundGoesWhenTheTwentyFirstIsWritten) {
    replayFolder = root + "/Replays";
    fs::create_directory(replayFolder);
    std::set<std::string> expected = {"notes.txt"};
    std::ofstream(replayFolder + "/notes.txt") << "mine\n";
    // The files hold "old", which is no replay, so the choice of what to remove has to work from
    // names alone. Second 00 is left out of `expected`, because it is the one that must go.
    for (int i = 0; i < 20; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2020-01-01_00-00-%02d_1.replay", i);
        std::ofstream(replayFolder + "/" + name) << "old";
        if (i > 0) expected.insert(name);
    }
    playRound(3, 50);

    std::set<std::string> names = folder_contents::names(replayFolder);
    std::set<std::string> newOnes;
    // set_difference needs sorted ranges, which std::set provides. What remains is the new file,
    // whose exact name depends on the clock.
    std::set_difference(names.begin(), names.end(), expected.begin(), expected.end(),
                        std::inserter(newOnes, newOnes.end()));
    ASSERT_EQ(newOnes.size(), 1u);
    EXPECT_NE(newOnes.begin()->find("_50.replay"), std::string::npos) << *newOnes.begin();
    names.erase(*newOnes.begin());
    EXPECT_EQ(names, expected);
}

TEST_F(ReplayFolder, AFolderThatCannotBeWrittenCostsTheReplayAndOneWarning) {
    // Root writes into read-only folders; a regular file stops anyone.
    const std::string file = root + "/file";
    std::ofstream(file) << "not a folder\n";
    // The first case fails because a folder can't be made beneath a regular file, the second
    // because the folder's own name belongs to one.
    const struct {
        const char* what;
        std::string folder;
    } cases[] = {
        {"a folder under a regular file", file + "/Replays"},
        {"a regular file", file},
    };
    for (const auto& c : cases) {
        log.clear();
        replayFolder = c.folder;
        playRound(70, 900);

        const std::vector<std::string> w = warnings();
        // This must stop the test on a mismatch, since the next line reads w[0].
        ASSERT_EQ(w.size(), 1u) << c.what;
        EXPECT_EQ(w[0].rfind("Warning: the replay could not be saved", 0), 0u) << c.what << ": " << w[0];
        EXPECT_FALSE(recording()) << c.what;
        EXPECT_TRUE(haveLastReplay) << c.what;
        // The failed save loses only the file: the 70 ticks and the score are still in memory as
        // the last replay.
        EXPECT_EQ(lastReplay.ticks.size(), 70u) << c.what;
        EXPECT_EQ(lastReplay.finalScore, 900) << c.what;
        EXPECT_EQ(folder_contents::read(file), "not a folder\n") << c.what;
        EXPECT_EQ(folder_contents::names(root), std::set<std::string>{"file"}) << c.what;

        // The next round is recorded as before.
        playRound(5, 12);
        EXPECT_EQ(lastReplay.ticks.size(), 5u) << c.what;
        // The log is not cleared between the two rounds, so two lines mean one warning for each
        // failed save.
        EXPECT_EQ(warnings().size(), 2u) << c.what;
    }
}
