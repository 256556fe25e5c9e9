// Settings.ini checked before the library parses it, and every key's range.
#include "core/configfile.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes in what the log writes for as long as the object lives. The log is handed the address of
// this object's own vector, so the object must stay where it was made. The destructor hands over
// null and not an earlier capture, so two of them must not be nested.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() { setLogCapture(&lines); }
    ~LogCapture() { setLogCapture(nullptr); }
    // The search with start 0 can only match at the very beginning, so a line that has the word
    // further in does not count. Lines of other kinds are left out, which lets a test compare
    // warnings alone.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("Warning: ", 0) == 0) out.push_back(l);
        return out;
    }
};

// The process id keeps test runs going on at the same time apart. Within one process the path is
// the same at each call.
std::string tempPath() {
    return std::string(P_tmpdir) + "/vornheld_settings_" + std::to_string(::getpid()) + ".ini";
}

}  // namespace

// Each case goes through a real file: write the bytes, load them, look up one key, then compare
// the warnings. A bad line goes as a whole: "FPS = 3" followed by a bad byte leaves FPS absent,
// not 3.
TEST(ConfigCheck, BadLinesAreDroppedAndTheRestIsRead) {
    struct Case {
        const char* what;
        // A std::string with a given length, because one case holds a NUL byte in the middle. Its
        // 17 bytes are counted by hand, and its literal is split after the \0 so that the digit 0
        // behind it is not read as part of the escape.
        std::string bytes;
        const char* section;
        const char* key;
        // An empty text is not the same as null: a line with a bare "a" and no equals sign gives a
        // key that is there and has an empty value. As the section line above it was dropped, that
        // key is found under the section "".
        const char* value;  // null: absent
        std::vector<std::string> warnings;
    };
    // Shared by two cases, so that the one with the byte-order mark differs from the plain one in
    // its leading bytes alone.
    const std::string plain = "[Game]\nFPS = 30\n";
    const Case cases[] = {
        {"plain file", plain, "Game", "FPS", "30", {}},
        {"no final line break", "[Game]\nFPS = 30", "Game", "FPS", "30", {}},
        {"CR LF lines", "[Game]\r\nFPS = 30\r\n", "Game", "FPS", "30", {}},
        {"byte-order mark", "\xEF\xBB\xBF" + plain, "Game", "FPS", "30", {}},
        {"UTF-8 title", "[Game]\nWindowTitle = V\xC3\xB6rnheld \xE2\x9C\x93\n", "Game",
         "WindowTitle", "V\xC3\xB6rnheld \xE2\x9C\x93", {}},
        {"code point above U+10FFFF in a section name", "[\xF4\xA8\x96\x9B\na", "", "a", "",
         {"Warning: Settings.ini line 1 is not valid text and is ignored."}},
        {"bad byte in a value", "[Game]\nWindowTitle = ok\nFPS = 3\xFF\n", "Game", "FPS",
         nullptr, {"Warning: Settings.ini line 3 is not valid text and is ignored."}},
        {"the line after a bad one is kept", "[Game]\nFPS = 3\xFF\nWindowTitle = ok\n", "Game",
         "WindowTitle", "ok", {"Warning: Settings.ini line 2 is not valid text and is ignored."}},
        {"overlong slash", "[Game]\nFPS = 30\nX = \xC0\xAF\n", "Game", "FPS", "30",
         {"Warning: Settings.ini line 3 is not valid text and is ignored."}},
        {"surrogate half", "[Game]\n\xED\xA0\x80\nFPS = 30\n", "Game", "FPS", "30",
         {"Warning: Settings.ini line 2 is not valid text and is ignored."}},
        {"cut sequence at the end", "[Game]\nFPS = 30\nT = \xE2\x9C", "Game", "FPS", "30",
         {"Warning: Settings.ini line 3 is not valid text and is ignored."}},
        {"NUL byte", std::string("[Game]\nFPS = 3\0" "0\n", 17), "Game", "FPS", nullptr,
         {"Warning: Settings.ini line 2 is not valid text and is ignored."}},
        {"two bad lines", "\xFE\n[Game]\n\xFF\nFPS = 30\n", "Game", "FPS", "30",
         {"Warning: Settings.ini line 1 is not valid text and is ignored.",
          "Warning: Settings.ini line 3 is not valid text and is ignored."}},
    };
    const std::string path = tempPath();
    for (const Case& c : cases) {
        // Opening with "w" empties the file, so nothing of a longer case before remains. The "b"
        // asks for the bytes unchanged, which the CR LF case needs.
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        // Closed before loading, as the bytes may still sit in the stream's buffer until then.
        fclose(f);
        // Made anew for each case and before the load, which is when the warnings come.
        LogCapture log;
        ALLEGRO_CONFIG* cfg = loadConfigFile(path.c_str());
        // Bad lines do not make the load fail, so even a file with nothing else of use gives a
        // config. The lookup below needs one.
        ASSERT_NE(cfg, nullptr) << c.what;
        const char* v = al_get_config_value(cfg, c.section, c.key);
        if (c.value) {
            ASSERT_NE(v, nullptr) << c.what;
            EXPECT_EQ(std::string(v), c.value) << c.what;
        } else {
            EXPECT_EQ(v, nullptr) << c.what;
        }
        EXPECT_EQ(log.warnings(), c.warnings) << c.what;
        // The value found belongs to the config, so this comes after the last use of v.
        al_destroy_config(cfg);
    }
    remove(path.c_str());
}

