// The log file of a run: one per copy of the game, whole, never a FIFO.
#include "core/file_lock.h"
#include "core/log.h"

#include "folder_contents.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Gives each log test a folder of its own and captures the logged lines in memory beside whatever
// file is opened. The tests put something in the way of the log's name, a lock or a FIFO, then
// check which path openLog returns and what was written where.
struct LogFolder : testing::Test {
    TempFolder folder;
    std::vector<std::string> lines;
    LogFolder() { setLogCapture(&lines); }
    // The capture points at a member, so it has to end before the fixture is gone.
    ~LogFolder() override {
        closeLog();
        setLogCapture(nullptr);
    }
    std::string read(const std::string& name) const { return folder_contents::read(folder.at(name)); }
};

}  // namespace

TEST_F(LogFolder, ALogInUseByAnotherCopyIsLeftAloneForTheNextFreeName) {
    const std::string log = folder.at("gamelog.txt");
    // Text that would be lost if openLog emptied the file before finding it locked.
    std::ofstream(log) << "Log started\nthe other copy's line\n";
    // The other copies, as the game holds its log.
    FileLock first, second;
    ASSERT_TRUE(takeFileLock(first, log, 0));
    ASSERT_TRUE(takeFileLock(second, folder.at("gamelog-2.txt"), 0));

    EXPECT_EQ(openLog(log), folder.at("gamelog-3.txt"));
    logLine("Log started");
    EXPECT_EQ(read("gamelog.txt"), "Log started\nthe other copy's line\n");
    EXPECT_EQ(read("gamelog-2.txt"), "");
    EXPECT_EQ(read("gamelog-3.txt"), "Log started\n");

    // Free again: the next start takes gamelog.txt and starts it afresh.
    closeLog();
    // Only the first lock is released; gamelog-2.txt stays taken, so the plain name must be tried
    // first again.
    releaseFileLock(first);
    EXPECT_EQ(openLog(log), log);
    logLine("again");
    EXPECT_EQ(read("gamelog.txt"), "again\n");
    releaseFileLock(second);
}

TEST_F(LogFolder, ALogThatIsNoRegularFileLeavesStandardOutputOnly) {
    const std::string log = folder.at("gamelog.txt");
    // Opening a FIFO to write normally blocks until someone reads it, so an openLog that did not
    // look first could hang here.
    ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
    EXPECT_EQ(openLog(log), "");
    logLine("Log started");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Warning: " + log +
                             " is not a regular file; the log goes to standard output only.",
                         "Log started"}));
    struct stat st;
    // The FIFO must still be there, not replaced by a file.
    ASSERT_EQ(lstat(log.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
