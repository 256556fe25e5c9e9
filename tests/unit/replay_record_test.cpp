// Recording rounds into the replay folder: the names, which files are kept, and
// a folder that cannot be written.
#include "records/replay_record.h"

#include "app/display_mode.h"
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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A name as the game writes it, `second` seconds after 10:00 on 1 March 2026.
std::string roundAt(int second, long long score, const std::string& suffix = "") {
    // Seconds above 59 carry into the minutes, so second 100 gives 10-01-40. Values below 3600
    // keep a well-formed time; one hour or more would print a minute of 60.
    char name[96];
    std::snprintf(name, sizeof name, "2026-03-01_10-%02d-%02d_%lld%s.replay", second / 60, second % 60,
                  score, suffix.c_str());
    return name;
}

// `count` rounds a second apart from `first`, all of one score.
std::vector<std::string> rounds(int count, int first = 0, long long score = 10) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.push_back(roundAt(first + i, score));
    return v;
}

// Joins two lists in order and leaves both operands as they were, since the left one is taken by
// value. Argument-dependent lookup for these types searches std, so ordinary lookup has to find
// this operator from where it is used.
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

// The files as written at the times their names give, a second apart for
// "-N" names of one second; names the game did not write at any time.
std::vector<ReplayFileInfo> writtenInOrder(const std::vector<std::string>& names) {
    // The order of the input is kept and each name gets one entry, so a caller can match files to
    // names by index.
    std::vector<ReplayFileInfo> files;
    for (const std::string& n : names) {
        std::tm when{};
        int64_t at = 0;
        // All six fields must match before a time is given. A name such as "notes.txt", or one
        // with a space where the underscore belongs, keeps the time 0. The fields are read
        // straight into the tm and corrected below, because tm counts years from 1900 and months
        // from 0.
        if (std::sscanf(n.c_str(), "%4d-%2d-%2d_%2d-%2d-%2d", &when.tm_year, &when.tm_mon, &when.tm_mday,
                        &when.tm_hour, &when.tm_min, &when.tm_sec) == 6) {
            when.tm_year -= 1900;
            when.tm_mon -= 1;
            // The time is in nanoseconds. timegm reads the fields as UTC, so the result does not
            // depend on the time zone of the machine.
            at = (int64_t)timegm(&when) * 1000000000;
            // "YYYY-MM-DD_HH-MM-SS_" takes 20 characters, so searching from index 20 skips the
            // dashes of the date and time and finds the one before a "-N" suffix. N adds N
            // microseconds: "-10" lands after "-9" and well before the next second, although as
            // text it sorts before "-2".
            const size_t dash = n.find('-', 20);
            if (dash != std::string::npos) at += std::atoll(n.c_str() + dash + 1) * 1000;
        }
        files.push_back({n, at});
    }
    return files;
}

}  // namespace

// The rule under test: the newest twenty stay, and one older round stays as well if its score
// beats all of theirs. With 25 rounds and a 900 at second 2, the newest twenty are seconds 5 to
// 24; of the five older ones second 2 stays and four go, which leaves 21 files. Equal scores
// favour the newer round, both among the old ones and against the newest twenty.
TEST(ReplayKeeping, TheNewestTwentyAndTheBestStay) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::set<std::string> removed;
    };
    // Ten rounds of second 0: the first has no suffix, the others run from "-2" to "-10". Joined
    // below with 17 rounds and one of 500 points they make 28, so eight go and "-9" and "-10" are
    // the two of this second that remain. The 500 is among the newest twenty, so no old round is
    // kept for its score.
    std::vector<std::string> sameSecond;
    for (int n = 1; n <= 10; ++n)
        sameSecond.push_back(roundAt(0, 7, n == 1 ? "" : "-" + std::to_string(n)));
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
    // The fixed seed gives the same random sequence on each run, so an order that fails can be
    // reproduced. The generator is shared, so adding or moving a case changes the orders of the
    // cases after it.
    std::mt19937 shuffler(2026);
    for (const Case& c : cases) {
        // The folder lists its files in no particular order.
        std::vector<std::string> names = c.names;
        std::shuffle(names.begin(), names.end(), shuffler);
        const std::vector<std::string> removed = replaysToRemove(writtenInOrder(names), "");
        // The order in which names are returned is not part of the rule, so they are compared as a
        // set. A set would hide a name returned twice, which the size check below catches.
        EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()), c.removed) << c.what;
        EXPECT_EQ(removed.size(), c.removed.size()) << c.what << ": a name twice";
    }
}

