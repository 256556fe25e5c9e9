// Animation sets: animations.txt, frame order, the four playing modes.
#include "engine_scratch.h"

#include "anim/animation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using scratch::Scratch;

// An animation directory under the scratch root: animations.txt as given and
// one frame folder per name with `frames` empty files (only their names matter).
static std::string makeSetDir(Scratch& s, const std::string& text,
                              const std::vector<std::pair<std::string, int>>& folders) {
    const std::string dir = s.root + "/Set";
    scratch::writeFile(dir + "/animations.txt", text);
    // A count of 0 still makes the folder, left empty. Every animation that the text describes
    // needs an entry here, because building a set whose frame folder is missing ends the process.
    for (const auto& f : folders) {
        scratch::fs::create_directories(dir + "/" + f.first);
        for (int i = 0; i < f.second; ++i)
            scratch::writeFile(dir + "/" + f.first + "/Frame" + std::to_string(i) + ".png", "");
    }
    return dir;
}

TEST(AnimationFile, LinesAreParsedLikeTheGameWritesThem) {
    Scratch s;
    displayReady = false;  // frame files are empty: keep them unloaded
    // "Long 2 1 1 " is 11 characters, so the padding brings the first piece to exactly 511 and
    // "Tail" opens the next one. One line of text thus gives two animations.
    const std::string longLine =
        "Long 2 1 1 " + std::string(511 - 11, ' ') + "Tail 0.5 0 1 \n";  // split after 511
    // Hidden is a comment, the empty line holds nothing, and "x" and the tabbed line have one
    // field each, so these four give no animation. Shoot has extra spaces between its fields and
    // words after the fourth, which are ignored.
    const std::string text =
        "Idle 0.25 1 0 \n"
        "NoSpace 0.25 1 0\n"
        "# Hidden 1 1 1 \n"
        "\n"
        "x\n"
        "Tab\t1 1 1 \n"
        "Shoot  0.5   0 7 extra fields \n" +
        longLine;
    const std::string dir = makeSetDir(
        s, text, {{"Idle", 2}, {"NoSpace", 1}, {"Shoot", 3}, {"Long", 1}, {"Tail", 1}});
    GAnimationSet set(dir);
    // Idle, NoSpace, Shoot, Long and Tail. The checks below index these five, so a wrong count
    // stops the test here.
    ASSERT_EQ(set.animations.size(), 5u);
    // A new set starts on the first animation listed.
    EXPECT_EQ(set.current, set.animations[0]);

    // What each animation must hold once built. Loop and bounce are plain yes or no here: the 7 in
    // Shoot's bounce field has to come out as true.
    struct Expect {
        const char* name;
        float speed;
        bool loop, bounce;
        size_t frames;
    };
    // The line without its trailing space is read all the same.
    const Expect expected[] = {{"Idle", 0.25f, true, false, 2},
                               {"NoSpace", 0.25f, true, false, 1},
                               {"Shoot", 0.5f, false, true, 3},
                               {"Long", 2, true, true, 1},
                               {"Tail", 0.5f, false, true, 1}};
    for (size_t i = 0; i < 5; ++i) {
        const GAnimation* a = set.animations[i];
        EXPECT_EQ(a->name, expected[i].name);
        EXPECT_EQ(a->path, dir + "/" + expected[i].name);
        EXPECT_FLOAT_EQ(a->speed, expected[i].speed) << a->name;
        EXPECT_EQ(a->loop, expected[i].loop) << a->name;
        EXPECT_EQ(a->bounce, expected[i].bounce) << a->name;
        EXPECT_EQ(a->frames.size(), expected[i].frames) << a->name;
        EXPECT_EQ(a->position, 0);
        EXPECT_EQ(a->direction, 1);
        EXPECT_FALSE(a->finished);
    }
}

TEST(AnimationFile, FramesPlayInNaturalNameOrderAndAreShared) {
    Scratch s;
    displayReady = false;
    const std::string dir = makeSetDir(s, "Spin 1 1 0 \n", {{"Spin", 0}});
    for (const char* name :
         {"Frame10.png", "Frame2.png", "Frame1.png", "Frame02b.png", "Frame002.png", "Alpha.png"})
        scratch::writeFile(dir + "/Spin/" + name, "");
    GAnimationSet one(dir);
    std::vector<std::string> names;
    // Six characters after the directory are "/Spin/", which leaves the bare file name.
    for (GBitmap* b : one.animations[0]->frames) names.push_back(b->path.substr(dir.size() + 6));
    // Digits compare as numbers, so Frame2 comes before Frame10. Frame002 and Frame2 have the same
    // number, and the one with more zeros is expected first. Frame02b follows both because its "b"
    // sorts after their point.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha.png", "Frame1.png", "Frame002.png",
                                               "Frame2.png", "Frame02b.png", "Frame10.png"}));
    // A second set of the same directory shares the cached pictures.
    GAnimationSet two(dir);
    // The lists hold pointers, so being equal means being the same pictures, not copies that look
    // alike.
    EXPECT_EQ(two.animations[0]->frames, one.animations[0]->frames);
}

