// Number reading and the config getters.
#include "core/config.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <string>

// The odd rows fix the rules: empty text reads as 1, not 0, and "12-3" gives -3, because the
// number is read as though from the right and ends at the minus.
TEST(ParseNumber, ReadsTheDocumentedCases) {
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"1024", 1024.0f}, {"-1", -1.0f},   {"0.5", 0.5f}, {"-0.25", -0.25f},
        {"1.6", 1.6f},     {"007", 7.0f},   {"", 1.0f},    {"12-3", -3.0f},
        {"59.9", 59.9f},   {"3.0", 3.0f},   {"0", 0.0f},   {"100000", 100000.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(parseNumber(c.text), c.expected) << c.text;
}

// The minus is met before any digit has counted, so zero is negated and the 5 is left out. As
// -0.0f equals 0.0f, only signbit can tell the two apart.
TEST(ParseNumber, TrailingMinusGivesNegativeZero) {
    const float r = parseNumber("5-");
    EXPECT_EQ(r, 0.0f);
    EXPECT_TRUE(std::signbit(r));
}

TEST(ParseNumber, SeveralPointsRestartTheIntegerPlaces) {
    // Fraction from the digits right of the rightmost point, scaled from the
    // leftmost point; each point restarts the places to its left.
    // "1.2.3": '3' at k=4, d=1 -> 3e-3; '.' resets; '2' -> 2; '.' resets; '1' -> 1.
    EXPECT_FLOAT_EQ(parseNumber("1.2.3"), 3.003f);
}

// Rounding down would give -3 for "-2.7". Empty text gives 1 here as it does in parseNumber.
TEST(ParseInt, TruncatesTowardZero) {
    EXPECT_EQ(parseInt("59.9"), 59);
    EXPECT_EQ(parseInt("-2.7"), -2);
    EXPECT_EQ(parseInt(""), 1);
    EXPECT_EQ(parseInt("1024"), 1024);
}

// Compared exactly, so an infinity would fail where FLT_MAX is expected. A 1 with forty zeros is
// 1e40, beyond the float limit of about 3.4e38. In "1e999" the 'e' fills the thousands place with
// nothing, so the 1 counts 10000 and the sum is 10999.
TEST(ParseNumber, HugeValuesSaturateAtTheFloatMaximum) {
    const std::string forty(40, '0');
    struct Case {
        std::string text;
        float expected;
    };
    const Case cases[] = {
        {"1" + forty, FLT_MAX},
        {"-1" + forty, -FLT_MAX},
        {std::string(39, '9'), FLT_MAX},
        {"1" + forty + ".5", FLT_MAX},
        {"0." + std::string(60, '0') + "1", 0.0f},  // far below the smallest float
        {"1e999", 10999.0f},          // 'e' takes a place and adds nothing
    };
    for (const Case& c : cases) EXPECT_EQ(parseNumber(c.text), c.expected) << c.text;
}

// A million digits read in one pass; a reader that rescans for every place
// takes minutes and runs into the test's time limit.
TEST(ParseNumber, AMillionDigitsReadInOnePass) {
    const std::string zeros(999999, '0');
    EXPECT_EQ(parseNumber("1" + zeros), FLT_MAX);
    EXPECT_EQ(parseNumber("-" + std::string(1000000, '7')), -FLT_MAX);
    // A tolerance is needed here, as a long fraction gathers rounding errors; the saturated values
    // are exact.
    EXPECT_NEAR(parseNumber("0." + std::string(1000000, '3')), 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(parseNumber(zeros + "42"), 42.0f);
}

// The text passes through a float, and just below 2^31 floats lie 128 apart. 2147483520 is 2^31 -
// 128, the largest one that fits an int, so it survives exactly; 2147483647 rounds up to 2^31 and
// must be clamped.
TEST(ParseInt, ClampsToTheIntRange) {
    const std::string forty(40, '0');
    struct Case {
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"1" + forty, INT_MAX},       {"-1" + forty, INT_MIN},
        {"3000000000", INT_MAX},      {"-3000000000", INT_MIN},
        {"2147483647", INT_MAX},      // rounds to 2^31 as a float
        {"-2147483648", INT_MIN},     {"2147483520", 2147483520},
        {"-2147483520", -2147483520}, {"100000", 100000},
    };
    for (const Case& c : cases) EXPECT_EQ(parseInt(c.text), c.expected) << c.text;
}

// Casting NaN, an infinity or an out-of-range float to int is undefined in C++, so floatToInt has
// to settle these cases before it casts.
TEST(FloatToInt, NonFiniteValuesHaveAnAnswer) {
    EXPECT_EQ(floatToInt(NAN), 0);
    EXPECT_EQ(floatToInt(INFINITY), INT_MAX);
    EXPECT_EQ(floatToInt(-INFINITY), INT_MIN);
    EXPECT_EQ(floatToInt(-0.9f), 0);
}

class ConfigFile : public ::testing::Test {
protected:
    ALLEGRO_CONFIG* cfg = nullptr;
    std::string path;
    void SetUp() override {
        // The process id keeps test programs that run side by side from writing to each other's
        // file.
        path = std::string(P_tmpdir) + "/vornheld_cfg_" + std::to_string(::getpid()) + ".ini";
        FILE* f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Width is present but empty and Height is absent, so the tests can tell those two cases
        // apart.
        fputs("[Display]\nWidth =\nAspectRatio = 1.6\nDriver = ogl\n[Game]\nFPS = 59.9\n"
              "WindowTitle = Vornheld\n",
              f);
        fclose(f);
        cfg = al_load_config_file(path.c_str());
        ASSERT_NE(cfg, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp has failed, and cfg may then still be null.
        if (cfg) al_destroy_config(cfg);
        remove(path.c_str());
    }
};

TEST_F(ConfigFile, GettersReadValuesAndDefaults) {
    // An empty value is not a missing one: it goes through the number reader, which gives 1, and
    // the default of 1024 is not used.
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

// Allegro returns null for a file it cannot open, and the getters must take that null and hand
// back the default unchanged, even a negative one such as -1.
TEST(ConfigGetters, MissingFileGivesDefaults) {
    ALLEGRO_CONFIG* cfg = al_load_config_file("/nonexistent/Settings.ini");
    EXPECT_EQ(cfg, nullptr);
    EXPECT_EQ(configGetInt(cfg, "Display", "Width", 1024), 1024);
    EXPECT_FLOAT_EQ(configGetFloat(cfg, "Display", "AspectRatio", -1), -1.0f);
    EXPECT_EQ(configGetString(cfg, "Display", "Driver", "D3D"), "D3D");
}
