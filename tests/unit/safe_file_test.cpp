// Replacing files whole or not at all, as the player arranged them: links
// followed, permissions kept, read-only files left alone, new names never
// taking an old file's place.
#include "core/safe_file.h"

#include "core/file_lock.h"
#include "core/log.h"
#include "folder_contents.h"
#include "readonly_file.h"
#include "readonly_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Fixture for the tests that touch the disk. Members are built in order, so root can be taken from
// folder, and the destructor body runs before they are destroyed, so the folder's read-only state
// is undone before TempFolder goes, even when a test is skipped or stops at a failed ASSERT.
struct Folder : testing::Test {
    TempFolder folder;
    std::string root = folder.path.string();
    std::vector<std::string> log;
    Folder() { setLogCapture(&log); }
    ~Folder() override {
        // The capture holds a pointer to the log member, so it must be cleared here, before that
        // vector is destroyed, or later log lines would go through a dangling pointer.
        setLogCapture(nullptr);
        readonly_folder::undo(root);
    }
    std::string at(const std::string& name) const { return root + "/" + name; }
    static std::string read(const std::string& path) { return folder_contents::read(path); }
    std::set<std::string> names() const { return folder_contents::names(root); }
    // Uses lstat, so a link reports its own mode and not that of its target. The mask 07777 keeps
    // the setuid, setgid and sticky bits besides the nine permission bits, which the 02660 case
    // below needs. A path that cannot be read gives 0.
    static unsigned modeOf(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? (unsigned)(st.st_mode & 07777) : 0u;
    }
    // symlink_status does not follow the link, so a dangling link still counts as one. An empty
    // result means the path is missing or is something other than a link.
    static std::string linkOf(const std::string& path) {
        std::error_code ec;
        return fs::is_symlink(fs::symlink_status(path, ec)) ? fs::read_symlink(path, ec).string() : "";
    }
    static bool writeBytes(const std::string& temp, const std::string& bytes) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller is told that the writer is done.
        std::ofstream(temp, std::ios::binary) << bytes;
        return true;
    }
};

}  // namespace

TEST(SafeFileName, TemporaryNameKeepsTheFolderAndTheExtension) {
    const std::string pid = std::to_string((long)getpid());
    EXPECT_EQ(safeWriteTempPath("Scores.txt"), "Scores.partial-" + pid + ".txt");
    // The folder name holds a dot as well, so the extension has to be looked for in the last path
    // component only; the next case has a dot in the folder and none in the file name.
    EXPECT_EQ(safeWriteTempPath("/a.b/Screen1 - 2.png"), "/a.b/Screen1 - 2.partial-" + pid + ".png");
    EXPECT_EQ(safeWriteTempPath("/a.b/noext"), "/a.b/noext.partial-" + pid);
}

TEST_F(Folder, WritesANewFileAndReplacesAnOldOne) {
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "12\n", ""));
    EXPECT_EQ(read(at("Scores.txt")), "12\n");
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "3456\n", ""));
    EXPECT_EQ(read(at("Scores.txt")), "3456\n");
    EXPECT_EQ(names(), std::set<std::string>{"Scores.txt"});
}

TEST_F(Folder, AFailedWriterLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "old\n", ""));
    struct Case {
        const char* what;
        // A plain function pointer is enough because the writers below capture nothing.
        bool (*writer)(const std::string&);
    };
    const Case cases[] = {
        {"half written, then failed",
         [](const std::string& temp) {
             std::ofstream(temp) << "ne";
             return false;
         }},
        {"claims success without a file", [](const std::string&) { return true; }},
        {"nothing written, failed", [](const std::string&) { return false; }},
    };
    for (const Case& c : cases) {
        // The second case returns true and still has to fail, so the writer's word alone does not
        // decide the outcome.
        EXPECT_FALSE(writeFileSafelyWith(at("Scores.txt"), c.writer, "")) << c.what;
        EXPECT_EQ(read(at("Scores.txt")), "old\n") << c.what;
        EXPECT_EQ(names(), std::set<std::string>{"Scores.txt"}) << c.what;
    }
}

TEST_F(Folder, TheWriterGetsATemporaryPathBesideTheTarget) {
    std::string seen;
    EXPECT_TRUE(writeFileSafelyWith(at("Shot.png"), [&](const std::string& temp) {
        seen = temp;
        std::ofstream(temp, std::ios::binary) << "PNG";
        return true;
    }, ""));
    // A rename swaps a file in one step only within a single file system, which a temporary in the
    // target's own folder provides.
    EXPECT_EQ(fs::path(seen).parent_path(), fs::path(root));
    EXPECT_EQ(fs::path(seen).extension(), ".png");
    EXPECT_EQ(read(at("Shot.png")), "PNG");
    EXPECT_EQ(names(), std::set<std::string>{"Shot.png"});
}

