// --check-data: how the option takes its folder, the problem lines, and the Ogg
// page walk that catches the cut-off sounds Allegro's decoder lets through.
#include "app/data_check.h"
#include "app/options.h"
#include "resources/ogg_pages.h"
#include "temp_folder.h"

#include <allegro5/allegro.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A plain word right after --check-data is its folder; an option there leaves the default "Data"
// and is read in its own right. A word before it, or a second one after it, is a complaint, and
// --check is not taken as short for the long name.
TEST(CheckDataOption, TakesTheNextArgumentAsItsFolder) {
    struct Case {
        std::vector<std::string> args;
        std::string folder;
        bool nosound;
        std::string complaint;
    };
    const Case cases[] = {
        {{"--check-data"}, "Data", false, ""},
        {{"--check-data", "Mods/Data"}, "Mods/Data", false, ""},
        {{"--check-data", "--nosound"}, "Data", true, ""},
        {{"--nosound", "--check-data", "/tmp/My Data"}, "/tmp/My Data", true, ""},
        {{"--check-data", "A", "B"}, "A", false, "vornheld: unexpected argument 'B'"},
        {{"Mods", "--check-data"}, "Data", false, "vornheld: unexpected argument 'Mods'"},
        {{"--check-data", "--check"}, "Data", false, "vornheld: unrecognized option '--check'"},
    };
    for (const Case& c : cases) {
        const LaunchOptions o = parseLaunchOptions(c.args);
        // Holds for the faulty command lines too: a complaint does not take back the request or
        // the folder already read.
        EXPECT_TRUE(o.checkData) << c.args.back();
        EXPECT_EQ(o.dataFolder, c.folder) << c.args.back();
        EXPECT_EQ(o.nosound, c.nosound) << c.args.back();
        EXPECT_EQ(o.complaint, c.complaint) << c.args.back();
    }
    EXPECT_FALSE(parseLaunchOptions({"--windowed"}).checkData);
}

TEST(CheckDataOption, ProblemLinesNameTheLineWhenThereIsOne) {
    EXPECT_EQ(problemLine({"Data/Graphics/Jeep/animations.txt", 3, "2 fields"}),
              "Data/Graphics/Jeep/animations.txt:3: 2 fields");
    EXPECT_EQ(problemLine({"Data/Sounds/Zap.ogg", 0, "missing"}), "Data/Sounds/Zap.ogg: missing");
}