// Two halves that belong together: the exact text of a name, then proof that the keeping rule
// reads that text back as a round. A change to the format in one place alone fails the second
// half.
TEST(ReplayKeeping, NamesAreTheTimeAndTheScoreAndCountAsTheGamesOwn) {
    struct Case {
        int year, month, day, hour, minute, second;
        int32_t score;
        const char* name;
    };
    // Chosen for the edges of the format: fields of one digit padded to two, a score of 0, and the
    // largest score an int32_t holds.
    const Case cases[] = {
        {2026, 12, 16, 14, 3, 59, 1234, "2026-12-16_14-03-59_1234.replay"},
        {2027, 1, 5, 7, 8, 9, 0, "2027-01-05_07-08-09_0.replay"},
        {1999, 12, 31, 23, 59, 0, 2147483647, "1999-12-31_23-59-00_2147483647.replay"},
    };
    for (const Case& c : cases) {
        std::tm when{};
        // tm holds years since 1900 and months from 0, so December 2026 goes in as 126 and 11.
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
    // The month stays 0, so these are 1 to 21 January 2026 with scores 0 to 20. The best score is
    // also the newest round, so the oldest has no claim to stay.
    for (int i = 0; i < 21; ++i) {
        std::tm when{};
        when.tm_year = 126;
        when.tm_mday = 1 + i;
        written.push_back(replayFileName(when, i));
    }
    EXPECT_EQ(replaysToRemove(writtenInOrder(written), written.back()),
              std::vector<std::string>{written.front()});
}

namespace {

// One line of text for a whole tick, so that a failed comparison shows all fields at once. %a
// prints a floating-point number exactly, in hexadecimal, so two ticks that differ in the last bit
// of a value give different texts.
std::string tickText(const ReplayTick& t) {
    const PlayCommand& c = t.cmd;
    char text[256];
    std::snprintf(text, sizeof text, "step %a throttle %a steer %a aim %a,%a aspect %a gun %d next %d",
                  t.step, (double)c.throttle, (double)c.steer, (double)c.aimX, (double)c.aimY,
                  (double)t.aspect, c.fireGun, c.nextWeapon);
    return text;
}

// Gives a test an empty temporary folder, a captured log and a known game version, and puts the
// recorder's globals back afterwards. It does not set replayFolder: a test points it below root
// before the first round is recorded.
class ReplayFolder : public GameTest {
protected:
    // The temporary folder of one test, removed with all it holds in TearDown.
    std::string root;
    // Log lines gather here for the whole test. Loops that count warnings or look for a message
    // per case clear it first.
    std::vector<std::string> log;
    // The value of gameVersion before the test, put back in TearDown because the variable is
    // shared by the whole process.
    std::string keptVersion;

    void SetUp() override {
        GameTest::SetUp();
        // mkdtemp writes the unique name over the six X characters, so it needs a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/vornheld_replays_XXXXXX";
        root = mkdtemp(tmpl);
        setLogCapture(&log);
        keptVersion = gameVersion;
        gameVersion = "test-7";
    }
    void TearDown() override {
        // Dropped first, so a test that stopped in the middle of a round leaves no recording open
        // for the next one. The base class is torn down last, the reverse of SetUp.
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
        // The same values are kept here as are handed to the recorder, so a test can compare what
        // was read back with what was played, tick by tick.
        std::vector<ReplayTick> played;
        startRecording(31337);
        for (int i = 0; i < count; ++i) {
            // A round of 100 ticks or fewer ends before this, so the short rounds of the other
            // tests have one aspect throughout while the round of 130 has two.
            if (i == 100) aspectRatio = 16.0f / 9.0f;
            TickCommand cmd;
            cmd.play.aimX = 200.0f + (float)i * 1.3f;
            cmd.play.aimY = 150.0f - (float)i;
            // The input varies so that a field lost or shifted by a tick shows up: the throttle
            // changes every 25 ticks, the gun fires on every seventh, and the weapon changes once,
            // at tick 40.
            cmd.play.throttle = i % 50 < 25 ? 1.0f : -0.5f;
            cmd.play.fireGun = i % 7 == 0;
            cmd.play.nextWeapon = i == 40;
            // The pause lies outside cmd.play, the part that is recorded, so it must leave no
            // trace in the replay.
            cmd.pause = i == 41;
            // Quantized before it is both recorded and kept. Comparing with the raw values would
            // fail on rounding alone: an aim of 200 + 1.3 * i need not survive the encoding.
            quantizeCommand(cmd.play);
            // Two lengths of step, so that the steps are really stored and not taken to be 1. In
            // 64ths of a tick they are 80 and 64, both exact.
            const double step = quantizeStep(i % 3 == 0 ? 1.25 : 1.0);
            recordTick(step, cmd.play, aspectRatio);
            recordChecksum();
            ReplayTick t;
            t.step = step;
            t.cmd = cmd.play;
            t.aspect = aspectRatio;
            played.push_back(t);
        }
        // Set before the recording is finished, because the file name and the final score take the
        // score as it stands then. finishRecording keeps a round of three ticks; the test of least
        // length is made by finishQuitRecording.
        world.score = score;
        finishRecording();
        return played;
    }

    std::vector<std::string> warnings() const {
        std::vector<std::string> w;
        // rfind with position 0 can match at the start of the line alone, so a line that mentions
        // a warning further on does not count.
        for (const std::string& line : log)
            if (line.rfind("Warning", 0) == 0) w.push_back(line);
        return w;
    }
};

}  // namespace

TEST_F(ReplayFolder, ARoundIsWrittenAndReadsBackAsPlayed) {
    // The folder does not exist yet: saving the round has to create it.
    replayFolder = root + "/Replays";
    const std::vector<ReplayTick> played = playRound(130, 4321);

    EXPECT_FALSE(recording());
    const std::set<std::string> names = folder_contents::names(replayFolder);
    ASSERT_EQ(names.size(), 1u);
    const std::string name = *names.begin();
    // The start of the name depends on the clock, so the ending is what can be compared.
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
    // A checksum is stored once per REPLAY_CHECK_EVERY ticks and an unfinished stretch adds none;
    // 130 ticks hold two full ones.
    EXPECT_EQ(back.checksums.size(), 2u);
    EXPECT_EQ(back.checksums, lastReplay.checksums);
    EXPECT_FALSE(back.cut);
    // The ticks are held in their encoding and have to be unpacked before they can be indexed. The
    // sizes are asserted equal first, as the loop indexes both lists.
    const std::vector<ReplayTick> ticks = allTicks(back.ticks);
    ASSERT_EQ(ticks.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(tickText(ticks[i]), tickText(played[i])) << i;
    }
}

// The twenty old files hold the word "old" and no replay, so the choice of what goes has to rest
// on their names and times and not on their contents. Their scores are all 1, so the oldest is not
// held back as the best.
TEST_F(ReplayFolder, TheOldestRoundGoesWhenTheTwentyFirstIsWritten) {
    replayFolder = root + "/Replays";
    fs::create_directory(replayFolder);
    std::set<std::string> expected = {"notes.txt"};
    std::ofstream(replayFolder + "/notes.txt") << "mine\n";
    for (int i = 0; i < 20; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2020-01-01_00-00-%02d_1.replay", i);
        std::ofstream(replayFolder + "/" + name) << "old";
        // The first file is left out of the expected set because it is the one to go. That leaves
        // 19 old rounds and notes.txt, to which the new round is added.
        if (i > 0) expected.insert(name);
    }
    playRound(3, 50);

    std::set<std::string> names = folder_contents::names(replayFolder);
    std::set<std::string> newOnes;
    // What is in the folder but not expected. If the oldest file were still there, it would turn
    // up here beside the new round and the size check would fail.
    std::set_difference(names.begin(), names.end(), expected.begin(), expected.end(),
                        std::inserter(newOnes, newOnes.end()));
    ASSERT_EQ(newOnes.size(), 1u);
    EXPECT_NE(newOnes.begin()->find("_50.replay"), std::string::npos) << *newOnes.begin();
    names.erase(*newOnes.begin());
    EXPECT_EQ(names, expected);
}

// A failed save must cost no more than the file: the round stays in lastReplay, nothing is left
// half written in root, and the next round can be recorded.
TEST_F(ReplayFolder, AFolderThatCannotBeWrittenCostsTheReplayAndOneWarning) {
    // Root writes into read-only folders; a regular file stops anyone.
    const std::string file = root + "/file";
    std::ofstream(file) << "not a folder\n";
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
        ASSERT_EQ(w.size(), 1u) << c.what;
        EXPECT_EQ(w[0].rfind("Warning: the replay could not be saved", 0), 0u) << c.what << ": " << w[0];
        EXPECT_FALSE(recording()) << c.what;
        // The replay in memory is complete even though no file was written: all 70 ticks and the
        // score.
        EXPECT_TRUE(haveLastReplay) << c.what;
        EXPECT_EQ(lastReplay.ticks.count, 70u) << c.what;
        EXPECT_EQ(lastReplay.finalScore, 900) << c.what;
        EXPECT_EQ(folder_contents::read(file), "not a folder\n") << c.what;
        EXPECT_EQ(folder_contents::names(root), std::set<std::string>{"file"}) << c.what;

        // The next round is recorded as before.
        playRound(5, 12);
        // The log was not cleared between the two rounds, so the second failure brings the count
        // of warnings to two.
        EXPECT_EQ(lastReplay.ticks.count, 5u) << c.what;
        EXPECT_EQ(warnings().size(), 2u) << c.what;
    }
}

