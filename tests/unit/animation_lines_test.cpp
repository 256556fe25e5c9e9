// animations.txt as a modder writes it: what each line gives, what is wrong with
// it, and the warnings the game logs for a faulty set (each once).
#include "engine_scratch.h"

#include "anim/animation.h"

#include <gtest/gtest.h>

#include <algorithm>

using scratch::Scratch;

// Found by the comparisons of the test macros, so in the record's own namespace.
static bool operator==(const DataProblem& a, const DataProblem& b) {
    // All three fields count, and std::vector's own comparison calls this for each pair, so a test
    // of two problem lists also checks their order and length.
    return a.path == b.path && a.line == b.line && a.what == b.what;
}

// GoogleTest prints a value through this operator, so a failed comparison shows the described
// problem instead of the record's raw bytes.
static std::ostream& operator<<(std::ostream& out, const DataProblem& p) {
    return out << describeProblem(p);
}

namespace {

struct Read {
    std::string name;
    float speed;
    int loop, bounce;
};

// One whole file and what reading it must give. An animation and a problem can come from the same
// line, so the two lists are filled independently.
struct LineCase {
    const char* what;
    std::string text;            // the whole animations.txt
    std::vector<Read> read;      // the animations it gives
    std::vector<DataProblem> problems;  // paths relative to the set's folder
};

const std::string FILE_NAME = "animations.txt";
// Starts with a space because the cases put the count in front: "3 fields" + TOO_FEW.
const std::string TOO_FEW = " where 4 are needed: name speed loop bounce";

}  // namespace

TEST(AnimationLines, EachLineGivesItsAnimationOrSaysWhatIsWrong) {
    const Read drive{"Drive", 0.2f, 1, 0};
    const LineCase cases[] = {
        {"good", "Drive 0.2 1 0 \n", {drive}, {}},
        {"no trailing space", "Drive 0.2 1 0\n", {drive}, {}},
        {"no trailing space, no line break at the end", "Drive 0.2 1 0", {drive}, {}},
        {"CRLF", "Drive 0.2 1 0 \r\n", {drive}, {}},
        {"CRLF, no trailing space", "Drive 0.2 1 0\r\n", {drive}, {}},
        {"runs of spaces and a fifth field", "Drive   0.2 1  0 spare\n", {drive}, {}},
        {"comments, blank and space-only lines",
         "# Drive 9 9 9\n\n   \n\r\nDrive 0.2 1 0 \n", {drive}, {}},
        {"three fields", "Drive 0.2 1 \n", {}, {{FILE_NAME, 1, "3 fields" + TOO_FEW}}},
        {"one field", "Drive\n", {}, {{FILE_NAME, 1, "1 field" + TOO_FEW}}},
        {"tabs", "Drive\t0.2\t1\t0\n", {},
         {{FILE_NAME, 1, "1 field" + TOO_FEW + " (a tab separates no fields: use spaces)"}}},
        {"unknown folder", "Drivee 0.2 1 0 \n", {{"Drivee", 0.2f, 1, 0}},
         {{FILE_NAME, 1, "no frame folder \"Drivee\" beside this file"}}},
        {"comma for a point: read as the number reader reads it", "Drive 0,2 1 0 \n",
         {{"Drive", 2, 1, 0}},
         {{FILE_NAME, 1, "speed \"0,2\" is not a number (decimals take a point)"}}},
        {"words for numbers", "Drive fast yes 0 \n", {{"Drive", 0, 0, 0}},
         {{FILE_NAME, 1, "speed \"fast\" is not a number; loop \"yes\" is not a number"}}},
        {"faults counted by line, a good line between", "Drive 0.2 1 0 \n\nJeep 1\nDrive x 1 0\n",
         {drive, {"Drive", 0, 1, 0}},
         {{FILE_NAME, 3, "2 fields" + TOO_FEW}, {FILE_NAME, 4, "speed \"x\" is not a number"}}},
        {"only comments", "# nothing yet\n", {}, {{FILE_NAME, 0, "describes no animation"}}},
        {"empty file", "", {}, {{FILE_NAME, 0, "describes no animation"}}},
    };
    for (const LineCase& c : cases) {
        Scratch s;
        displayReady = false;
        const std::string dir = s.root + "/Set";
        scratch::writeFile(dir + "/" + FILE_NAME, c.text);
        // Only Drive gets a folder, which is why "Drivee" is reported and the lines naming Drive
        // bring no folder problem.
        scratch::fs::create_directories(dir + "/Drive");
        const AnimationDescription d = readAnimationDescription(dir);
        // Faults inside the lines go into problems; failure stays empty as long as the file itself
        // could be read.
        EXPECT_EQ(d.failure, "") << c.what;
        // An assertion that stops the test, since the loop below indexes d.animations by the size
        // of c.read.
        ASSERT_EQ(d.animations.size(), c.read.size()) << c.what;
        for (size_t i = 0; i < c.read.size(); ++i) {
            EXPECT_EQ(d.animations[i].name, c.read[i].name) << c.what;
            EXPECT_FLOAT_EQ(d.animations[i].speed, c.read[i].speed) << c.what;
            EXPECT_EQ(d.animations[i].loop, c.read[i].loop) << c.what;
            EXPECT_EQ(d.animations[i].bounce, c.read[i].bounce) << c.what;
        }
        // The cases are const and name the file alone. The full path depends on this round's
        // scratch root, so it is put in front in a copy.
        std::vector<DataProblem> expected = c.problems;
        for (DataProblem& p : expected) p.path = dir + "/" + p.path;
        EXPECT_EQ(d.problems, expected) << c.what;
    }
}

