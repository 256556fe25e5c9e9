// The Options screen: the volumes, full screen, V-sync, motion blur, language and
// the pad's dead zone and aim reach, each
// change applied at once and written to that key's line of Settings.ini.
#pragma once

#include "core/ini_edit.h"
#include "core/settings.h"
#include "core/translate.h"
#include "input/command.h"
#include "screens/prompt.h"

#include <string>

class GFont;

const char* const SETTINGS_NOT_SAVED = N_("Settings could not be saved");

// What start-up read that only Settings.ini knows afterwards (VSync).
extern bool vsyncAtStart;

// Writes one key; a failure keeps the value for this run, logs a warning and
// shows SETTINGS_NOT_SAVED on the menu screens.
void saveIniLine(const char* section, const char* key, const std::string& value);
// Several keys of one section in one write: all of them, or on failure none.
void saveIniLines(const char* section, const IniValues& values);
// The same for a row of the settings table, under its own section and key.
void saveSetting(SettingId id, const std::string& value);
extern bool settingsSaveFailed;

// A volume as Settings.ini gets it: "0", "0.1" ... "1".
std::string volumeText(int tenths);
// A volume of 0 to 1 as the nearest tenth.
int volumeTenths(float volume);

void openOptions();
// One tick of the screen. A switch of the display is asked through out.fullScreen;
// true when the player goes back (Escape, or the Back row).
bool stepOptions(const TickCommand& cmd, TickCommand& out, int W, int H);
// The screen's footer for the device in hand.
Prompt optionsFooter();
void drawOptions(GFont* font, int W, int H);