namespace {

// The problem lines the check gives for one path.
std::vector<std::string> problemsOf(const DataCheckReport& r, const std::string& path) {
    // Keeps every match in report order, so comparing with a list of one also proves that a path
    // is not reported twice.
    std::vector<std::string> found;
    for (const DataProblem& p : r.problems)
        if (p.path == path) found.push_back(problemLine(p));
    return found;
}

void write(const std::string& path, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the check runs. The folder must exist already; opening the file does not create it.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// What lies in a file's place but is no file is named and never opened: a picture,
// an animations.txt or a frame that is a FIFO would block the check for ever.
TEST(CheckDataFolder, NamesWhatIsNoRegularFileWithoutReadingIt) {
    namespace fs = std::filesystem;
    TempFolder t;
    // The space shows that the folder's name passes through the check and into the problem lines
    // unchanged.
    const std::string data = t.at("My Data");
    fs::create_directories(data + "/Graphics/TankBase/Drive");
    fs::create_directories(data + "/Sounds");
    ASSERT_EQ(mkfifo((data + "/Graphics/Box.png").c_str(), 0644), 0);
    fs::create_directory(data + "/Graphics/Background.png");
    // The link has to be followed to its target, a device. Reading it would give no bytes and look
    // like an empty sound, so the type must be tested first.
    fs::create_symlink("/dev/null", data + "/Sounds/Zap.ogg");
    ASSERT_EQ(mkfifo((data + "/Graphics/TankBase/animations.txt").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((data + "/Graphics/TankBase/Drive/Frame1.png").c_str(), 0644), 0);

    // Nothing here ever writes to the three FIFOs, so coming back from this call is part of the
    // proof.
    const DataCheckReport r = checkDataFolder(data);
    for (const char* path : {"/Graphics/Box.png", "/Graphics/Background.png", "/Sounds/Zap.ogg",
                             "/Graphics/TankBase/animations.txt",
                             "/Graphics/TankBase/Drive/Frame1.png"}) {
        EXPECT_EQ(problemsOf(r, data + path),
                  std::vector<std::string>{data + path + ": not a regular file"})
            << path;
    }
    // A file that is not there is still just missing.
    EXPECT_EQ(problemsOf(r, data + "/Graphics/X.png"),
              std::vector<std::string>{data + "/Graphics/X.png: missing"});
}

// The game plays only the animations its lines name, but a frame folder beside them
// is checked all the same: a line too faulty to read, or none at all, hides nothing.
TEST(CheckDataFolder, ChecksFrameFoldersNoReadableLineNames) {
    namespace fs = std::filesystem;
    TempFolder t;
    const std::string data = t.at("Data");
    const std::string jeep = data + "/Graphics/Jeep";
    const std::string top = data + "/Graphics/TankTop";
    fs::create_directories(jeep + "/Drive");
    // Named by no line at all, whereas Drive has a faulty line and Idle belongs to a set without
    // animations.txt: three ways for a folder to go unnamed.
    fs::create_directories(jeep + "/Spare");
    fs::create_directories(top + "/Idle");
    // The space at the end must not count as a fourth field.
    write(jeep + "/animations.txt", "Drive 0.4 1 \n");  // three fields: no animation
    // TankTop has no animations.txt at all.

    const DataCheckReport r = checkDataFolder(data);
    EXPECT_EQ(problemsOf(r, jeep + "/animations.txt"),
              std::vector<std::string>{jeep + "/animations.txt:1: 3 fields where 4 are needed: "
                                              "name speed loop bounce"});
    // All three folders were left empty, so this problem can only come from looking inside each of
    // them.
    for (const std::string& folder : {jeep + "/Drive", jeep + "/Spare", top + "/Idle"})
        EXPECT_EQ(problemsOf(r, folder),
                  std::vector<std::string>{folder + ": frame folder has no pictures"})
            << folder;
    EXPECT_EQ(problemsOf(r, top + "/animations.txt"),
              std::vector<std::string>{top + "/animations.txt: missing"});
}

namespace {

// A sound the data generator made, from the game folder the tests run in.
std::vector<unsigned char> generatedSound() {
    // The first path that opens wins, for a run from the game folder or from the one above it.
    // With neither there the result is empty, which the caller's size check turns into a clear
    // failure.
    for (const char* path : {"Data/Sounds/Zap.ogg", "game/Data/Sounds/Zap.ogg"}) {
        std::ifstream in(path, std::ios::binary);
        if (in)
            return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
    }
    return {};
}

// Where each page starts.
std::vector<size_t> pageStarts(const std::vector<unsigned char>& b) {
    // A plain search for the four bytes that open an Ogg page, kept apart from the page walk under
    // test so that the two can be compared.
    std::vector<size_t> starts;
    // Written as i + 4 <= size because size() - 4 would wrap round to a huge number on fewer than
    // four bytes.
    for (size_t i = 0; i + 4 <= b.size(); ++i)
        if (b[i] == 'O' && b[i + 1] == 'g' && b[i + 2] == 'g' && b[i + 3] == 'S')
            starts.push_back(i);
    return starts;
}

}  // namespace

// One sound is damaged in several ways, each spoiling a different thing the page walk looks at,
// and the byte offsets expected in the messages come from pageStarts and the file's size.
TEST(OggPages, WholeFilesPassAndEachDamageIsNamed) {
    const std::vector<unsigned char> whole = generatedSound();
    ASSERT_GT(whole.size(), 1000u) << "no built Data folder here or in ./game";
    const std::vector<size_t> pages = pageStarts(whole);
    ASSERT_GE(pages.size(), 3u);
    const size_t lastPage = pages.back();
    const size_t middle = whole.size() / 2;
    // The starts are in rising order, so the last one not beyond the middle is the page that holds
    // the middle byte.
    size_t pageOfMiddle = 0;
    for (size_t p : pages)
        if (p <= middle) pageOfMiddle = p;
    ASSERT_GT(middle, pageOfMiddle + 30) << "the middle byte lies in a page's body";

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string damage;
    };
    std::vector<Case> cases;
    cases.push_back({"whole", whole, ""});
    // The copy stops just before the middle byte, which leaves that page without the rest of its
    // body.
    cases.push_back({"cut in half", {whole.begin(), whole.begin() + middle},
                     "truncated: cut off inside the page at byte " + std::to_string(pageOfMiddle)});
    // The fixed part of an Ogg page header is 27 bytes, so 20 bytes do not even tell how long the
    // page is.
    cases.push_back({"cut inside the first header", {whole.begin(), whole.begin() + 20},
                     "truncated: cut off inside the page at byte 0"});
    // Cut exactly between two pages: each page left is whole and its checksum right, so only the
    // missing end-of-stream mark gives the cut away.
    cases.push_back({"cut before the last page", {whole.begin(), whole.begin() + lastPage},
                     "truncated: ends before the end of its stream"});
    std::vector<unsigned char> flipped = whole;
    // XOR with a value other than zero changes the byte whatever it was, and the length stays the
    // same, so the checksum alone can notice.
    flipped[middle] ^= 0x5a;
    cases.push_back({"one byte changed", flipped,
                     "damaged: the page at byte " + std::to_string(pageOfMiddle) +
                         " fails its checksum"});
    std::vector<unsigned char> tail = whole;
    // The sound before these bytes is complete, so the offset named is the old size, where the
    // first extra byte lies.
    for (char c : std::string("trailing")) tail.push_back((unsigned char)c);
    cases.push_back({"bytes after the end", tail,
                     "stray bytes after the last page, from byte " + std::to_string(whole.size())});
    const std::string text = "This is not a sound.\n";
    cases.push_back({"a text file", {text.begin(), text.end()}, "not an Ogg Vorbis sound"});
    // No bytes at all has a message of its own and is not called a file of the wrong kind.
    cases.push_back({"nothing", {}, "empty file"});
    // An empty string from oggDamage means that nothing was found, as the whole file expects.
    for (const Case& c : cases) EXPECT_EQ(oggDamage(c.bytes), c.damage) << c.what;
}