TEST(ReplayKeeping, TheFileJustWrittenStaysWhateverTheClockSays) {
    // Twenty rounds written a year ahead, then the clock put back: the new round's
    // name and time are older than all of theirs.
    std::vector<std::string> ahead;
    // The four digits of the year are replaced and the rest is kept, so these are seconds 0 to 19
    // of the same minute in 2027.
    for (int i = 0; i < 20; ++i) ahead.push_back(roundAt(i, 500).replace(0, 4, "2027"));
    const std::string now = roundAt(30, 10);
    std::vector<ReplayFileInfo> files = writtenInOrder(ahead + std::vector<std::string>{now});
    // By time and by score the new round is the worst of the 21, yet it stays because its name is
    // passed as the file just written. The oldest of the rounds ahead goes instead; its 500 points
    // are matched by newer rounds, so they do not save it.
    const std::vector<std::string> removed = replaysToRemove(files, now);
    EXPECT_EQ(removed, std::vector<std::string>{ahead.front()});

    // Written in one moment (a coarse clock): the file just written is the newest.
    for (ReplayFileInfo& f : files) f.modified = 7;
    EXPECT_EQ(replaysToRemove(files, now), std::vector<std::string>{ahead.front()});

    // By the time written, not by the name: a file renamed by hand to an older name
    // is still as new as when it was written.
    std::vector<ReplayFileInfo> renamed = writtenInOrder(rounds(21, 100));
    // The last file has the newest time, second 120, and now a name of second 0. Sorting by name
    // would remove it; sorting by time removes second 100.
    renamed[20].name = roundAt(0, 10, "-7");
    EXPECT_EQ(replaysToRemove(renamed, ""), std::vector<std::string>{roundAt(100, 10)});
}

