// Directory listing: regular files only, any extension; and the folders.
#include "resources/listfiles.h"

#include "core/log.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

// Fills a scratch folder with three files and two subfolders and checks that listFiles gives back
// only the files and tryListFolders only the folders. A missing directory separates the two calls:
// tryListFolders returns false, while listFiles ends the process, which the death test checks
// through the log.
TEST(ListFiles, RegularFilesOnlyAnyExtension) {
    TempFolder folder;
    const std::string dir = folder.path.string();
    for (const char* name : {"Frame1.png", "Frame10.png", "notes.txt"}) {
        FILE* f = fopen((dir + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/empty").c_str(), 0755), 0);

    std::vector<std::string> names = listFiles(dir);
    // The order of a directory listing is not fixed, so it is sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Frame1.png", "Frame10.png", "notes.txt"}));
    EXPECT_TRUE(listFiles(dir + "/empty").empty());

    std::vector<std::string> folders;
    ASSERT_TRUE(tryListFolders(dir, folders));
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"empty", "sub"}));
    folders.clear();
    EXPECT_TRUE(tryListFolders(dir + "/empty", folders));
    EXPECT_TRUE(folders.empty());
    EXPECT_FALSE(tryListFolders(dir + "/missing", folders));
}

TEST(ListFilesDeathTest, MissingDirectoryIsFatal) {
    const std::string logPath = "/tmp/vornheld_listfiles_death.log";
    // A log left by an earlier run could otherwise supply the expected last line.
    remove(logPath.c_str());
    // The statement runs in a child process, so its message can reach this one only through the
    // file.
    EXPECT_DEATH(
        {
            openLog(logPath.c_str());
            listFiles("/nonexistent/vornheld/Frames");
        },
        "");
    std::ifstream in(logPath);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_EQ(last, "Error: No such directory /nonexistent/vornheld/Frames");
    remove(logPath.c_str());
}