TEST_F(Folder, UnwritablePlacesFailCleanly) {
    std::ofstream(at("plain")) << "x";
    fs::create_directory(at("adir"));
    // The file inside gives the folder content to lose, so the later read shows that the refused
    // write did not clear it away.
    std::ofstream(at("adir/inside")) << "keep";
    // A folder that does not exist, a "folder" that is a file, a target that is a folder.
    EXPECT_FALSE(writeFileSafely(at("missing/Scores.txt"), "1", "no folder"));
    EXPECT_FALSE(writeFileSafely(at("plain/Scores.txt"), "1", "a file for a folder"));
    EXPECT_FALSE(writeFileSafely(at("adir"), "1", "a folder for a file"));
    EXPECT_EQ(read(at("adir/inside")), "keep");
    // One warning each, in the caller's words.
    EXPECT_EQ(log, (std::vector<std::string>{"Warning: no folder", "Warning: a file for a folder",
                                             "Warning: a folder for a file"}));
    EXPECT_EQ(names(), (std::set<std::string>{"plain", "adir"}));
}

TEST_F(Folder, ReadOnlyFolder) {
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "old\n", ""));
    if (!readonly_folder::make(root)) GTEST_SKIP() << "no way to make a folder read-only here";
    // Scores.txt itself is still writable here; it is the folder that takes no new entries.
    // Falling back to overwriting the old file in place would make this call succeed and fail the
    // test.
    EXPECT_FALSE(writeFileSafely(at("Scores.txt"), "new\n", ""));
    EXPECT_EQ(read(at("Scores.txt")), "old\n");
    EXPECT_EQ(names(), std::set<std::string>{"Scores.txt"});
}

