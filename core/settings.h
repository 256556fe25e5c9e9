// Every Settings.ini key with its default and the range the game accepts.
#pragma once

#include <allegro5/allegro.h>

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

struct RangedSetting {
    const char* section;
    const char* key;
    SettingKind kind;
    float def;
    float min;
    float max;
    float alsoAllowed;    // one value accepted outside the range (NaN: none)
    const char* defText;  // text settings: the default
    const char* choices;  // text settings: the meaningful values, or null for any text
    bool plainOnly;       // numbers: anything but a plain decimal number keeps the default
    const char* word;     // numbers: a word that stands for the default (any case), or null
};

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
    SETTING_MUSIC_VOLUME,
    SETTING_EFFECTS_VOLUME,
    SETTING_RENDER_SCALE,
    SETTING_LANGUAGE,
    SETTING_COUNT
};

extern const RangedSetting RANGED_SETTINGS[SETTING_COUNT];

// MotionBlur at the top of its range draws no trails at all: the Options screen's Off.
const float MOTION_BLUR_OFF = 1000;

// True when text is a plain decimal number: an optional sign, digits, at most one point.
bool isPlainNumber(const std::string& text);

// A missing key, or the setting's word, gives the default silently. A value with no digit keeps the
// default and a value outside the range is clamped to it; both log a warning
// naming the key and the value used instead.
float settingNumber(const ALLEGRO_CONFIG* cfg, SettingId id);
int settingInt(const ALLEGRO_CONFIG* cfg, SettingId id);
// Text longer than the limit is cut at a character boundary; a value that is
// none of the choices is kept, with a warning that it selects nothing special.
std::string settingText(const ALLEGRO_CONFIG* cfg, SettingId id);