TEST(ConfigCheck, UnreadableFilesGiveNoConfig) {
    // Null, not an empty config, is the answer for a file that cannot be read. The setting readers
    // take null as well, as the test of missing keys shows.
    EXPECT_EQ(loadConfigFile("/nonexistent/Settings.ini"), nullptr);
    // On Linux a folder can be opened for reading like a file, so a successful open is not enough
    // to tell them apart.
    EXPECT_EQ(loadConfigFile(P_tmpdir), nullptr);  // a directory
}

// A FIFO would hold the start before any window, /dev/zero would be read until
// the memory runs out: the defaults instead, with one warning; no file is no word.
TEST(ConfigCheck, SettingsThatAreNoRegularFileGiveTheDefaultsWithAWarning) {
    struct Case {
        const char* what;
        // Puts the thing under test at the path and returns 0 on success, as mkfifo, symlink and
        // mkdir do. The case without a file makes nothing and reports success.
        std::function<int(const char* path)> make;
        bool warned;
    };
    const Case cases[] = {
        {"no file", [](const char*) { return 0; }, false},
        {"a FIFO", [](const char* p) { return mkfifo(p, 0644); }, true},
        {"a link to /dev/zero", [](const char* p) { return symlink("/dev/zero", p); }, true},
        {"a folder", [](const char* p) { return mkdir(p, 0755); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One for each case, since mkfifo, symlink and mkdir all fail where something already
        // exists.
        TempFolder folder;
        const std::string path = folder.at("Settings.ini");
        // If the setup failed unnoticed, the case would only test a missing file once more.
        ASSERT_EQ(c.make(path.c_str()), 0);
        LogCapture log;
        // Opening a FIFO for reading normally waits for a writer, and there is none here: a loader
        // that did so would hang the test instead of failing it.
        EXPECT_EQ(loadConfigFile(path.c_str()), nullptr);
        std::vector<std::string> warnings;
        if (c.warned)
            warnings.push_back("Warning: " + path +
                               " is not a regular file; the game runs on the default settings.");
        // Comparing whole lists also catches a second warning, or one where no file exists.
        EXPECT_EQ(log.warnings(), warnings);
    }
}

TEST(RangedSettings, MissingKeysGiveTheDefaultsSilently) {
    LogCapture log;
    ALLEGRO_CONFIG* empty = al_create_config();
    // The two ways of having no key: no config at all and one without entries. The casts give both
    // the same type, without which the braced list could not be deduced.
    for (const ALLEGRO_CONFIG* cfg : {(const ALLEGRO_CONFIG*)nullptr, (const ALLEGRO_CONFIG*)empty}) {
        EXPECT_EQ(settingInt(cfg, SETTING_WIDTH), 1024);
        EXPECT_EQ(settingInt(cfg, SETTING_HEIGHT), 768);
        EXPECT_EQ(settingNumber(cfg, SETTING_MOTION_BLUR), 3.0f);
        // The default lies outside the range of 0.25 to 4; it is the one extra value the row
        // allows.
        EXPECT_EQ(settingNumber(cfg, SETTING_ASPECT_RATIO), -1.0f);
        EXPECT_EQ(settingInt(cfg, SETTING_WINDOWED), 1);
        EXPECT_EQ(settingInt(cfg, SETTING_SAMPLES_RESERVED), 16);
        EXPECT_EQ(settingText(cfg, SETTING_DRIVER), "D3D");
        EXPECT_EQ(settingInt(cfg, SETTING_VSYNC), 1);
        EXPECT_EQ(settingText(cfg, SETTING_WINDOW_TITLE), "Application");
        EXPECT_EQ(settingInt(cfg, SETTING_FPS), 60);
        EXPECT_EQ(settingNumber(cfg, SETTING_RENDER_SCALE), -1.0f);  // auto
        EXPECT_EQ(settingNumber(cfg, SETTING_INTERFACE_SCALE), -1.0f);  // auto
    }
    al_destroy_config(empty);
    // All lines are checked here, not just warnings: a missing key is no mistake and leaves no
    // word in the log.
    EXPECT_TRUE(log.lines.empty());
}

TEST(RangedSettings, ValuesOutsideTheRangeAreClampedWithAWarning) {
    struct Case {
        SettingId id;
        // A std::string because the last case builds a number of 1000001 digits. Its warning
        // quotes the first 40 characters, a 1 and 39 zeros, and then three dots.
        std::string text;
        float expected;
        std::string warning;  // empty: none
    };
    // A number outside the range goes to the nearer end, even 1e999, which overflows. Text that is
    // no number gives the default: an empty Width gives 1024. A switch is not clamped: VSync -1
    // gives 1, not 0. The extra value of AspectRatio must match exactly: -1 stays, -2 becomes
    // 0.25.
    const Case cases[] = {
        {SETTING_WIDTH, "800", 800, ""},
        {SETTING_WIDTH, "100000", 16384,
         "Warning: Display/Width 100000 is outside 160 to 16384, 16384 is used instead."},
        {SETTING_WIDTH, "1", 160,
         "Warning: Display/Width 1 is outside 160 to 16384, 160 is used instead."},
        {SETTING_WIDTH, "", 1024, "Warning: Display/Width \"\" is not a number, 1024 is used instead."},
        {SETTING_HEIGHT, "-768", 120,
         "Warning: Display/Height -768 is outside 120 to 16384, 120 is used instead."},
        {SETTING_MOTION_BLUR, "-100000", 0,
         "Warning: Display/MotionBlur -100000 is outside 0 to 1000, 0 is used instead."},
        {SETTING_MOTION_BLUR, "7.5", 7.5f, ""},
        {SETTING_ASPECT_RATIO, "-1", -1, ""},
        {SETTING_ASPECT_RATIO, "1.6", 1.6f, ""},
        {SETTING_ASPECT_RATIO, "0.000000001", 0.25f,
         "Warning: Display/AspectRatio 0.000000001 is outside 0.25 to 4 (or -1), 0.25 is used "
         "instead."},
        {SETTING_ASPECT_RATIO, "-2", 0.25f,
         "Warning: Display/AspectRatio -2 is outside 0.25 to 4 (or -1), 0.25 is used instead."},
        {SETTING_WINDOWED, "0", 0, ""},
        {SETTING_WINDOWED, "2", 1, "Warning: Display/Windowed 2 is neither 0 nor 1, 1 is used instead."},
        {SETTING_WINDOWED, "0.5", 0, ""},  // read as an integer first
        {SETTING_VSYNC, "-1", 1, "Warning: Display/VSync -1 is neither 0 nor 1, 1 is used instead."},
        {SETTING_VSYNC, "yes", 1, "Warning: Display/VSync \"yes\" is not a number, 1 is used instead."},
        {SETTING_SAMPLES_RESERVED, "-1", 1,
         "Warning: Audio/SamplesReserved -1 is outside 1 to 64, 1 is used instead."},
        {SETTING_SAMPLES_RESERVED, "0", 1,
         "Warning: Audio/SamplesReserved 0 is outside 1 to 64, 1 is used instead."},
        {SETTING_SAMPLES_RESERVED, "100000", 64,
         "Warning: Audio/SamplesReserved 100000 is outside 1 to 64, 64 is used instead."},
        {SETTING_FPS, "59.9", 59, ""},
        {SETTING_FPS, "0", 20, "Warning: Game/FPS 0 is outside 20 to 1000, 20 is used instead."},
        {SETTING_FPS, "100000", 1000,
         "Warning: Game/FPS 100000 is outside 20 to 1000, 1000 is used instead."},
        {SETTING_RENDER_SCALE, "auto", -1, ""},
        {SETTING_RENDER_SCALE, " AUTO ", -1, ""},
        {SETTING_RENDER_SCALE, "0.75", 0.75f, ""},
        {SETTING_RENDER_SCALE, "1", 1, ""},
        {SETTING_RENDER_SCALE, "0.2", 0.5f,
         "Warning: Display/RenderScale 0.2 is outside 0.5 to 1 (or auto), 0.5 is used instead."},
        {SETTING_RENDER_SCALE, "2", 1,
         "Warning: Display/RenderScale 2 is outside 0.5 to 1 (or auto), 1 is used instead."},
        // -1 is what auto reads as, not a value a player may write for it.
        {SETTING_RENDER_SCALE, "-1", 0.5f,
         "Warning: Display/RenderScale -1 is outside 0.5 to 1 (or auto), 0.5 is used instead."},
        {SETTING_RENDER_SCALE, "automatic", -1,
         "Warning: Display/RenderScale \"automatic\" is not a number, auto is used instead."},
        {SETTING_INTERFACE_SCALE, "auto", -1, ""},
        {SETTING_INTERFACE_SCALE, "1.75", 1.75f, ""},
        {SETTING_INTERFACE_SCALE, "0.5", 1,
         "Warning: Display/InterfaceScale 0.5 is outside 1 to 3 (or auto), 1 is used instead."},
        {SETTING_INTERFACE_SCALE, "4", 3,
         "Warning: Display/InterfaceScale 4 is outside 1 to 3 (or auto), 3 is used instead."},
        {SETTING_FPS, "1e999", 1000, "Warning: Game/FPS 1e999 is outside 20 to 1000, 1000 is used instead."},
        {SETTING_FPS, "1" + std::string(1000000, '0'), 1000,
         "Warning: Game/FPS 1" + std::string(39, '0') + "... is outside 20 to 1000, 1000 is used "
         "instead."},
    };
    for (const Case& c : cases) {
        const RangedSetting& s = RANGED_SETTINGS[c.id];
        ALLEGRO_CONFIG* cfg = al_create_config();
        // Set straight into the config, past the check of the file's lines, so that only the
        // reading of the value is tested.
        al_set_config_value(cfg, s.section, s.key, c.text.c_str());
        LogCapture log;
        // Whole numbers and switches are read as integers, which cuts the fraction: FPS 59.9 gives
        // 59 without a warning. The values expected here are small enough for a float to hold the
        // integers exactly.
        const float got = s.kind == SETTING_NUMBER ? settingNumber(cfg, c.id)
                                                   : (float)settingInt(cfg, c.id);
        // The text is shortened in the message, or a failure of the longest case would print a
        // million digits.
        EXPECT_FLOAT_EQ(got, c.expected) << s.key << " " << c.text.substr(0, 20);
        // No warning must become an empty list; a list holding one empty text would not equal an
        // empty log.
        const std::vector<std::string> want =
            c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning};
        EXPECT_EQ(log.lines, want) << s.key << " " << c.text.substr(0, 20);
        al_destroy_config(cfg);
    }
}

// A text that is none of the choices is still returned as written, with a warning. The comparison
// minds case, so "ogl" is refused, and it takes whole words: "D3D OGL" is the list itself, which a
// plain search within it would accept.
TEST(RangedSettings, TextsAreCutAndCheckedAgainstTheirChoices) {
    struct Case {
        SettingId id;
        std::string text;
        std::string expected;
        // Also null for the titles that are cut: their warning quotes the text used, so it is put
        // together below from the expected value.
        const char* warning;
    };
    // Two bytes a character, so the limit of 200 falls between two of them and leaves 100 whole.
    // With an "x" in front it would split one, so the cut moves back to 199 bytes: the "x" and 198
    // more.
    std::string umlauts;
    for (int i = 0; i < 150; ++i) umlauts += "\xC3\xB6";  // 300 bytes
    const Case cases[] = {
        {SETTING_DRIVER, "OGL", "OGL", nullptr},
        {SETTING_DRIVER, "D3D", "D3D", nullptr},
        {SETTING_DRIVER, "ogl", "ogl",
         "Warning: Display/Driver \"ogl\" is none of D3D OGL, the library's default is used."},
        {SETTING_DRIVER, "D3D OGL", "D3D OGL",
         "Warning: Display/Driver \"D3D OGL\" is none of D3D OGL, the library's default is used."},
        {SETTING_WINDOW_TITLE, "Vornheld", "Vornheld", nullptr},
        {SETTING_WINDOW_TITLE, umlauts, umlauts.substr(0, 200), nullptr},
        {SETTING_WINDOW_TITLE, "x" + umlauts, "x" + umlauts.substr(0, 198), nullptr},
    };
    for (const Case& c : cases) {
        const RangedSetting& s = RANGED_SETTINGS[c.id];
        ALLEGRO_CONFIG* cfg = al_create_config();
        al_set_config_value(cfg, s.section, s.key, c.text.c_str());
        LogCapture log;
        // Read first, as this call is what writes the warning checked below.
        EXPECT_EQ(settingText(cfg, c.id), c.expected) << c.text;
        if (c.warning) {
            EXPECT_EQ(log.lines, std::vector<std::string>{c.warning});
        } else if (c.text.size() > 200) {
            // The cut is announced with the text actually used.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0], "Warning: Game/WindowTitle is longer than 200 bytes, \"" +
                                        c.expected + "\" is used instead.");
        } else {
            EXPECT_TRUE(log.lines.empty()) << c.text;
        }
        al_destroy_config(cfg);
    }
}