TEST_F(ReplayFolder, TheRoundJustWrittenIsKeptAfterTheClockWentBack) {
    replayFolder = root + "/Replays";
    fs::create_directory(replayFolder);
    // Written a year from now, and better than the round to come.
    std::set<std::string> ahead;
    // 366 days are at least a full year, leap year or not, so the names carry a later date than
    // the new round's.
    const std::time_t later = std::time(nullptr) + 366 * 24 * 3600;
    for (int i = 0; i < 20; ++i) {
        std::tm when{};
        const std::time_t t = later + i;
        localtime_r(&t, &when);
        const std::string name = replayFileName(when, 1000 + i);
        std::ofstream(replayFolder + "/" + name) << "old";
        // The first entry is the time of access, the second that of modification. Without this the
        // files would be dated now and would not stand for rounds from the future.
        const timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (replayFolder + "/" + name).c_str(), times, 0), 0);
        ahead.insert(name);
    }
    // With 50 points against 1000 and more, this round cannot stay for its score, so its survival
    // shows that the file just written is spared as such.
    playRound(3, 50);
    const std::set<std::string> names = folder_contents::names(replayFolder);
    ASSERT_EQ(names.size(), 20u);
    std::vector<std::string> gone;
    std::set_difference(ahead.begin(), ahead.end(), names.begin(), names.end(), std::back_inserter(gone));
    // The oldest written of the rounds ahead went, the new one stayed.
    ASSERT_EQ(gone.size(), 1u);
    // The set sorts by name, which here is the order of the times, so its first element is the
    // oldest of the rounds ahead.
    EXPECT_EQ(gone[0], *ahead.begin());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("_50.replay") != std::string::npos; }),
              1);
}