TEST(AnimationLines, AMissingOrUnreadableFileSaysSo) {
    Scratch s;
    // The failure is the end of a sentence without the path; the fatal log line puts the file's
    // path before it.
    EXPECT_EQ(readAnimationDescription(s.root + "/Nowhere").failure, "doesn't exist.");
    // A folder where the file should be is never opened as one.
    scratch::fs::create_directories(s.root + "/Odd/animations.txt");
    EXPECT_EQ(readAnimationDescription(s.root + "/Odd").failure, "is not a regular file.");
}

TEST(AnimationLines, ALineLongerThanTheBufferIsNamed) {
    Scratch s;
    const std::string dir = s.root + "/Set";
    // The second line has 12 + 600 = 612 characters. Its four fields lie within the first 511, and
    // the 101 left over are spaces, which count as a blank line: no third animation and no second
    // problem.
    scratch::writeFile(dir + "/animations.txt",
                       "Drive 0.2 1 0 \nDrive 1 1 1 " + std::string(600, ' ') + "\n");
    scratch::fs::create_directories(dir + "/Drive");
    const AnimationDescription d = readAnimationDescription(dir);
    ASSERT_EQ(d.problems.size(), 1u);
    EXPECT_EQ(d.problems[0].line, 2);
    EXPECT_EQ(d.problems[0].what,
              "longer than 511 characters: the rest is read as another line");
    EXPECT_EQ(d.animations.size(), 2u);
}

// The four faults that used to pass in silence, as the game meets them: its own
// folders, built twice (two jeeps, two puffs) and played by name.
TEST(AnimationLines, TheGameWarnsOnceForEachFault) {
    Scratch s;
    // The .png files written below are empty, so the pictures have to stay unloaded.
    displayReady = false;
    scratch::writeFile("Data/Graphics/TankBase/animations.txt", "Drive 0.2 1 0 \n");
    scratch::fs::create_directories("Data/Graphics/TankBase/Drive");  // emptied
    scratch::writeFile("Data/Graphics/Jeep/animations.txt", "Drive 0.4 1 \n");
    scratch::writeFile("Data/Graphics/Smoke/animations.txt", "Puff 0.3 0 0");  // trimmed
    scratch::writeFile("Data/Graphics/Smoke/Puff/00.png", "");
    scratch::writeFile("Data/Graphics/TankTop/animations.txt", "Calm 0.1 1 0 \nFire 0.4 0 0 \n");
    scratch::writeFile("Data/Graphics/TankTop/Calm/00.png", "");
    scratch::writeFile("Data/Graphics/TankTop/Fire/00.png", "");

    // The second round meets the same faults again and must add nothing to the log.
    for (int round = 0; round < 2; ++round) {
        GAnimationSet hull("Data/Graphics/TankBase");
        EXPECT_EQ(currentFrame(&hull)->path, "Data/Missing.png");
        GAnimationSet jeep("Data/Graphics/Jeep");
        // The only line has three fields, so the set has no animation to start with.
        EXPECT_EQ(jeep.current, nullptr);
        GAnimationSet smoke("Data/Graphics/Smoke");
        ASSERT_EQ(smoke.animations.size(), 1u) << "the trimmed line is read";
        EXPECT_EQ(smoke.animations[0]->frames.size(), 1u);
        GAnimationSet turret("Data/Graphics/TankTop");
        // The set holds Calm and Fire, so both names the game expects are missing. Shoot is played
        // first, yet the log must name Idle first: these two warnings come from building the set,
        // not from playing.
        playAnimation(&turret, "Shoot");
        playAnimation(&turret, "Idle");
        playAnimation(&turret, "Recoil");  // not in the manifest: said when asked for
        playAnimation(&turret, "Recoil");
        // A name the set does have works again after several it lacks.
        playAnimation(&turret, "Fire");
        EXPECT_EQ(turret.current->name, "Fire");
    }
    // In the order of the first round, one line per fault.
    const std::vector<std::string> expected = {
        "Warning: Data/Graphics/TankBase/Drive has no pictures",
        "Warning: Data/Graphics/Jeep/animations.txt line 1: 3 fields" + TOO_FEW,
        "Warning: Data/Graphics/TankTop has no animation \"Idle\"",
        "Warning: Data/Graphics/TankTop has no animation \"Shoot\"",
        "Warning: Data/Graphics/TankTop has no animation \"Recoil\"",
    };
    // The log may hold other lines too. Finding the prefix at position 0 picks out the warnings.
    std::vector<std::string> warnings;
    for (const std::string& line : s.log)
        if (line.rfind("Warning: ", 0) == 0) warnings.push_back(line);
    EXPECT_EQ(warnings, expected);
}

TEST(AnimationLines, GoodSetsOfTheGameLogNoWarning) {
    Scratch s;
    displayReady = false;
    scratch::writeFile("Data/Graphics/TankTop/animations.txt", "Idle 0.1 1 0 \nShoot 0.4 0 0\n");
    scratch::writeFile("Data/Graphics/TankTop/Idle/00.png", "");
    scratch::writeFile("Data/Graphics/TankTop/Shoot/00.png", "");
    GAnimationSet turret("Data/Graphics/TankTop");
    playAnimation(&turret, "Shoot");
    playAnimation(&turret, "Idle");
    for (const std::string& line : s.log) EXPECT_NE(line.rfind("Warning: ", 0), 0u) << line;
    // Given a list with only Idle, the check names Shoot, the other animation this folder must
    // have.
    EXPECT_EQ(missingAnimations("Data/Graphics/TankTop", {{"Idle", 1, 1, 0}}),
              std::vector<std::string>{"Shoot"});
    // A folder the game expects nothing of lacks nothing, even with an empty list.
    EXPECT_EQ(missingAnimations("Data/Graphics/Elsewhere", {}), std::vector<std::string>{});
}
