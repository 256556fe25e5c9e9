// Temporary files a crash left between writing and renaming: removed once the
// process that wrote them is gone, never while it may still be writing.
#include "core/leftover_temps.h"

#include "core/log.h"
#include "core/safe_file.h"
#include "folder_contents.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(LeftoverTemps, TheWritersIdIsReadFromTheNamesTheGameGives) {
    const struct {
        const char* name;
        long pid;
    } cases[] = {
        {"0003_2026-01-02_10-00-00_55.partial-4242.replay", 4242},
        {"Scores.partial-7.txt", 7},
        {"Screen2_1_2026 - 10_00_00-2.partial-31.png", 31},
        {"noextension.partial-9", 9},
        {"x.partial-.txt", -1},
        {"x.partial-1a.txt", -1},
        {"x.partial--1.txt", -1},
        {"x.partial-3.txt.bak", -1},
        {"x.partial-3.tar.gz", -1},
        {"partial-3.txt", -1},
        {".partial-3.txt", -1},
        {"x.partial-99999999999999999999.txt", -1},
        {"Scores.txt", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(tempWriterPid(c.name), c.pid) << c.name;
    // What safeWriteTempPath makes, read back.
    for (const char* path : {"/a/Scores.txt", "Settings.ini", "Replays/x.tar.gz", "/b/noext"}) {
        const std::string temp = safeWriteTempPath(path);
        EXPECT_EQ(tempWriterPid(temp.substr(temp.find_last_of('/') + 1)), (long)getpid()) << path;
    }
}

namespace {

struct Leftovers : testing::Test {
    TempFolder folder;
    std::string root = folder.path.string();
    std::vector<std::string> log;
    std::vector<pid_t> children;
    Leftovers() { setLogCapture(&log); }
    ~Leftovers() override {
        setLogCapture(nullptr);
        for (pid_t child : children) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    // A file written `secondsAgo` before now, by the clock.
    void leave(const std::string& name, int secondsAgo = 0) {
        std::ofstream(root + "/" + name) << "half a file";
        timespec when;
        clock_gettime(CLOCK_REALTIME, &when);
        when.tv_sec -= secondsAgo;
        const timespec times[2] = {when, when};
        utimensat(AT_FDCWD, (root + "/" + name).c_str(), times, 0);
    }
    // A process that runs until the test ends, started now.
    pid_t startProcess() {
        const pid_t child = fork();
        if (child == 0) {
            for (;;) pause();
        }
        children.push_back(child);
        return child;
    }
};

long noProcessEver() {
    std::ifstream in("/proc/sys/kernel/pid_max");
    long max = 0;
    in >> max;
    return max;  // ids run below it
}

}  // namespace

TEST_F(Leftovers, OnlyThoseWhoseWriterIsGoneAreRemoved) {
    const std::string gone = std::to_string(noProcessEver());
    const std::string self = std::to_string((long)getpid());
    const std::string later = std::to_string((long)startProcess());
    const std::set<std::string> removed = {
        "a.partial-" + gone + ".replay",
        "Scores.partial-" + gone + ".txt",
        // The id is alive, but its process started an hour after the file was
        // last written: the id was given again, the writer is gone.
        "b.partial-" + later + ".replay",
    };
    const std::set<std::string> kept = {
        // This process may be writing it.
        "c.partial-" + self + ".replay",
        // The process with this id started before the file was written.
        "d.partial-" + later + ".replay",
        // Names the game does not give.
        "notes.partial-x.txt",
        "notes.partial-" + gone + ".txt.bak",
        "Scores.txt",
    };
    for (const std::string& n : removed) leave(n, n[0] == 'b' ? 3600 : 0);
    for (const std::string& n : kept) leave(n);
    // Only files: a folder or a link of such a name is the player's.
    ASSERT_EQ(mkdir((root + "/e.partial-" + gone + ".replay").c_str(), 0755), 0);
    ASSERT_EQ(symlink("Scores.txt", (root + "/f.partial-" + gone + ".txt").c_str()), 0);

    removeLeftoverTemps(root);

    std::set<std::string> expected = kept;
    expected.insert("e.partial-" + gone + ".replay");
    expected.insert("f.partial-" + gone + ".txt");
    EXPECT_EQ(folder_contents::names(root), expected);
    std::set<std::string> said;
    for (const std::string& line : log)
        if (line.rfind("Removed a leftover temporary file: ", 0) == 0) said.insert(line);
    EXPECT_EQ(said.size(), removed.size());
    // A folder that is missing or cannot be listed removes nothing and says nothing.
    log.clear();
    removeLeftoverTemps(root + "/missing");
    EXPECT_EQ(log, std::vector<std::string>{});
}