// Rounds this short usually end within one second, so their names would clash. The lengths 3, 4
// and 5 tell them apart: reading all three back shows that no file took the contents of another.
TEST_F(ReplayFolder, TwoRoundsOfOneSecondAndScoreKeepBothFiles) {
    replayFolder = root + "/Replays";
    playRound(3, 77);
    playRound(4, 77);
    playRound(5, 77);
    std::set<std::string> names = folder_contents::names(replayFolder);
    ASSERT_EQ(names.size(), 3u);
    std::set<uint32_t> counts;
    for (const std::string& n : names) {
        Replay r;
        std::string reason;
        ASSERT_TRUE(decodeReplay(folder_contents::read(replayFolder + "/" + n), r, reason)) << reason;
        counts.insert(r.ticks.count);
    }
    EXPECT_EQ(counts, (std::set<uint32_t>{3, 4, 5}));
}

// A folder the game can add to but not list: root lists any folder, so the round
// is played by an ordinary user in a child process.
TEST_F(ReplayFolder, AFolderThatCannotBeListedCostsOneWarningAndTheGameGoesOn) {
    replayFolder = root + "/Replays";
    ASSERT_EQ(mkdir(replayFolder.c_str(), 0700), 0);
    // 65534 is by convention the user with no rights of its own.
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        // mkdtemp makes a folder that its owner alone can enter. Mode 0711 lets the other user
        // pass through root to the replay folder without being able to list root.
        ASSERT_EQ(chmod(root.c_str(), 0711), 0);
        ASSERT_EQ(chown(replayFolder.c_str(), nobody, nobody), 0);
    }
    // Write and search without read: files can be created and reached by name, but listing the
    // folder fails.
    ASSERT_EQ(chmod(replayFolder.c_str(), 0300), 0);
    // The child gives up root for good, which leaves the parent able to clean up. The group is
    // changed before the user, since an ordinary user may no longer change it. Exit code 10 means
    // the user could not be changed, 11 that the log or the files were not as expected. Twenty-one
    // rounds take the count past twenty, where an old one would be due to go. "Replay saved: " has
    // 14 characters, so substr(14) is the path.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(10);
            for (int round = 0; round < 21; ++round) playRound(3, 100 + round);
            const std::vector<std::string> w = warnings();
            bool ok = w.size() == 21;
            for (const std::string& line : w)
                ok = ok && line == "Warning: " + replayFolder + " could not be listed; its old replays stay.";
            // Every round was written all the same, and the game went on to the next.
            int saved = 0;
            for (const std::string& line : log)
                if (line.rfind("Replay saved: " + replayFolder + "/", 0) == 0 &&
                    access(line.substr(14).c_str(), F_OK) == 0)
                    ++saved;
            _exit(ok && saved == 21 ? 0 : 11);
        },
        testing::ExitedWithCode(0), "");
    // Readable again, so that TearDown can list the folder and remove it.
    chmod(replayFolder.c_str(), 0700);
}

