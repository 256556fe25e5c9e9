#include "core/settings.h"

#include "core/config.h"
#include "core/log.h"
#include "core/text.h"

#include <cctype>
#include <cmath>

const RangedSetting RANGED_SETTINGS[SETTING_COUNT] = {
    // section, key, default, lowest, highest (a text: longest in bytes, choices)
    wholeSetting("Display", "Width", 1024, 160, 16384),
    wholeSetting("Display", "Height", 768, 120, 16384),
    numberSetting("Display", "MotionBlur", 3.0f, 0, MOTION_BLUR_OFF),
    // -1: the display's own ratio.
    alsoAllowing(numberSetting("Display", "AspectRatio", -1, 0.25f, 4), -1),
    switchSetting("Display", "Windowed", true),
    wholeSetting("Audio", "SamplesReserved", 16, 1, 64),
    textSetting("Display", "Driver", "D3D", 16, "D3D OGL"),
    switchSetting("Display", "VSync", true),
    textSetting("Game", "WindowTitle", "Application", 200),
    // Below 20 ticks a second the game would run slower than real time
    // (a tick never makes up for more than three 60 Hz frames).
    wholeSetting("Game", "FPS", 60, 20, 1000),
    // The level the next round is played at: easy, normal or hard (world/difficulty.h);
    // rules/round.cpp reads any other word as normal.
    textSetting("Game", "Difficulty", "normal", 16),
    // The World's speed in percent of the clock's, for the next round; the Options row steps by 10.
    wholeSetting("Game", "GameSpeed", 100, 50, 100),
    // hold: a fire action fires while its input is down; toggle: a press starts it, the next stops it.
    choicesOnly(textSetting("Game", "Firing", "hold", 16, "hold toggle")),
    plainDecimalsOnly(numberSetting("Audio", "MusicVolume", 1, 0, 1)),
    plainDecimalsOnly(numberSetting("Audio", "EffectsVolume", 1, 0, 1)),
    // The share of the display's width and height the field is drawn at; auto (-1)
    // lowers it only while frames run late.
    defaultWord(numberSetting("Display", "RenderScale", -1, 0.5f, 1), "auto"),
    // auto: the desktop's language. A code the game does not speak plays in English.
    textSetting("Display", "Language", "auto", 16),
    // How far a stick goes before it counts, and how far the pad's aim reaches at
    // full push, in display heights (input/gamepad.h has the shipped values).
    plainDecimalsOnly(numberSetting("Gamepad", "DeadZone", 0.3f, 0.05f, 0.5f)),
    plainDecimalsOnly(numberSetting("Gamepad", "AimReach", 0.45f, 0.2f, 0.5f)),
    // The factor texts and the HUD are drawn at; auto (-1) follows the display's height.
    defaultWord(numberSetting("Display", "InterfaceScale", -1, 1, 3), "auto"),
    // 1: the nuclear flash and its cloud come up over several frames, the flash dimmer.
    switchSetting("Display", "ReduceFlashing", false),
};

bool isSignedDecimal(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    const size_t end = text.find_last_not_of(" \t") + 1;
    if (text[i] == '-' || text[i] == '+') ++i;
    int digits = 0, points = 0;
    for (; i < end; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

// Cut at a character boundary, so a cut UTF-8 text stays valid.
static std::string cutText(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s;
    // s[end] is the first byte dropped. While it is a UTF-8 continuation byte the cut would split
    // a character, so it moves back: with a limit of 40, a three-byte character at 39 to 41 goes
    // entirely and 39 bytes remain.
    size_t end = limit;
    while (end > 0 && ((unsigned char)s[end] & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

// The value as written, shortened so a huge value does not flood the log.
static std::string shownValue(const std::string& raw) {
    const std::string cut = cutText(raw, 40);
    return cut.size() < raw.size() ? cut + "..." : cut;
}

static std::string keyName(const RangedSetting& s) {
    return std::string(s.section) + "/" + s.key;
}

static bool hasDigit(const std::string& s) {
    for (char c : s)
        if (c >= '0' && c <= '9') return true;
    return false;
}

// A null config reads like one without keys, so the callers return their defaults without a
// warning.
static const char* rawValue(const ALLEGRO_CONFIG* cfg, const RangedSetting& s) {
    return cfg ? al_get_config_value(cfg, s.section, s.key) : nullptr;
}

// Only the player's text is lower-cased, so a word in the table must be written in lower case. "
// AUTO " matches "auto".
static bool isWord(const std::string& text, const char* word) {
    if (!word) return false;
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const std::string bare = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    const std::string w = word;
    if (bare.size() != w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (std::tolower((unsigned char)bare[i]) != w[i]) return false;
    return true;
}

// The default as the player would write it: the word when there is one.
static std::string defaultShown(const RangedSetting& s) {
    return s.word ? std::string(s.word) : toString(s.def);
}

float settingNumber(const ALLEGRO_CONFIG* cfg, SettingId id) {
    const RangedSetting& s = RANGED_SETTINGS[id];
    const char* raw = rawValue(cfg, s);
    if (!raw) return s.def;
    const std::string text = raw;
    if (isWord(text, s.word)) return s.def;
    if (s.plainOnly ? !isSignedDecimal(text) : !hasDigit(text)) {
        reportWarning(keyName(s) + " \"" + shownValue(text) + "\" is not a number, " +
                      defaultShown(s) + " is used instead.");
        return s.def;
    }
    float v = parseNumber(text);
    if (s.kind != SETTING_NUMBER) v = (float)floatToInt(v);
    if (s.kind == SETTING_SWITCH) {
        if (v == 0.0f || v == 1.0f) return v;
        reportWarning(keyName(s) + " " + shownValue(text) + " is neither 0 nor 1, 1 is used instead.");
        return 1.0f;
    }
    if (v == s.alsoAllowed || (v >= s.min && v <= s.max)) return v;
    const float used = v < s.min ? s.min : s.max;
    std::string range = toString(s.min) + " to " + toString(s.max);
    if (!std::isnan(s.alsoAllowed)) range += " (or " + toString(s.alsoAllowed) + ")";
    if (s.word) range += std::string(" (or ") + s.word + ")";
    reportWarning(keyName(s) + " " + shownValue(text) + " is outside " + range + ", " +
                  toString(used) + " is used instead.");
    return used;
}

int settingInt(const ALLEGRO_CONFIG* cfg, SettingId id) {
    return floatToInt(settingNumber(cfg, id));
}

std::string settingText(const ALLEGRO_CONFIG* cfg, SettingId id) {
    const RangedSetting& s = RANGED_SETTINGS[id];
    const char* raw = rawValue(cfg, s);
    if (!raw) return s.defText;
    std::string text = raw;
    if (text.size() > (size_t)s.max) {
        text = cutText(text, (size_t)s.max);
        reportWarning(keyName(s) + " is longer than " + toString(s.max) + " bytes, \"" + text +
                      "\" is used instead.");
    }
    if (s.choices) {
        const std::string choices = std::string(" ") + s.choices + " ";
        if (text.empty() || text.find(' ') != std::string::npos ||
            choices.find(" " + text + " ") == std::string::npos) {
            const std::string instead = s.choicesOnly ? std::string(s.defText) + " is used instead."
                                                      : "the library's default is used.";
            reportWarning(keyName(s) + " \"" + shownValue(text) + "\" is none of " + s.choices +
                          ", " + instead);
            if (s.choicesOnly) return s.defText;
        }
    }
    return text;
}