// The shared frames point into the bitmap cache: once it is freed, a set reads
// its folder again and takes the pictures loaded anew, and a missing animation
// is told again.
TEST(AnimationFile, FramesFreedWithThePicturesAreNeverHandedOutAgain) {
    Scratch s;
    displayReady = false;
    const std::string dir = makeSetDir(s, "Spin 1 1 0 \n", {{"Spin", 2}});
    const std::string absent = "Warning: " + dir + " has no animation \"Gone\"";
    // The counter is global and may already have been raised, so only the difference from here
    // counts.
    const long before = animationFolderReads;
    {
        GAnimationSet one(dir);
        playAnimation(&one, "Gone");
        GAnimationSet two(dir);
        playAnimation(&two, "Gone");
    }
    EXPECT_EQ(animationFolderReads, before + 2);  // its description and its one folder
    EXPECT_EQ(s.count(absent), 1);
    // Both sets are gone by now, so nothing still points at the pictures being freed.
    freeResources();
    GAnimationSet three(dir);
    playAnimation(&three, "Gone");
    // The same two reads happen again: the remembered description and frame list went with the
    // pictures.
    EXPECT_EQ(animationFolderReads, before + 4);
    // Compares pointers: the frame must be the one the cache hands out now.
    EXPECT_EQ(three.animations[0]->frames[0], getBitmap(dir + "/Spin/Frame0.png"));
    EXPECT_EQ(s.count(absent), 2);
}