TEST_F(ReplayFolder, ARecordingStopsWholeAfterThreeHoursAtAnyFrameRate) {
    replayFolder = root + "/Replays";
    struct Case {
        int fps;
        uint32_t ticks;  // three hours of recorded time in this frame rate's steps
    };
    // The steps are recorded in 64ths of a tick: 60/144 becomes 27/64, 60/1000 4/64.
    const Case cases[] = {{60, 648000}, {144, 1536000}, {1000, 10368000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        log.clear();
        fs::remove_all(replayFolder);
        const double step = quantizeStep(60.0 / c.fps);
        startRecording(99);
        TickCommand cmd;
        world.score = 0;
        // Five hundred ticks past the three hours: the round goes on unrecorded.
        for (uint32_t i = 0; i < c.ticks + 500; ++i) {
            cmd.play.fireGun = i % 600 < 30;
            recordTick(step, cmd.play, aspectRatio);
            // The score counts the ticks played, which shows later at which tick a score was
            // taken. It is raised between recordTick and recordChecksum, so after the last
            // recorded tick it equals the number of recorded ticks.
            world.score += 1;
            recordChecksum();
        }
        finishRecording();

        const std::set<std::string> names = folder_contents::names(replayFolder);
        ASSERT_EQ(names.size(), 1u);
        // Named by the score the round ended with.
        const std::string roundEnd = "_" + std::to_string(c.ticks + 500) + ".replay";
        EXPECT_EQ(names.begin()->substr(names.begin()->size() - roundEnd.size()), roundEnd);
        Replay back;
        std::string reason;
        ASSERT_TRUE(decodeReplay(folder_contents::read(replayFolder + "/" + *names.begin()), back, reason))
            << reason;
        EXPECT_EQ(back.ticks.count, c.ticks);
        // The recording ends with the tick that reaches the limit, so it may pass it by less than
        // one step.
        EXPECT_GE(back.ticks.time, REPLAY_MAX_TIME);
        EXPECT_LT(back.ticks.time, REPLAY_MAX_TIME + step);
        EXPECT_EQ(back.checksums.size(), c.ticks / REPLAY_CHECK_EVERY);
        EXPECT_EQ(back.checksums, lastReplay.checksums);
        EXPECT_TRUE(back.cut);
        // The two scores differ by the 500 unrecorded ticks: finalScore belongs to the point where
        // a playback ends, roundScore to the round the player finished.
        EXPECT_EQ(back.finalScore, (int32_t)c.ticks);  // where the recorded ticks end
        EXPECT_EQ(back.roundScore, (int32_t)(c.ticks + 500));
        // Held in its encoding: hours of steady play take kilobytes.
        EXPECT_LT(lastReplay.ticks.bytes.size(), 200000u);
        EXPECT_EQ(warnings(), std::vector<std::string>{});
    }
}

TEST_F(ReplayFolder, TheWidestAndNarrowestWindowsRecordAnAspectTheReaderTakes) {
    replayFolder = root + "/Replays";
    struct Case {
        int width, height;
        float aspect;
    };
    // 4000 x 300 is 13.33 and 1024 x 100 is 10.24, both held to the maximum, while 1000 x 100 is
    // exactly 10 and passes unchanged. 300 x 4000 is 0.075 and is raised to the minimum.
    const Case cases[] = {
        {4000, 300, MAX_ASPECT_RATIO}, {1024, 100, MAX_ASPECT_RATIO}, {32000, 1, MAX_ASPECT_RATIO},
        {1000, 100, 10.0f},           {300, 4000, MIN_ASPECT_RATIO}, {1920, 1080, 1920.0f / 1080},
    };
    initDisplayMode(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        fs::remove_all(replayFolder);
        rebuildView(c.width, c.height);
        EXPECT_EQ(aspectRatio, c.aspect);
        startRecording(5);
        recordTick(1.0, PlayCommand{}, aspectRatio);
        finishRecording();
        const std::set<std::string> names = folder_contents::names(replayFolder);
        ASSERT_EQ(names.size(), 1u);
        Replay back;
        std::string reason;
        ASSERT_TRUE(decodeReplay(folder_contents::read(replayFolder + "/" + *names.begin()), back, reason))
            << reason;
        // The recorded aspect must be the one the view was built with, already limited; decoding
        // above shows that the reader accepts it.
        EXPECT_EQ(allTicks(back.ticks).at(0).aspect, aspectRatio);
    }
    initDisplayMode(true);
    // rebuildView left the shape of the last window in this global, so it is set back for what
    // runs next.
    aspectRatio = 4.0f / 3.0f;
}

namespace {

// `count` rounds named and dated a year from now, a second apart, scored 1 and up:
// by an older version (no number) or by this one, numbered from 1, before the
// clock was put back.
std::vector<std::string> writeRoundsAYearAhead(const std::string& folder, int count, bool numbered) {
    // Filled in the order of writing, so a caller can take ahead[0] as the oldest, with or without
    // numbers.
    std::vector<std::string> names;
    const std::time_t later = std::time(nullptr) + 366 * 24 * 3600;
    for (int i = 0; i < count; ++i) {
        std::tm when{};
        const std::time_t t = later + i;
        localtime_r(&t, &when);
        const std::string name =
            numbered ? numberedReplayName(1 + i, when, 1 + i) : replayFileName(when, 1 + i);
        std::ofstream(folder + "/" + name) << "old";
        // Dated like the name, so that neither the name nor the time gives away that the file was
        // made just now.
        const timespec times[2] = {{t, 0}, {t, 0}};
        utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, 0);
        names.push_back(name);
    }
    return names;
}

}  // namespace

