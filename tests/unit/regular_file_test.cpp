// The game's files are opened only when they are regular files: a FIFO, a
// device or a folder in the place of one is refused before it is opened, so
// that nothing waits on it for ever.
#include "core/regular_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;  // puts something at path
    const char* refusal;                                // "" for a file that opens
};

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

const Case CASES[] = {
    {"a regular file", [](const std::string& p) { writeText(p, "abc"); }, ""},
    {"a link to a regular file",
     [](const std::string& p) {
         writeText(p + ".real", "abc");
         ASSERT_EQ(symlink((p + ".real").c_str(), p.c_str()), 0);
     },
     ""},
    {"nothing", [](const std::string&) {}, "missing"},
    {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
     "not a regular file"},
    {"a link to a FIFO",
     [](const std::string& p) {
         ASSERT_EQ(mkfifo((p + ".fifo").c_str(), 0644), 0);
         ASSERT_EQ(symlink((p + ".fifo").c_str(), p.c_str()), 0);
     },
     "not a regular file"},
    {"a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
     "not a regular file"},
    {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
     "not a regular file"},
};

}  // namespace

TEST(RegularFile, OnlyARegularFileIsOpenedForReading) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.at("Settings.ini");
        c.make(path);
        const RegularFile f = openRegularFile(path, O_RDONLY);
        EXPECT_EQ(refusalText(f), c.refusal);
        RegularFile why;
        EXPECT_EQ(isRegularFile(path, &why), std::string(c.refusal).empty());
        EXPECT_EQ(refusalText(why), c.refusal);
        std::string bytes;
        EXPECT_EQ(readRegularFile(path, &bytes, &why), std::string(c.refusal).empty());
        if (f.fd < 0) {
            EXPECT_EQ(refusalText(why), c.refusal);
            EXPECT_EQ(bytes, "");
            continue;
        }
        EXPECT_EQ(bytes, "abc");
        // Reads block as usual, and a program the game starts does not inherit it.
        EXPECT_EQ(fcntl(f.fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(fcntl(f.fd, F_GETFD) & FD_CLOEXEC, 0);
        close(f.fd);
    }
}

TEST(RegularFile, AFileToWriteIsMadeWhenMissingButNeverOpenedInPlaceOfAFifo) {
    TempFolder folder;
    const std::string made = folder.at("gamelog.txt");
    const RegularFile f = openRegularFile(made, O_WRONLY | O_CREAT);
    ASSERT_GE(f.fd, 0) << refusalText(f);
    EXPECT_EQ(write(f.fd, "x\n", 2), 2);
    close(f.fd);
    EXPECT_TRUE(isRegularFile(made));

    // A FIFO with no reader would refuse a non-blocking writer; one with a reader
    // would take the log. Neither is opened.
    const std::string fifo = folder.at("pipe.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const RegularFile refused = openRegularFile(fifo, O_WRONLY | O_CREAT);
    EXPECT_EQ(refused.fd, -1);
    EXPECT_TRUE(refused.notRegular);
    close(reader);

    const RegularFile noFolder = openRegularFile(folder.at("no/such/gamelog.txt"), O_WRONLY | O_CREAT);
    EXPECT_EQ(noFolder.fd, -1);
    EXPECT_EQ(refusalText(noFolder), "missing");
}
