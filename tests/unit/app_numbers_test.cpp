// Number reading, config getters, word splitting and value-to-text.
#include "app/config.h"
#include "app/text.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <string>
#include <vector>

// Checks the conversions between text and values: parseNumber and parseInt read digits, the config
// getters apply the same reading to Allegro config entries, splitWords cuts a line into words and
// toString turns values back into text. Malformed text still gives a value instead of an error,
// and empty text reads as 1 in parseNumber, parseInt and configGetInt alike. The ConfigFile
// fixture writes and loads a small settings file around its test; the other tests work on literals
// or on a null config.
TEST(ParseNumber, ReadsTheDocumentedCases) {
    struct Case {
        const char* text;
        float expected;
    };
    // Digits to the left of a minus do not count, so "12-3" reads as -3 and not as 12 or 9.
    const Case cases[] = {
        {"1024", 1024.0f}, {"-1", -1.0f},   {"0.5", 0.5f}, {"-0.25", -0.25f},
        {"1.6", 1.6f},     {"007", 7.0f},   {"", 1.0f},    {"12-3", -3.0f},
        {"59.9", 59.9f},   {"3.0", 3.0f},   {"0", 0.0f},   {"100000", 100000.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(parseNumber(c.text), c.expected) << c.text;
}

TEST(ParseNumber, TrailingMinusGivesNegativeZero) {
    const float r = parseNumber("5-");
    EXPECT_EQ(r, 0.0f);
    // -0.0f compares equal to 0.0f, so only the sign bit shows that the minus was applied.
    EXPECT_TRUE(std::signbit(r));
}

TEST(ParseNumber, SeveralPointsRestartTheIntegerPlaces) {
    // Fraction from the digits right of the rightmost point, scaled from the
    // leftmost point; each point restarts the places to its left.
    // "1.2.3": '3' at k=4, d=1 -> 3e-3; '.' resets; '2' -> 2; '.' resets; '1' -> 1.
    EXPECT_FLOAT_EQ(parseNumber("1.2.3"), 3.003f);
}

TEST(ParseInt, TruncatesTowardZero) {
    EXPECT_EQ(parseInt("59.9"), 59);
    // Rounding down would give -3 here.
    EXPECT_EQ(parseInt("-2.7"), -2);
    EXPECT_EQ(parseInt(""), 1);
    EXPECT_EQ(parseInt("1024"), 1024);
}

class ConfigFile : public ::testing::Test {
protected:
    ALLEGRO_CONFIG* cfg = nullptr;
    std::string path;
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing one file.
        path = std::string(P_tmpdir) + "/vornheld_cfg_" + std::to_string(::getpid()) + ".ini";
        FILE* f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Width is present but empty and Height is absent, because the getters treat the two
        // differently.
        fputs("[Display]\nWidth =\nAspectRatio = 1.6\nDriver = ogl\n[Game]\nFPS = 59.9\n"
              "WindowTitle = Vornheld\n",
              f);
        // The text may sit in the stream's buffer until the close, so the file is closed before it
        // is loaded.
        fclose(f);
        cfg = al_load_config_file(path.c_str());
        ASSERT_NE(cfg, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, when cfg can still be null.
        if (cfg) al_destroy_config(cfg);
        remove(path.c_str());
    }
};

TEST_F(ConfigFile, GettersReadValuesAndDefaults) {
    EXPECT_EQ(configGetInt(cfg, "Display", "Width", 1024), 1);  // empty value reads 1
    EXPECT_EQ(configGetInt(cfg, "Display", "Height", 768), 768);  // absent: default
    EXPECT_FLOAT_EQ(configGetFloat(cfg, "Display", "AspectRatio", -1), 1.6f);
    EXPECT_FLOAT_EQ(configGetFloat(cfg, "Display", "MotionBlur", 3.0f), 3.0f);
    EXPECT_EQ(configGetInt(cfg, "Game", "FPS", 60), 59);
    EXPECT_EQ(configGetString(cfg, "Display", "Driver", "D3D"), "ogl");
    EXPECT_EQ(configGetString(cfg, "Game", "WindowTitle", "Application"), "Vornheld");
    EXPECT_EQ(configGetString(cfg, "Game", "Missing", "Application"), "Application");
    // A key of another section is not found.
    EXPECT_EQ(configGetInt(cfg, "Game", "Width", 33), 33);
}

TEST(ConfigGetters, MissingFileGivesDefaults) {
    ALLEGRO_CONFIG* cfg = al_load_config_file("/nonexistent/Settings.ini");
    EXPECT_EQ(cfg, nullptr);
    // The getters accept the null config and return the default they are given.
    EXPECT_EQ(configGetInt(cfg, "Display", "Width", 1024), 1024);
    EXPECT_FLOAT_EQ(configGetFloat(cfg, "Display", "AspectRatio", -1), -1.0f);
    EXPECT_EQ(configGetString(cfg, "Display", "Driver", "D3D"), "D3D");
}

TEST(SplitWords, AWordCountsOnlyWhenASpaceFollows) {
    using V = std::vector<std::string>;
    struct Case {
        std::string line;
        V words;
    };
    // A last word without a space after it is dropped, so "a 0.1 0 7" loses its 7. In the case
    // ending in " \n" the newline is such an unfinished word, and all four real words stay.
    const Case cases[] = {
        {"a 0.1 0 7 ", {"a", "0.1", "0", "7"}},
        {"a 0.1 0 7", {"a", "0.1", "0"}},
        {"a  b ", {"a", "b"}},
        {"# Idle 0.25 1 0 ", {}},
        {"x", {}},
        {"", {}},
        {"Idle 0.25 1 0 \n", {"Idle", "0.25", "1", "0"}},
        {"a\tb c ", {"a\tb", "c"}},  // tabs are ordinary characters
    };
    for (const Case& c : cases) EXPECT_EQ(splitWords(c.line), c.words) << '"' << c.line << '"';
}

// %g keeps six significant digits: 100000 is written out, 1000000 becomes 1e+06 and 3.14159265 is
// cut to 3.14159.
TEST(ToString, WritesIntegersAndPrintfGStyleFloats) {
    EXPECT_EQ(toString(-42), "-42");
    EXPECT_EQ(toString(0), "0");
    EXPECT_EQ(toString(0.1), "0.1");
    EXPECT_EQ(toString(100000.0f), "100000");
    EXPECT_EQ(toString(1000000.0f), "1e+06");
    EXPECT_EQ(toString(60.0), "60");
    EXPECT_EQ(toString(0.5f), "0.5");
    EXPECT_EQ(toString(3.14159265), "3.14159");
    EXPECT_EQ(toString(1250000.0), "1.25e+06");
    EXPECT_EQ(toString(0.00001), "1e-05");
    EXPECT_EQ(toString(std::string("Inf.")), "Inf.");
}