TEST_F(ReplayFolder, RoundsWrittenAfterTheClockWentBackAreTheLastTwentyWritten) {
    for (const bool numbered : {false, true}) {
        SCOPED_TRACE(numbered ? "rounds ahead numbered" : "rounds ahead of an older version");
        replayFolder = root + "/Replays";
        fs::remove_all(replayFolder);
        fs::create_directory(replayFolder);
        const std::vector<std::string> ahead = writeRoundsAYearAhead(replayFolder, 20, numbered);
        // Each new round is older by name and time than every file ahead, and the
        // one before it must not be the one it pushes out.
        std::vector<std::string> mine;
        // Twenty rounds push out all the files ahead; the five after that push out this loop's own
        // oldest ones.
        for (int k = 0; k < 25; ++k) {
            playRound(3, 100 + k);
            const std::set<std::string> names = folder_contents::names(replayFolder);
            std::vector<std::string> fresh;
            // Scores 100 to 124 occur once each and the rounds ahead have 1 to 20, so the ending
            // picks out this round's file whatever its number and time.
            const std::string ending = "_" + std::to_string(100 + k) + ".replay";
            for (const std::string& n : names)
                if (n.find(ending) != std::string::npos) fresh.push_back(n);
            ASSERT_EQ(fresh.size(), 1u) << k;
            mine.push_back(fresh[0]);

            // The rounds ahead go oldest written first, then this game's own, oldest first.
            std::set<std::string> expected;
            // After the first round this is ahead[1] to ahead[19] and the new file; after the
            // twentieth, none ahead and twenty new ones; after the twenty-first, the first new one
            // is gone too. The scores rise, so the best is among the newest twenty and no extra
            // file stays for it.
            for (size_t i = std::min<size_t>(k + 1, 20); i < ahead.size(); ++i) expected.insert(ahead[i]);
            for (size_t i = mine.size() > 20 ? mine.size() - 20 : 0; i < mine.size(); ++i)
                expected.insert(mine[i]);
            ASSERT_EQ(names, expected) << "after round " << k;
        }
    }
}

TEST(ReplayKeeping, NumberedRoundsGoInTheOrderOfTheirNumbers) {
    struct Case {
        const char* what;
        std::vector<ReplayFileInfo> files;  // name, time written
        std::set<std::string> removed;
    };
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    // Works on a copy of the date, so `when` still means 1 January in the checks at the end.
    // ".replay" has 7 characters, so the suffix goes in right after the score.
    auto numbered = [&](int number, int day, long long score, const std::string& suffix = "") {
        std::tm at = when;
        at.tm_mday = day;
        std::string name = numberedReplayName(number, at, (int32_t)score);
        if (!suffix.empty()) name.insert(name.size() - 7, suffix);
        return name;
    };
    // Twenty numbered 1 to 20, days and times in reverse: the numbers decide.
    std::vector<ReplayFileInfo> reversed;
    // Number 1 is dated the 27th with time 99, number 20 the 8th with time 80. An order by day or
    // by time would remove number 20 first.
    for (int n = 1; n <= 20; ++n) reversed.push_back({numbered(n, 28 - n, 10), (int64_t)(100 - n)});
    // A braced list cannot be an operand of +, so the files are joined by a function.
    auto with = [](std::vector<ReplayFileInfo> a, const std::vector<ReplayFileInfo>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // In the last case the newest twenty are numbers 3 to 22. Of the two older ones number 1 has
    // 900 points and stays, so number 2 goes, although it is the newer.
    const Case cases[] = {
        {"the lowest number goes, whatever its day and time",
         with(reversed, {{numbered(21, 1, 10), 0}}), {numbered(1, 27, 10)}},
        {"a name without a number is older than every numbered one",
         with(reversed, {{roundAt(0, 10).replace(0, 4, "2099"), 999}}),
         {roundAt(0, 10).replace(0, 4, "2099")}},
        {"numbers compare as numbers, not as text",
         with(reversed, {{numbered(100, 1, 10), 0}, {numbered(9, 1, 10, "-2"), 0}}),
         {numbered(1, 27, 10), numbered(2, 26, 10)}},
        {"the best of the oldest stays",
         with(with({{numbered(1, 27, 900), 99}},
                   std::vector<ReplayFileInfo>(reversed.begin() + 1, reversed.end())),
              {{numbered(21, 1, 10), 0}, {numbered(22, 1, 10), 0}}),
         {numbered(2, 26, 10)}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> removed = replaysToRemove(c.files, "");
        EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()), c.removed) << c.what;
        EXPECT_EQ(removed.size(), c.removed.size()) << c.what;
    }
    // The number after the largest in the folder, whatever else lies there.
    const std::vector<std::string> names = {numbered(7, 3, 10), numbered(12, 1, 10, "-2"), "99_notes.txt",
                                            roundAt(0, 10), "notes.txt"};
    // The 12 counts despite its "-2" suffix, while the 99 does not because "99_notes.txt" is no
    // round's name; otherwise the result would be 100.
    EXPECT_EQ(nextReplayNumber(names), 13);
    EXPECT_EQ(nextReplayNumber({}), 1);
    EXPECT_EQ(nextReplayNumber({roundAt(0, 10)}), 1);
    // Numbers are padded to four digits, and longer ones are written in full.
    EXPECT_EQ(numberedReplayName(7, when, 55), "0007_2026-01-01_00-00-00_55.replay");
    EXPECT_EQ(numberedReplayName(123456, when, 0), "123456_2026-01-01_00-00-00_0.replay");
}