TEST_F(Folder, ALinkIsFollowedToTheFileItNames) {
    fs::create_directory(at("real"));
    struct Case {
        const char* what;
        std::string link, target;  // the link as written, and where it leads from root
        bool targetExists;
    };
    const Case cases[] = {
        {"an absolute link", at("real/abs.txt"), "real/abs.txt", true},
        {"a relative link", "real/rel.txt", "real/rel.txt", true},
        {"a link to a missing file", "real/new.txt", "real/new.txt", false},
        {"a link to a link", "chain", "real/last.txt", true},
    };
    std::ofstream(at("real/last.txt")) << "old";
    fs::create_symlink("real/last.txt", at("chain"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // c refers to an element of the array, so the pointer difference is its index and the
        // links are named Scores-0.txt to Scores-3.txt.
        const std::string name = std::string("Scores-") + std::to_string(&c - cases) + ".txt";
        // The file for the missing-target case is not made, so its link dangles until the write
        // creates real/new.txt. real/last.txt was made before the loop, together with the link
        // that leads to it.
        if (c.targetExists && c.target != "real/last.txt") std::ofstream(at(c.target)) << "old";
        fs::create_symlink(c.link, at(name));
        ASSERT_TRUE(writeFileSafely(at(name), "new", "W"));
        // An unchanged link text shows that the new file was put at the end of the link and not
        // over the link itself.
        EXPECT_EQ(linkOf(at(name)), c.link);
        EXPECT_EQ(read(at(c.target)), "new");
    }
    EXPECT_EQ(linkOf(at("chain")), "real/last.txt");
    // The exact set also proves that no temporary stays behind in the folder the links lead to,
    // which a look at root alone would miss.
    EXPECT_EQ(folder_contents::names(at("real")),
              (std::set<std::string>{"abs.txt", "rel.txt", "new.txt", "last.txt"}));
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(Folder, TheFileKeepsItsPermissions) {
    // Every mode here lets the owner read and write, so the file can be refilled and read back on
    // each pass. With the common umask 022 a new file could not come out as 0664 by default, so
    // that mode must be carried over on purpose.
    for (unsigned mode : {0600u, 0640u, 0664u, 0604u, 0700u, 02660u}) {
        // The trace prints the mode in decimal: 0600 shows up as 384.
        SCOPED_TRACE(mode);
        // From the second pass on the file exists already; opening it truncates the content but
        // keeps the previous mode, which the chmod then changes.
        std::ofstream(at("Settings.ini")) << "old";
        ASSERT_EQ(chmod(at("Settings.ini").c_str(), mode), 0);
        ASSERT_TRUE(writeFileSafely(at("Settings.ini"), "new", "W"));
        EXPECT_EQ(read(at("Settings.ini")), "new");
        EXPECT_EQ(modeOf(at("Settings.ini")), mode);
        // The same through a link: the file's own permissions, the link left as it was.
        fs::remove(at("link.ini"));
        // create_symlink throws if the name is taken, hence the removal first; on the first pass
        // there is nothing to remove, and that is no error.
        fs::create_symlink("Settings.ini", at("link.ini"));
        ASSERT_TRUE(writeFileSafely(at("link.ini"), "newer", "W"));
        EXPECT_EQ(modeOf(at("Settings.ini")), mode);
        EXPECT_EQ(read(at("Settings.ini")), "newer");
    }
    EXPECT_EQ(log, std::vector<std::string>{});
}

// Renaming over a file needs write permission on the folder, not on the file, so the system alone
// would let these files be replaced. The refusal has to come from a look at the file's own mode.
// With 0464 the owner gets only the owner bits, 4, even if also a member of the group that may
// write.
TEST_F(Folder, AReadOnlyFileIsRefusedWithOneWarning) {
    std::ofstream(at("target.txt")) << "old";
    struct Case {
        const char* what;
        std::string path;
        unsigned mode;  // of the file the path leads to
    };
    fs::create_symlink("target.txt", at("link.txt"));
    const Case cases[] = {
        {"read for all", at("target.txt"), 0444},
        {"read for the owner only", at("target.txt"), 0400},
        {"writable by the group, not the owner", at("target.txt"), 0464},
        {"through a link", at("link.txt"), 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ASSERT_EQ(chmod(at("target.txt").c_str(), c.mode), 0);
        EXPECT_FALSE(writeFileSafely(c.path, "new", "Scores.txt could not be saved."));
        EXPECT_EQ(read(at("target.txt")), "old");
        EXPECT_EQ(modeOf(at("target.txt")), c.mode);
        EXPECT_EQ(linkOf(at("link.txt")), "target.txt");
        EXPECT_EQ(log, std::vector<std::string>{"Warning: Scores.txt could not be saved."});
        EXPECT_EQ(names(), (std::set<std::string>{"target.txt", "link.txt"}));
    }
    // Not a file at all: a pipe in its place is not replaced either.
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);
    log.clear();
    EXPECT_FALSE(writeFileSafely(at("pipe"), "new", "pipe"));
    EXPECT_EQ(log, std::vector<std::string>{"Warning: pipe"});
    EXPECT_TRUE(fs::is_fifo(at("pipe")));
}

TEST_F(Folder, ANewFileNeverTakesAnOldOnesPlace) {
    std::ofstream(at("Shot.png")) << "first";
    fs::create_directory(at("Shot-2.png"));
    // This link leads nowhere, so a check that follows links would call the name free although it
    // is taken.
    fs::create_symlink("nowhere", at("Shot-3.png"));
    const std::string stem = at("Shot");
    auto write = [&](const std::string& bytes) {
        return writeNewFileSafely(stem, ".png", [&](const std::string& temp) { return writeBytes(temp, bytes); },
                                  "W");
    };
    // Shot.png is a file, Shot-2.png a folder and Shot-3.png a dangling link, so numbering, which
    // starts at 2, first finds room at 4. The next call then has to pass over that new file and
    // takes 5.
    EXPECT_EQ(write("second"), at("Shot-4.png"));
    EXPECT_EQ(write("third"), at("Shot-5.png"));
    EXPECT_EQ(read(at("Shot.png")), "first");
    EXPECT_EQ(read(at("Shot-4.png")), "second");
    EXPECT_EQ(read(at("Shot-5.png")), "third");
    EXPECT_EQ(linkOf(at("Shot-3.png")), "nowhere");
    EXPECT_EQ(writeNewFileSafely(at("Other"), ".png",
                                 [&](const std::string& temp) { return writeBytes(temp, "free"); }, "W"),
              at("Other.png"));
    EXPECT_EQ(names(), (std::set<std::string>{"Shot.png", "Shot-2.png", "Shot-3.png", "Shot-4.png",
                                              "Shot-5.png", "Other.png"}));
    EXPECT_EQ(log, std::vector<std::string>{});

    // A writer that fails leaves nothing and warns once.
    EXPECT_EQ(writeNewFileSafely(stem, ".png", [](const std::string&) { return false; }, "no picture"), "");
    EXPECT_EQ(log, std::vector<std::string>{"Warning: no picture"});
    EXPECT_EQ(names().size(), 6u);
}

// A name beside the file is no secret: whatever another user or an earlier run
// put at the temporary name is neither followed nor removed, another name is taken.
TEST_F(Folder, WhatLiesAtTheTemporaryNameIsLeftAlone) {
    std::ofstream(at("victim")) << "mine";
    struct Case {
        const char* what;
        // std::function is needed here because some of these lambdas capture the fixture to build
        // paths with at().
        std::function<void(const std::string& temp)> plant;
        std::function<bool(const std::string& temp)> stillThere;
    };
    const Case cases[] = {
        {"a link to another file", [&](const std::string& t) { fs::create_symlink(at("victim"), t); },
         [&](const std::string& t) { return linkOf(t) == at("victim"); }},
        {"a link to a file not made yet", [&](const std::string& t) { fs::create_symlink(at("made"), t); },
         [&](const std::string& t) { return linkOf(t) == at("made"); }},
        {"a leftover file", [](const std::string& t) { std::ofstream(t) << "left"; },
         [](const std::string& t) { return linkOf(t).empty() && read(t) == "left"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with victim alone in the folder. Removing a link removes the link and
        // not its target, so clearing up after the first case leaves victim in place.
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename() != "victim") fs::remove(e.path());
        // The test works out the same names the writing code would try first, which is possible
        // because they depend only on the path and the process id.
        const std::string replaced = safeWriteTempPath(at("Scores.txt"));
        const std::string added = safeWriteTempPath(at("Shot.png"));
        c.plant(replaced);
        c.plant(added);
        EXPECT_TRUE(writeFileSafely(at("Scores.txt"), "new", "W"));
        EXPECT_EQ(writeNewFileSafely(at("Shot"), ".png",
                                     [](const std::string& temp) { return writeBytes(temp, "PNG"); }, "W"),
                  at("Shot.png"));
        EXPECT_EQ(read(at("Scores.txt")), "new");
        // Had the planted link been renamed into place, Scores.txt would now be a link itself.
        EXPECT_EQ(linkOf(at("Scores.txt")), "");
        EXPECT_EQ(read(at("Shot.png")), "PNG");
        EXPECT_EQ(read(at("victim")), "mine");
        // Writing through the second case's link would have created this file.
        EXPECT_FALSE(fs::exists(at("made")));
        EXPECT_TRUE(c.stillThere(replaced));
        EXPECT_TRUE(c.stillThere(added));
        // Nothing of ours is left beside them.
        EXPECT_EQ(names().size(), 5u);
    }
    EXPECT_EQ(log, std::vector<std::string>{});
}

// A writer is handed a path; what stands at that path when it is done must still
// be the file made for it, or a link put there meanwhile would take the file's place.
TEST_F(Folder, ATemporaryReplacedMeanwhileIsNotPutInPlace) {
    std::ofstream(at("victim")) << "mine";
    ASSERT_TRUE(writeFileSafely(at("Scores.txt"), "old", ""));
    // The writer reports success, and reading through the temporary path would even yield a file
    // with content, so only a check of what stands at the path itself can tell that it was
    // swapped.
    auto swap = [&](const std::string& temp) {
        fs::remove(temp);
        fs::create_symlink(at("victim"), temp);
        return true;
    };
    EXPECT_FALSE(writeFileSafelyWith(at("Scores.txt"), swap, "W"));
    EXPECT_EQ(linkOf(at("Scores.txt")), "");
    EXPECT_EQ(read(at("Scores.txt")), "old");
    EXPECT_EQ(read(at("victim")), "mine");
    EXPECT_EQ(log, std::vector<std::string>{"Warning: W"});
}

// flock needs no write access: a player who may only read the lock file still
// takes turns with the other copies.
TEST_F(Folder, AReadOnlyLockFileStillLocks) {
    const std::string path = at("Scores.txt.lock");
    std::ofstream(path) << "";
    if (!readonly_file::make(path)) GTEST_SKIP() << "no way to make a file read-only here";
    // flock ties a lock to the open file description, so two separate opens in one process shut
    // each other out just as two running copies would.
    FileLock first, second;
    EXPECT_TRUE(takeFileLock(first, path, 0));
    EXPECT_FALSE(takeFileLock(second, path, 0));
    releaseFileLock(first);
    EXPECT_TRUE(takeFileLock(second, path, 0));
    releaseFileLock(second);
    // A lock file that is missing and cannot be made is no lock.
    readonly_file::undo(path);
    fs::remove(path);
    // With the lock file gone and the folder closed to new entries, the lock file cannot be made.
    // Where the folder cannot be made read-only, this last check is passed over and the results
    // above still count.
    if (readonly_folder::make(root)) {
        EXPECT_FALSE(takeFileLock(first, path, 0));
    }
}