// The frame index shown after each advance, for 4 frames.
TEST(Animation, PlayingModes) {
    struct Case {
        const char* what;
        float speed;
        int loop, bounce;
        std::vector<int> shown;           // frame at construction, then after each advance
        std::vector<bool> finishedAfter;  // finished after each advance (checked as far as given)
    };
    // With 4 frames the last index is 3. Looping at 0.5, the seventh advance reaches 3.5, past the
    // end, and starts over at 0, so frame 3 shows once where the others show twice. Playing once,
    // frame 3 first shows after the third advance but finished turns true only after the fifth.
    // Bouncing shows the frame at a turn twice (3, 3, 2), and a single bounce finishes at the
    // ninth advance, back on frame 0.
    const Case cases[] = {
        {"loop", 0.5f, 1, 0, {0, 0, 1, 1, 2, 2, 3, 0, 0, 1}, {}},
        {"once", 1, 0, 0, {0, 1, 2, 3, 3, 3}, {false, false, false, false, true}},
        {"bounce once",
         1,
         0,
         1,
         {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0},
         {false, false, false, false, false, false, false, false, true}},
        {"bounce for ever",
         1,
         1,
         1,
         {0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2},
         {false, false, false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        Scratch s;
        displayReady = false;
        char line[64];
        // %g writes 0.5 and 1 without trailing zeros, giving a line such as "A 0.5 1 0 ".
        std::snprintf(line, sizeof line, "A %g %d %d \n", c.speed, c.loop, c.bounce);
        GAnimationSet set(makeSetDir(s, line, {{"A", 4}}));
        const auto& frames = set.animations[0]->frames;
        std::vector<int> shown;
        std::vector<bool> finished;
        // Turns the shown picture back into its index. A picture from outside the animation would
        // give 4, which no case expects.
        shown.push_back(
            (int)(std::find(frames.begin(), frames.end(), currentFrame(&set)) - frames.begin()));
        // Starts at 1 because shown[0] is the frame before any advance.
        for (size_t i = 1; i < c.shown.size(); ++i) {
            advanceAnimation(&set, timeStep);
            finished.push_back(set.current->finished);
            shown.push_back((int)(std::find(frames.begin(), frames.end(), currentFrame(&set)) -
                                  frames.begin()));
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        // Cuts the record to the length the case gives, so an empty list checks nothing.
        finished.resize(c.finishedAfter.size());
        EXPECT_EQ(finished, c.finishedAfter) << c.what;
    }
}

TEST(Animation, TimeStepScalesTheAdvance) {
    Scratch s;
    displayReady = false;
    // Eight frames keep the position far from the end: 3 * 0.5 gives 1.5, and 0.5 * 0.5 adds 0.25.
    GAnimationSet set(makeSetDir(s, "A 0.5 1 0 \n", {{"A", 8}}));
    timeStep = 3;
    advanceAnimation(&set, timeStep);
    EXPECT_FLOAT_EQ(set.current->position, 1.5f);
    timeStep = 0.5;
    advanceAnimation(&set, timeStep);
    EXPECT_FLOAT_EQ(set.current->position, 1.75f);
}

TEST(Animation, PlayAnimationRestartsByExactName) {
    Scratch s;
    displayReady = false;
    // Both Shoot lines use one folder; "shoot" differs only in case and counts as another name.
    GAnimationSet set(makeSetDir(s, "Idle 1 1 0 \nShoot 1 0 0 \nshoot 1 1 0 \nShoot 2 1 1 \n",
                                 {{"Idle", 3}, {"Shoot", 3}, {"shoot", 1}}));
    advanceAnimation(&set, timeStep);
    advanceAnimation(&set, timeStep);
    EXPECT_EQ(set.current->position, 2);
    playAnimation(&set, "Idle");  // already playing: starts over
    EXPECT_EQ(set.current, set.animations[0]);
    EXPECT_EQ(set.current->position, 0);

    playAnimation(&set, "Shoot");  // two of that name: the last listed wins
    EXPECT_EQ(set.current, set.animations[3]);
    // Puts the animation into a used state, so that the restart has to reset direction, finished
    // and position.
    set.current->direction = 0;
    set.current->finished = true;
    set.current->position = 2;
    playAnimation(&set, "Shoot");
    EXPECT_EQ(set.current->direction, 1);
    EXPECT_FALSE(set.current->finished);
    EXPECT_EQ(set.current->position, 0);

    playAnimation(&set, "SHOOT");
    // An unknown name leaves no animation current rather than letting the old one go on.
    EXPECT_EQ(set.current, nullptr);
    EXPECT_EQ(currentFrame(&set)->path, "Data/Missing.png");
    advanceAnimation(&set, timeStep);  // nothing to advance
}

TEST(Animation, EmptyFrameFolderShowsMissingAndNeverIndexes) {
    Scratch s;
    displayReady = false;
    // One animation for each way of meeting the end: looping, bouncing and stopping. Without
    // frames there is no last index to wrap, turn or stop at.
    const std::string text = "Empty 1 1 0 \nEmptyBounce 0.7 0 1 \nEmptyOnce 2 0 0 \n";
    GAnimationSet set(makeSetDir(s, text, {{"Empty", 0}, {"EmptyBounce", 0}, {"EmptyOnce", 0}}));
    for (const char* name : {"Empty", "EmptyBounce", "EmptyOnce"}) {
        playAnimation(&set, name);
        for (int i = 0; i < 5; ++i) {
            advanceAnimation(&set, timeStep);
            EXPECT_EQ(currentFrame(&set)->path, "Data/Missing.png") << name;
        }
    }
}

TEST(Animation, OutOfRangePositionIsClampedAndStoredBack) {
    Scratch s;
    displayReady = false;
    GAnimationSet set(makeSetDir(s, "A 1 1 0 \n", {{"A", 3}}));
    // Three frames allow indexes 0 to 2. A position of -4 becomes 0 and 7.9 becomes 2, while 1.99
    // is in range, stays as it is and shows frame 1, its fraction dropped.
    const auto& frames = set.animations[0]->frames;
    const float positions[] = {-4, 7.9f, 1.99f};
    const float stored[] = {0, 2, 1.99f};
    const int index[] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        set.current->position = positions[i];
        EXPECT_EQ(currentFrame(&set), frames[index[i]]);
        EXPECT_FLOAT_EQ(set.current->position, stored[i]);
    }
}

// Each case ends the process; its last log line says why.
TEST(AnimationDeathTest, BrokenSetDirectoriesAreFatal) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> prepare;
        std::string lastLine;  // after "Error: " and the directory
    };
    // Opening a FIFO for reading normally waits for a writer, so that case would hang if the file
    // were opened before its kind was checked.
    const Case cases[] = {
        {"no animations.txt", [](const std::string&) {}, "/animations.txt doesn't exist."},
        {"animations.txt is a folder",
         [](const std::string& d) { scratch::fs::create_directories(d + "/animations.txt"); },
         "/animations.txt is not a regular file."},
        {"animations.txt is a FIFO",
         [](const std::string& d) { mkfifo((d + "/animations.txt").c_str(), 0644); },
         "/animations.txt is not a regular file."},
        {"frame folder missing",
         [](const std::string& d) { scratch::writeFile(d + "/animations.txt", "Gone 1 1 0 \n"); },
         "/Gone"},
    };
    for (const Case& c : cases) {
        Scratch s;
        const std::string dir = s.root + "/Data/Graphics/Smoke";
        scratch::fs::create_directories(dir);
        c.prepare(dir);
        // The set is built in a child process, whose memory is lost when it ends. A log file is
        // what the parent can still read.
        const std::string logPath = s.root + "/death.log";
        EXPECT_DEATH(
            {
                openLog(logPath.c_str());
                GAnimationSet set(dir);
            },
            "")
            << c.what;
        // If the child wrote no log, last stays empty and the comparison fails.
        std::ifstream in(logPath);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        // A missing frame folder is reported in other words than a bad animations.txt, with the
        // path at the end.
        const std::string prefix = c.lastLine == "/Gone" ? "Error: No such directory " : "Error: ";
        EXPECT_EQ(last, prefix + dir + c.lastLine) << c.what;
    }
}