// A round that was quit is kept if at least five seconds were played and the player did something.
// Resting the aim on one point does not count as doing something; moving it, driving or firing
// once does.
TEST_F(ReplayFolder, ARoundQuitSoonOrUntouchedIsNotKept) {
    replayFolder = root + "/Replays";
    // What the hands do on tick i of a round.
    using Hands = void (*)(int i, PlayCommand& cmd);
    const Hands still = [](int, PlayCommand&) {};
    const Hands driving = [](int i, PlayCommand& cmd) { cmd.throttle = i % 40 < 20 ? 1.0f : 0.0f; };
    // i / 30 is a whole-number division, so the aim moves by one unit every 30 ticks and x is the
    // sole input that changes.
    const Hands aiming = [](int i, PlayCommand& cmd) { cmd.aimX = 200.0f + (float)(i / 30); };
    const Hands holding = [](int, PlayCommand& cmd) { cmd.fireGun = true; };
    const Hands lateShot = [](int i, PlayCommand& cmd) { cmd.fireGun = i == 590; };
    // Time played is ticks * step * 100 / speed, at 60 to the second. 300 steps of 1, 100 steps of
    // 3 and 300 steps of 0.5 at speed 50 all come to 300, just five seconds; 299 falls short.
    const struct Case {
        const char* what;
        int ticks;
        double step;
        Hands hands;
        bool kept;
        int speed = 100;  // the round's game speed: its steps are shorter, its play as long
    } cases[] = {
        {"no tick at all", 0, 1.0, driving, false},
        {"three seconds of driving", 180, 1.0, driving, false},
        {"just under five seconds of driving", 299, 1.0, driving, false},
        {"five seconds of driving", 300, 1.0, driving, true},
        {"five seconds in long steps", 100, 3.0, driving, true},
        {"ten seconds untouched, the aim where the cursor rests", 600, 1.0, still, false},
        {"ten seconds of aiming only", 600, 1.0, aiming, true},
        {"the gun held from the first tick", 600, 1.0, holding, true},
        {"one shot near the end", 600, 1.0, lateShot, true},
        {"five seconds of driving at half speed", 300, 0.5, driving, true, 50},
        {"three seconds of driving at half speed", 180, 0.5, driving, false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(replayFolder);
        log.clear();
        startRecording(4242, RoundSetup{DIFFICULTY_NORMAL, c.speed});
        for (int i = 0; i < c.ticks; ++i) {
            PlayCommand cmd;
            // A cursor at rest still gives an aim other than zero. It is the same on each tick, so
            // the untouched round has no change to show.
            cmd.aimX = 300.0f;
            cmd.aimY = 100.0f;
            c.hands(i, cmd);
            quantizeCommand(cmd);
            recordTick(c.step, cmd, aspectRatio);
            recordChecksum();
        }
        world.score = 30;
        finishQuitRecording();
        EXPECT_FALSE(recording());
        // The folder was removed at the start of the case and need not exist when nothing was
        // saved, so a missing folder counts as no files.
        const size_t written = fs::exists(replayFolder) ? folder_contents::names(replayFolder).size() : 0;
        EXPECT_EQ(written, c.kept ? 1u : 0u);
        const bool saidSo = std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("Replay not kept: ", 0) == 0;
        });
        // The log has to say so exactly when the round is dropped. It does so as an ordinary
        // message, and the check below makes sure it is no warning.
        EXPECT_EQ(saidSo, !c.kept);
        EXPECT_EQ(warnings(), std::vector<std::string>{});
    }
}
