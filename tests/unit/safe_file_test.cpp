// Replacing files whole or not at all.
#include "core/safe_file.h"

#include "folder_contents.h"
#include "readonly_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks that a file write either replaces the target completely or leaves things as they were.
// Each fixture test works in its own temporary folder, calls the writer, then compares two things:
// the text of the target and the set of names in the folder. The second comparison is what exposes
// a leftover temporary file. The read-only test changes the folder itself, so the fixture's
// destructor undoes that.
struct Folder : testing::Test {
    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::string root = folder.path.string();
    // A destructor body runs before the members are destroyed, so the folder is made writable
    // again while it still exists. This also happens after a skipped or failed test.
    ~Folder() override { readonly_folder::undo(root); }
    std::string at(const std::string& name) const { return root + "/" + name; }
    static std::string read(const std::string& path) { return folder_contents::read(path); }
    std::set<std::string> names() const { return folder_contents::names(root); }
};

}  // namespace

TEST(SafeFileName, TemporaryNameKeepsTheFolderAndTheExtension) {
    const std::string pid = std::to_string((long)getpid());
    EXPECT_EQ(safeWriteTempPath("Scores.txt"), "Scores.partial-" + pid + ".txt");
    EXPECT_EQ(safeWriteTempPath("/a.b/Screen1 - 2.png"), "/a.b/Screen1 - 2.partial-" + pid + ".png");
    // Without an extension the process id goes at the very end. The dot in the folder name a.b
    // must not be taken for the start of one.
    EXPECT_EQ(safeWriteTempPath("/a.b/noext"), "/a.b/noext.partial-" + pid);
}

TEST_F(Folder, WritesANewFileAndReplacesAnOldOne) {
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "12\n"));
    EXPECT_EQ(read(at("Scores.txt")), "12\n");
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "3456\n"));
    EXPECT_EQ(read(at("Scores.txt")), "3456\n");
    EXPECT_EQ(names(), std::set<std::string>{"Scores.txt"});
}

TEST_F(Folder, AFailedWriterLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "old\n"));
    struct Case {
        const char* what;
        // A plain function pointer, so the writers below can't capture anything; they get only the
        // temporary path.
        bool (*writer)(const std::string&);
    };
    const Case cases[] = {
        {"half written, then failed",
         [](const std::string& temp) {
             // The unnamed stream closes at the end of the statement, so the half-written file is
             // really on disk when the writer reports failure.
             std::ofstream(temp) << "ne";
             return false;
         }},
        {"claims success without a file", [](const std::string&) { return true; }},
        {"nothing written, failed", [](const std::string&) { return false; }},
    };
    for (const Case& c : cases) {
        // A true result from the writer is not enough: the second case returns true but makes no
        // file, and the write must still fail.
        EXPECT_FALSE(writeFileSafelyWith(at("Scores.txt"), c.writer)) << c.what;
        EXPECT_EQ(read(at("Scores.txt")), "old\n") << c.what;
        EXPECT_EQ(names(), std::set<std::string>{"Scores.txt"}) << c.what;
    }
}

TEST_F(Folder, TheWriterGetsATemporaryPathBesideTheTarget) {
    std::string seen;
    EXPECT_TRUE(writeFileSafelyWith(at("Shot.png"), [&](const std::string& temp) {
        seen = temp;
        // The stream is closed, and its bytes written out, before the writer returns true.
        std::ofstream(temp, std::ios::binary) << "PNG";
        return true;
    }));
    EXPECT_EQ(fs::path(seen).parent_path(), fs::path(root));
    EXPECT_EQ(fs::path(seen).extension(), ".png");
    EXPECT_EQ(read(at("Shot.png")), "PNG");
    EXPECT_EQ(names(), std::set<std::string>{"Shot.png"});
}

TEST_F(Folder, UnwritablePlacesFailCleanly) {
    std::ofstream(at("plain")) << "x";
    fs::create_directory(at("adir"));
    std::ofstream(at("adir/inside")) << "keep";
    // A folder that does not exist, a "folder" that is a file, a target that is a folder.
    EXPECT_FALSE(writeFileSafely(at("missing/Scores.txt"), "1"));
    EXPECT_FALSE(writeFileSafely(at("plain/Scores.txt"), "1"));
    EXPECT_FALSE(writeFileSafely(at("adir"), "1"));
    EXPECT_EQ(read(at("adir/inside")), "keep");
    // No missing folder was created and no temporary stayed behind. The extra parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(names(), (std::set<std::string>{"plain", "adir"}));
}

TEST_F(Folder, ReadOnlyFolder) {
    // The old file has to be written before the folder becomes read-only.
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "old\n"));
    if (!readonly_folder::make(root)) GTEST_SKIP() << "no way to make a folder read-only here";
    EXPECT_FALSE(writeFileSafely(at("Scores.txt"), "new\n"));
    EXPECT_EQ(read(at("Scores.txt")), "old\n");
    EXPECT_EQ(names(), std::set<std::string>{"Scores.txt"});
}