// Each builder sets its own fields and leaves the rest at "none": a text row has no
// numeric default, a number row no choices, and only a modified row a word.
TEST(RangedSettings, BuildersFillOnlyWhatTheRowSays) {
    struct Case {
        const char* what;
        RangedSetting row;
        SettingKind kind;
        // For a text row max is the limit in bytes, while def and min stay 0. A switch has the
        // range 0 to 1.
        float def, min, max, alsoAllowed;
        const char* defText;
        const char* choices;
        bool plainOnly;
        const char* word;
    };
    // NaN marks a row without an extra value. It equals nothing, not even itself, so no value read
    // could match it by comparison.
    const float none = NAN;
    // The modifiers take a finished row and change one field of it. With -1 also allowed, for
    // example, min stays 1: the extra value does not widen the range.
    const Case cases[] = {
        {"number", numberSetting("S", "K", 2.5f, 0.5f, 8), SETTING_NUMBER, 2.5f, 0.5f, 8, none,
         nullptr, nullptr, false, nullptr},
        {"whole", wholeSetting("S", "K", 60, 20, 1000), SETTING_WHOLE, 60, 20, 1000, none,
         nullptr, nullptr, false, nullptr},
        {"switch on", switchSetting("S", "K", true), SETTING_SWITCH, 1, 0, 1, none, nullptr,
         nullptr, false, nullptr},
        {"switch off", switchSetting("S", "K", false), SETTING_SWITCH, 0, 0, 1, none, nullptr,
         nullptr, false, nullptr},
        {"text", textSetting("S", "K", "auto", 16), SETTING_TEXT, 0, 0, 16, none, "auto",
         nullptr, false, nullptr},
        {"text with choices", textSetting("S", "K", "D3D", 16, "D3D OGL"), SETTING_TEXT, 0, 0,
         16, none, "D3D", "D3D OGL", false, nullptr},
        {"also allowing", alsoAllowing(numberSetting("S", "K", -1, 1, 4), -1), SETTING_NUMBER,
         -1, 1, 4, -1, nullptr, nullptr, false, nullptr},
        {"plain decimals", plainDecimalsOnly(numberSetting("S", "K", 1, 0, 1)), SETTING_NUMBER,
         1, 0, 1, none, nullptr, nullptr, true, nullptr},
        {"default word", defaultWord(wholeSetting("S", "K", -1, 1, 2), "auto"), SETTING_WHOLE,
         -1, 1, 2, none, nullptr, nullptr, false, "auto"},
    };
    // Two NaNs must count as equal here, or each row without an extra value would fail.
    auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    auto text = [](const char* t) { return std::string(t ? t : "(null)"); };
    for (const Case& c : cases) {
        const RangedSetting& r = c.row;
        EXPECT_STREQ(r.section, "S") << c.what;
        EXPECT_STREQ(r.key, "K") << c.what;
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_TRUE(same(r.def, c.def)) << c.what << ": default " << r.def;
        EXPECT_TRUE(same(r.min, c.min)) << c.what << ": min " << r.min;
        EXPECT_TRUE(same(r.max, c.max)) << c.what << ": max " << r.max;
        EXPECT_TRUE(same(r.alsoAllowed, c.alsoAllowed)) << c.what << ": also " << r.alsoAllowed;
        EXPECT_EQ(text(r.defText), text(c.defText)) << c.what;
        EXPECT_EQ(text(r.choices), text(c.choices)) << c.what;
        EXPECT_EQ(r.plainOnly, c.plainOnly) << c.what;
        EXPECT_EQ(text(r.word), text(c.word)) << c.what;
        // Holds for the row with choices too: a list of choices does not by itself set this flag.
        EXPECT_FALSE(r.choicesOnly) << c.what;
    }
    // choicesOnly marks a text row as it is and nothing more.
    const RangedSetting only = choicesOnly(textSetting("S", "K", "hold", 16, "hold toggle"));
    EXPECT_TRUE(only.choicesOnly);
    EXPECT_EQ(only.kind, SETTING_TEXT);
    EXPECT_EQ(text(only.defText), "hold");
    EXPECT_EQ(text(only.choices), "hold toggle");
    EXPECT_EQ(only.max, 16);
}

