// Settings.ini edited one key at a time: the rest of the file stays byte for byte.
#include "core/ini_edit.h"

#include "core/configfile.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

// Tests setting one INI key on two levels. A table of cases runs text through withIniValue(),
// compares the whole result, and then parses it to prove that the value can be read back. The
// later tests call saveIniValue() on real files and check both its result and what is left on
// disk. Each of those makes its own TempFolder, so no test depends on another's files.
struct IniEditCase {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* after;
};

// The cases also fix where a new line goes: after the last setting of the section's last
// occurrence, or right under the header if the section has no setting, even above a commented-out
// key. A new section is set off by a blank line, and an unfinished last line is ended first, so
// "FPS = 60" at the end of the text gains two line ends before "[Audio]". Empty text gets no blank
// line.
TEST(IniEdit, ChangesOnlyThatKeysLine) {
    const IniEditCase cases[] = {
        {"a comment and a blank stay", "# my volume\n[Audio]\n\nMusicVolume = 1\n# end\n",
         "Audio", "MusicVolume", "# my volume\n[Audio]\n\nMusicVolume = 0.7\n# end\n"},
        {"the player's spacing stays", "[Audio]\nMusicVolume=1\nEffectsVolume\t=  1\n", "Audio",
         "EffectsVolume", "[Audio]\nMusicVolume=1\nEffectsVolume\t=  0.7\n"},
        {"CRLF stays CRLF, also on an added line", "[Audio]\r\nMusicVolume = 1\r\n", "Audio",
         "EffectsVolume", "[Audio]\r\nMusicVolume = 1\r\nEffectsVolume = 0.7\r\n"},
        {"a missing key goes after the section's last setting",
         "[Audio]\nSamplesReserved = 16\n\n[Game]\nFPS = 60\n", "Audio", "MusicVolume",
         "[Audio]\nSamplesReserved = 16\nMusicVolume = 0.7\n\n[Game]\nFPS = 60\n"},
        {"a missing section goes at the end", "[Game]\nFPS = 60", "Audio", "MusicVolume",
         "[Game]\nFPS = 60\n\n[Audio]\nMusicVolume = 0.7\n"},
        {"an empty file", "", "Audio", "MusicVolume", "[Audio]\nMusicVolume = 0.7\n"},
        {"every duplicate takes the value", "[Audio]\nMusicVolume = 1\nMusicVolume = 0.2\n",
         "Audio", "MusicVolume", "[Audio]\nMusicVolume = 0.7\nMusicVolume = 0.7\n"},
        {"a section written twice counts as one", "[Audio]\nA = 1\n[Game]\nB = 2\n[Audio]\nC = 3\n",
         "Audio", "MusicVolume", "[Audio]\nA = 1\n[Game]\nB = 2\n[Audio]\nC = 3\nMusicVolume = 0.7\n"},
        {"the same key in another section is left", "[Game]\nMusicVolume = 1\n[Audio]\n", "Audio",
         "MusicVolume", "[Game]\nMusicVolume = 1\n[Audio]\nMusicVolume = 0.7\n"},
        {"a commented-out key is left", "[Audio]\n#MusicVolume = 1\n", "Audio", "MusicVolume",
         "[Audio]\nMusicVolume = 0.7\n#MusicVolume = 1\n"},
        {"a byte-order mark stays", "\xEF\xBB\xBF[Audio]\nMusicVolume = 1\n", "Audio",
         "MusicVolume", "\xEF\xBB\xBF[Audio]\nMusicVolume = 0.7\n"},
        {"a last line without its end", "[Audio]\nMusicVolume = 1", "Audio", "EffectsVolume",
         "[Audio]\nMusicVolume = 1\nEffectsVolume = 0.7\n"},
    };
    for (const IniEditCase& c : cases) {
        // Every case writes 0.7, so each expected text in the table must contain that value.
        const std::string out = withIniValue(c.before, c.section, c.key, "0.7");
        EXPECT_EQ(out, c.after) << c.what;
        // The game's own reader sees the new value.
        ALLEGRO_CONFIG* cfg = parseConfigText(checkConfigText(out));
        ASSERT_NE(cfg, nullptr) << c.what;
        const char* v = al_get_config_value(cfg, c.section, c.key);
        EXPECT_STREQ(v, "0.7") << c.what;
        // The config owns the string v points to, so it is destroyed only after the comparison.
        al_destroy_config(cfg);
    }
}

// Binary mode keeps line ends untranslated, so comparisons see the exact bytes. A file that can't
// be opened reads as an empty string.
static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on. Existing content is replaced.
static void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(IniEdit, SavesThroughARenameAndKeepsThePermissions) {
    TempFolder folder;
    const std::string path = folder.at("Settings.ini");
    writeFile(path, "# mine\n[Audio]\nMusicVolume = 1\n");
    // A file renamed over the old one brings its own mode, so 0600 survives only if the save
    // carries it over.
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(saveIniValue(path, "Audio", "MusicVolume", "0.5"));
    EXPECT_EQ(readFile(path), "# mine\n[Audio]\nMusicVolume = 0.5\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path)) (void)e, ++files;
    EXPECT_EQ(files, 1);
}

TEST(IniEdit, AMissingFileIsMade) {
    TempFolder folder;
    const std::string path = folder.at("Settings.ini");
    ASSERT_TRUE(saveIniValue(path, "Display", "VSync", "0"));
    EXPECT_EQ(readFile(path), "[Display]\nVSync = 0\n");
}

// A rename needs write permission on the folder, not on the file it replaces, so the 0444 mode
// alone wouldn't stop one. The save has to notice it and return false.
TEST(IniEdit, AReadOnlyFileIsLeftAsItIs) {
    TempFolder folder;
    const std::string path = folder.at("Settings.ini");
    writeFile(path, "[Audio]\nMusicVolume = 1\n");
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(saveIniValue(path, "Audio", "MusicVolume", "0.5"));
    EXPECT_EQ(readFile(path), "[Audio]\nMusicVolume = 1\n");
    chmod(path.c_str(), 0644);
}

// A Settings.ini kept elsewhere through a link stays linked, even to a file not made yet.
TEST(IniEdit, ALinkStaysALink) {
    TempFolder folder;
    const std::string path = folder.at("Settings.ini");
    std::filesystem::create_directory(folder.at("conf"));
    // The relative target is resolved from the link's own folder. It doesn't exist yet, so the
    // first save must create it through the link and the second must edit it. A rename onto the
    // link's own path would replace the link with a plain file.
    std::filesystem::create_symlink("conf/vornheld.ini", path);
    ASSERT_TRUE(saveIniValue(path, "Audio", "MusicVolume", "0.5"));
    ASSERT_TRUE(saveIniValue(path, "Display", "VSync", "0"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readFile(folder.at("conf/vornheld.ini")), "[Audio]\nMusicVolume = 0.5\n\n[Display]\nVSync = 0\n");
}

// The parent folder is never created, so the save must report failure and not make the folder
// itself.
TEST(IniEdit, AFolderThatRefusesFilesFailsTheSave) {
    TempFolder folder;
    const std::string path = folder.at("missing/Settings.ini");
    EXPECT_FALSE(saveIniValue(path, "Audio", "MusicVolume", "0.5"));
}
