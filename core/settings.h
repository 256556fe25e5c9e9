// Every Settings.ini key with its default and the range the game accepts.
#pragma once

#include <allegro5/allegro.h>

#include <limits>
#include <string>

// The player's settings, in the working folder: read at start-up, rewritten line
// by line by the menus.
const char* const SETTINGS_FILE = "Settings.ini";

enum SettingKind {
    SETTING_NUMBER,  // a float
    SETTING_WHOLE,   // an integer (the number truncated toward zero)
    SETTING_SWITCH,  // 0 or 1; any other number counts as 1
    SETTING_TEXT,    // max is the longest length in bytes
};

// A row of RANGED_SETTINGS. The builders below fill a row from what its setting
// has; every other field keeps the "none" given here.
struct RangedSetting {
    const char* section = nullptr;
    const char* key = nullptr;
    SettingKind kind = SETTING_NUMBER;
    float def = 0;
    float min = 0;
    float max = 0;
    // One value accepted outside the range.
    float alsoAllowed = std::numeric_limits<float>::quiet_NaN();
    const char* defText = nullptr;  // text settings: the default
    const char* choices = nullptr;  // text settings: the meaningful values; null: any text
    bool choicesOnly = false;       // text settings: a value none of the choices gives the default
    bool plainOnly = false;         // numbers: only a signed decimal is read (isSignedDecimal)
    const char* word = nullptr;     // numbers: a word that stands for the default (any case)
};

constexpr RangedSetting numberSetting(const char* section, const char* key, float def, float min,
                                      float max) {
    RangedSetting s;
    s.section = section;
    s.key = key;
    s.kind = SETTING_NUMBER;
    s.def = def;
    s.min = min;
    s.max = max;
    return s;
}

constexpr RangedSetting wholeSetting(const char* section, const char* key, int def, int min,
                                     int max) {
    RangedSetting s = numberSetting(section, key, (float)def, (float)min, (float)max);
    s.kind = SETTING_WHOLE;
    return s;
}

constexpr RangedSetting switchSetting(const char* section, const char* key, bool def) {
    RangedSetting s = numberSetting(section, key, def ? 1.0f : 0.0f, 0, 1);
    s.kind = SETTING_SWITCH;
    return s;
}

// choices: the meaningful values, separated by spaces; null: any text.
constexpr RangedSetting textSetting(const char* section, const char* key, const char* def,
                                    int maxBytes, const char* choices = nullptr) {
    RangedSetting s;
    s.section = section;
    s.key = key;
    s.kind = SETTING_TEXT;
    s.max = (float)maxBytes;
    s.defText = def;
    s.choices = choices;
    return s;
}

// A number row that also accepts one value outside its range.
constexpr RangedSetting alsoAllowing(RangedSetting s, float value) {
    s.alsoAllowed = value;
    return s;
}

// A number row that keeps its default for anything but a signed decimal (isSignedDecimal).
constexpr RangedSetting plainDecimalsOnly(RangedSetting s) {
    s.plainOnly = true;
    return s;
}

// A text row whose other values mean nothing to the game: they give the default.
constexpr RangedSetting choicesOnly(RangedSetting s) {
    s.choicesOnly = true;
    return s;
}

// A number row where this word (any case) stands for the default.
constexpr RangedSetting defaultWord(RangedSetting s, const char* word) {
    s.word = word;
    return s;
}

enum SettingId {
    SETTING_WIDTH,
    SETTING_HEIGHT,
    SETTING_MOTION_BLUR,
    SETTING_ASPECT_RATIO,
    SETTING_WINDOWED,
    SETTING_SAMPLES_RESERVED,
    SETTING_DRIVER,
    SETTING_VSYNC,
    SETTING_WINDOW_TITLE,
    SETTING_FPS,
    SETTING_DIFFICULTY,
    SETTING_GAME_SPEED,
    SETTING_FIRING,
    SETTING_MUSIC_VOLUME,
    SETTING_EFFECTS_VOLUME,
    SETTING_RENDER_SCALE,
    SETTING_LANGUAGE,
    SETTING_PAD_DEAD_ZONE,
    SETTING_PAD_AIM_REACH,
    SETTING_INTERFACE_SCALE,
    SETTING_REDUCE_FLASHING,
    SETTING_COUNT
};

extern const RangedSetting RANGED_SETTINGS[SETTING_COUNT];

// MotionBlur at the top of its range draws no trails at all: the Options screen's Off.
const float MOTION_BLUR_OFF = 1000;

// True when text is a decimal number with an optional sign (+ or -): digits, at most one
// point, blanks around it allowed. The animation files follow a rule of their own.
bool isSignedDecimal(const std::string& text);

// A missing key, or the setting's word, gives the default silently. A value with no digit keeps the
// default and a value outside the range is clamped to it; both log a warning
// naming the key and the value used instead.
float settingNumber(const ALLEGRO_CONFIG* cfg, SettingId id);
int settingInt(const ALLEGRO_CONFIG* cfg, SettingId id);
// Text longer than the limit is cut at a character boundary; a value that is
// none of the choices is kept, with a warning that it selects nothing special,
// or on a choicesOnly row gives the default, with a warning naming it.
std::string settingText(const ALLEGRO_CONFIG* cfg, SettingId id);