// A default written into Settings.ini as the game would write it reads back as
// itself without a warning: a row's default outside its own range, or a text
// default none of its choices, would be taken for the player's mistake.
TEST(RangedSettings, EveryDefaultReadsBackSilently) {
    // Runs over the whole table, so a row added to it is checked without a change here.
    for (int id = 0; id < SETTING_COUNT; ++id) {
        const RangedSetting& s = RANGED_SETTINGS[id];
        ALLEGRO_CONFIG* cfg = al_create_config();
        // The word goes before the number: RenderScale's default is -1, but a written -1 is
        // clamped to 0.5 with a warning, while "auto" reads back as -1 silently.
        const std::string written =
            s.kind == SETTING_TEXT ? s.defText : s.word ? s.word : toString(s.def);
        al_set_config_value(cfg, s.section, s.key, written.c_str());
        LogCapture log;
        // settingNumber serves whole numbers and switches here as well, so one comparison with the
        // row's float default does for them all.
        if (s.kind == SETTING_TEXT)
            EXPECT_EQ(settingText(cfg, (SettingId)id), s.defText) << s.key;
        else
            EXPECT_EQ(settingNumber(cfg, (SettingId)id), s.def) << s.key;
        EXPECT_TRUE(log.lines.empty()) << s.key << " = " << written;
        al_destroy_config(cfg);
    }
}
