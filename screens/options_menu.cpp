/*
 * Runs a settings screen: each tick stepOptions moves the list and turns a key, stick or click
 * into a step of one row, and drawOptions rebuilds the rows' texts from the current values. A step
 * goes through changeRow or a row's own function, which sets the value and then writes it through
 * saveSetting, so a failed write still leaves the change in force for this run. Difficulty and
 * game speed go to nextRoundSetup and V-sync waits for the next start; their rows say so while
 * they differ from what is running. openOptions comes first on each visit, as the list's selection
 * and scroll are kept between ticks.
 */
#include "core/translate.h"
#include "input/firing.h"
#include "input/gamepad.h"
#include "input/device_in_hand.h"
#include "screens/options_menu.h"
#include "screens/pad_prompts.h"
#include "screens/scenery.h"

#include "core/ini_edit.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translate.h"
#include "render/interface_scale.h"
#include "render/screen.h"
#include "resources/audio.h"
#include "resources/volume.h"
#include "rules/round.h"
#include "world/difficulty.h"
#include "world/world.h"
#include "screens/menu_list.h"
#include "screens/nuke_flash.h"

#include <allegro5/allegro_font.h>

#include <cmath>
#include <vector>

bool vsyncAtStart = false;
bool settingsSaveFailed = false;

// The order here is the order on the screen, and the values index the rows in drawOptions.
// ROW_COUNT stays last: it sizes that vector and tells stepMenuList how many rows there are.
enum OptionRow {
    ROW_MUSIC,
    ROW_EFFECTS,
    ROW_FULL_SCREEN,
    ROW_VSYNC,
    ROW_MOTION_BLUR,
    ROW_REDUCE_FLASHING,
    ROW_LANGUAGE,
    ROW_TEXT_SIZE,
    ROW_DIFFICULTY,
    ROW_GAME_SPEED,
    ROW_FIRING,
    ROW_PAD_DEAD_ZONE,
    ROW_PAD_AIM_REACH,
    ROW_BACK,
    ROW_COUNT
};

static MenuList list;
// A true full screen (Windowed = 0) never switches: its row shows what the next
// start gets. Any other display shows its live state, which F11 may change meanwhile.
static bool fullScreenWanted = false;
// Kept apart from vsyncAtStart, so the row can tell a choice that waits for the next start from
// the one in use.
static bool vsyncWanted = false;

void saveIniLine(const char* section, const char* key, const std::string& value) {
    saveIniLines(section, {{key, value}});
}

void saveIniLines(const char* section, const IniValues& values) {
    if (saveIniValues(SETTINGS_FILE, section, values)) {
        for (const auto& [key, value] : values)
            logLine(std::string(SETTINGS_FILE) + ": " + section + "/" + key + " = " + value);
        return;
    }
    // The values in use are not rolled back; the flag only lets the menus tell the player that the
    // file lacks them.
    settingsSaveFailed = true;
    // In the log only: a message box would stop the game over a settings file.
    std::string kept;
    for (const auto& [key, value] : values)
        kept += (kept.empty() ? "" : ", ") + std::string(section) + "/" + key + " is " + value;
    logLine(std::string("Warning: ") + SETTINGS_FILE + " could not be saved; " + kept +
            " for this run only.");
}

void saveSetting(SettingId id, const std::string& value) {
    saveIniLine(RANGED_SETTINGS[id].section, RANGED_SETTINGS[id].key, value);
}

// The ends are cases of their own: 10 would otherwise come out as "0.10". 7 gives "0.7".
std::string volumeText(int tenths) {
    if (tenths <= 0) return "0";
    if (tenths >= 10) return "1";
    return "0." + std::to_string(tenths);
}

// Rounds before it limits: 0.68 gives 7, 1.4 gives 10 and -0.2 gives 0.
int volumeTenths(float v) {
    const int n = (int)std::lround(v * 10);
    return n < 0 ? 0 : (n > 10 ? 10 : n);
}

// Either kind of full screen counts; with no display it is false.
static bool displayIsFullScreen() {
    return display && (al_get_display_flags(display) & (ALLEGRO_FULLSCREEN_WINDOW | ALLEGRO_FULLSCREEN));
}

// True for a window and for a full screen window. With no display it is false, so fullScreenShown
// falls back on fullScreenWanted.
static bool displaySwitches() {
    return display && !(al_get_display_flags(display) & ALLEGRO_FULLSCREEN);
}

static bool fullScreenShown() {
    return displaySwitches() ? displayIsFullScreen() : fullScreenWanted;
}

void openOptions() {
    list = MenuList();
    fullScreenWanted = displayIsFullScreen();
}

// Any threshold below the top counts as on, so a player's own value shows as On too. Switching it
// off and on again brings the shipped value, not theirs.
static bool motionBlurOn() { return motionBlur < MOTION_BLUR_OFF; }

// Steps from the nearest tenth, so 0.68 goes up to 0.8. A step past either end returns before
// anything is set or written. The change is made on a copy of both volumes, which setVolumes then
// applies together.
static void stepVolume(bool music, int by) {
    VolumeSettings v = volume;
    float& level = music ? v.music : v.effects;
    const int tenths = volumeTenths(level) + by;
    if (tenths < 0 || tenths > 10) return;
    level = tenths / 10.0f;
    setVolumes(v);
    saveSetting(music ? SETTING_MUSIC_VOLUME : SETTING_EFFECTS_VOLUME, volumeText(tenths));
}

// Automatic, then each language the game speaks, and round again.
static void stepLanguage(int by) {
    // A setting that matches no code counts as automatic too.
    int at = 0;  // automatic
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        if (languageSetting == LANGUAGE_CODES[i]) at = i + 1;
    // There is one place more than there are languages, with automatic at 0. Adding the full count
    // keeps a step down from 0 positive: with 3 languages, (0 - 1 + 4) % 4 is 3, the last one.
    at = (at + by + LANGUAGE_COUNT + 1) % (LANGUAGE_COUNT + 1);
    logLine("Language: " + useLanguage(at == 0 ? "auto" : LANGUAGE_CODES[at - 1]));
    refreshControlsPicture();  // its words are in the language too
    saveSetting(SETTING_LANGUAGE, languageSetting);
}

// Automatic (0), then 100 % to 200 % in quarters, and round again.
static const float TEXT_SIZES[] = {INTERFACE_SCALE_AUTO, 1, 1.25f, 1.5f, 1.75f, 2};
static const int TEXT_SIZE_COUNT = sizeof TEXT_SIZES / sizeof TEXT_SIZES[0];

// A factor of the player's own (Settings.ini allows up to 3) steps to the next one past it.
static void stepTextSize(int by) {
    // Automatic is no size to compare with, so it has a branch of its own: up goes to 100 %, down
    // to 200 %. In the other branches at starts as 0, so a step that finds no further size ends on
    // automatic: up from 2 or from 3, down from 1.
    const float now = interfaceScaleSetting;
    int at = -1;
    if (now == INTERFACE_SCALE_AUTO) {
        at = by > 0 ? 1 : TEXT_SIZE_COUNT - 1;
    } else if (by > 0) {
        at = 0;
        // Runs from the largest down, so the last match is the smallest size above the present
        // one: 1.3 matches 2, 1.75 and 1.5, and 1.5 stays.
        for (int i = TEXT_SIZE_COUNT - 1; i >= 1; --i)
            if (TEXT_SIZES[i] > now) at = i;
    } else {
        at = 0;
        // The mirror of it: runs upwards, so the last match is the largest size below. 1.3 goes
        // down to 1.25, and 3 to 2.
        for (int i = 1; i < TEXT_SIZE_COUNT; ++i)
            if (TEXT_SIZES[i] < now) at = i;
    }
    // Set before placeViewSprites, which has to find the new scale.
    interfaceScaleSetting = TEXT_SIZES[at];
    placeViewSprites();  // the controls picture grows with the texts
    // Automatic is written as a word, not as the number that stands for it in the table.
    saveSetting(SETTING_INTERFACE_SCALE, at == 0 ? "auto" : toString(TEXT_SIZES[at]));
}

static std::string textSizeShown() {
    if (interfaceScaleSetting == INTERFACE_SCALE_AUTO)
        return trf("Automatic (%s)", {toString((int)std::lround(autoInterfaceScale(displayHeightPx()) * 100)) + " %"});
    return toString((int)std::lround(interfaceScale() * 100)) + " %";
}

static std::string languageShown() {
    if (languageSetting != "auto") return languageName(languageSetting);
    return trf("Automatic (%s)", {languageName(desktopLanguageCode())});
}

// Easy, normal, hard and round again, for the next round.
static void stepDifficulty(int by) {
    int at = 0;
    for (int i = 0; i < DIFFICULTY_COUNT; ++i)
        if (DIFFICULTIES[i].level == nextRoundSetup.level) at = i;
    // The remainder comes first and the count is added after, so a step down from the first level
    // lands on the last: with three, (0 - 1 + 3) % 3 is 2.
    at = (at + by % DIFFICULTY_COUNT + DIFFICULTY_COUNT) % DIFFICULTY_COUNT;
    nextRoundSetup.level = DIFFICULTIES[at].level;
    saveSetting(SETTING_DIFFICULTY, DIFFICULTIES[at].word);
}

// By tenths within the setting's range, for the next round; a speed of the player's
// own steps to the next tenth past it. Enter at 100 % goes round to the slowest.
static void stepGameSpeed(int by, bool round) {
    const RangedSetting& row = RANGED_SETTINGS[SETTING_GAME_SPEED];
    const int now = nextRoundSetup.speedPercent;
    // Whole-number division finds the next tenth on either side: 95 goes up to (9 + 1) * 10 = 100,
    // and down to (104 / 10 - 1) * 10 = 90. The 9 added rounds up first, so 100 also goes down to
    // 90.
    int speed = by > 0 ? (now / 10 + 1) * 10 : ((now + 9) / 10 - 1) * 10;
    if (speed > row.max) speed = round ? (int)row.min : (int)row.max;
    if (speed < row.min) speed = (int)row.min;
    // At an end of the range nothing moved, so the file is not written again.
    if (speed == now) return;
    nextRoundSetup.speedPercent = speed;
    saveSetting(SETTING_GAME_SPEED, toString(speed));
}

// What a round setting's row shows: the next round's, and that it waits for it.
static std::string forNextRound(const std::string& shown, bool differs) {
    return differs ? trf("%s (next round)", {shown}) : shown;
}

// Hold, Toggle, and round again.
static void stepFiring(int by) {
    // The mode serves as an index into FIRING_MODES, here and in drawOptions, so each row's id
    // must equal its place in the table.
    firingMode = FIRING_MODES[(firingMode + by + FIRING_MODE_COUNT) % FIRING_MODE_COUNT].id;
    saveSetting(SETTING_FIRING, FIRING_MODES[firingMode].name);
}

// A pad setting in twentieths, within its row's range; false at an end.
static bool stepPadSetting(SettingId id, float& value, int by) {
    // Counts in whole twentieths, so the ends compare exactly and repeated steps gather no
    // rounding error: 0.25 is 5, one step up is 6, or 0.3. A value between steps is rounded first:
    // 0.22 counts as 4 and goes up to 0.25.
    const RangedSetting& row = RANGED_SETTINGS[id];
    const int twentieths = (int)std::lround(value * 20) + by;
    if (twentieths < std::lround(row.min * 20) || twentieths > std::lround(row.max * 20)) return false;
    value = twentieths / 20.0f;
    saveSetting(id, toString(value));
    return true;
}

// by is 1 or -1 from the arrows, and -10 when a full volume goes round to 0. The on and off rows
// ignore it: either direction flips them. The Back row falls to the default and does nothing.
static void changeRow(int row, int by, TickCommand& out) {
    switch (row) {
        case ROW_MUSIC: stepVolume(true, by); break;
        case ROW_EFFECTS: stepVolume(false, by); break;
        case ROW_FULL_SCREEN:
            // Flips what the row shows, so a switch by F11 since the screen opened is taken into
            // account. The display itself is only asked for through out; the key saved is
            // Windowed, hence "0" for full screen.
            fullScreenWanted = !fullScreenShown();
            out.fullScreen = true;
            saveSetting(SETTING_WINDOWED, fullScreenWanted ? "0" : "1");
            break;
        case ROW_VSYNC:
            vsyncWanted = !vsyncWanted;
            saveSetting(SETTING_VSYNC, vsyncWanted ? "1" : "0");
            break;
        case ROW_MOTION_BLUR:
            // The value is a threshold (higher: fewer trails): Off is its top, On the shipped one.
            motionBlur = motionBlurOn() ? MOTION_BLUR_OFF : RANGED_SETTINGS[SETTING_MOTION_BLUR].def;
            saveSetting(SETTING_MOTION_BLUR, toString(motionBlur));
            break;
        case ROW_REDUCE_FLASHING:
            reduceFlashing = !reduceFlashing;
            saveSetting(SETTING_REDUCE_FLASHING, reduceFlashing ? "1" : "0");
            break;
        case ROW_LANGUAGE: stepLanguage(by); break;
        case ROW_PAD_DEAD_ZONE: stepPadSetting(SETTING_PAD_DEAD_ZONE, padTuning.deadZone, by); break;
        case ROW_PAD_AIM_REACH: stepPadSetting(SETTING_PAD_AIM_REACH, padTuning.aimFar, by); break;
        case ROW_TEXT_SIZE: stepTextSize(by); break;
        case ROW_DIFFICULTY: stepDifficulty(by); break;
        // The arrows stop at the top speed; only Enter or a click goes round, from stepOptions.
        case ROW_GAME_SPEED: stepGameSpeed(by, false); break;
        case ROW_FIRING: stepFiring(by); break;
        default: break;
    }
}

// Enter or a click on a pad row steps up, and from the top back to the bottom.
static void choosePadRow(SettingId id, float& value) {
    if (stepPadSetting(id, value, 1)) return;
    value = RANGED_SETTINGS[id].min;
    saveSetting(id, toString(value));
}

bool stepOptions(const TickCommand& cmd, TickCommand& out, int W, int H) {
    // Read once, on the first tick of the first visit, not at each opening: reading it again would
    // lose a choice still waiting for the next start.
    static bool vsyncRead = false;
    if (!vsyncRead) {
        vsyncWanted = vsyncAtStart;
        vsyncRead = true;
    }
    if (cmd.quit || cmd.menuBack) return true;
    // The list moves first, so a left or right in the same tick changes the row just selected.
    const int chosen = stepMenuList(list, ROW_COUNT, true, cmd, W, H);
    const int by = cmd.menuRight ? 1 : (cmd.menuLeft ? -1 : 0);
    if (by != 0) changeRow(list.selected, by, out);
    if (chosen == ROW_BACK) return true;
    // Enter or a click turns a switch; on a volume it steps up and round again.
    if (chosen == ROW_MUSIC || chosen == ROW_EFFECTS) {
        // A full volume steps by -10 to 0, as stepVolume refuses a step past the top instead of
        // going round.
        const float level = chosen == ROW_MUSIC ? volume.music : volume.effects;
        changeRow(chosen, volumeTenths(level) >= 10 ? -10 : 1, out);
    } else if (chosen == ROW_GAME_SPEED) {
        stepGameSpeed(1, true);
    } else if (chosen == ROW_PAD_DEAD_ZONE) {
        choosePadRow(SETTING_PAD_DEAD_ZONE, padTuning.deadZone);
    } else if (chosen == ROW_PAD_AIM_REACH) {
        choosePadRow(SETTING_PAD_AIM_REACH, padTuning.aimFar);
    } else if (chosen >= 0) {
        changeRow(chosen, 1, out);
    }
    return false;
}

Prompt optionsFooter() {
    return padInHand() ? padOptionsFooter() : wordsPrompt(tr("Up/Down choose, Left/Right change, Escape back"));
}

static std::string onOff(bool on) { return on ? tr("On") : tr("Off"); }

// Uses the same row count and the same wide layout as stepOptions; if they differed, a click would
// land on another row than the one drawn.
void drawOptions(GFont* font, int W, int H) {
    drawMenuTitle(font, tr("Options"), W, H);
    std::vector<MenuRow> rows(ROW_COUNT);
    // Text and bar both use the rounded tenth, so they agree: 0.68 shows 70 % and a bar of 0.7.
    rows[ROW_MUSIC] = {tr("Music volume"), toString(volumeTenths(volume.music) * 10) + " %",
                       volumeTenths(volume.music) / 10.0f};
    rows[ROW_EFFECTS] = {tr("Effects volume"), toString(volumeTenths(volume.effects) * 10) + " %",
                         volumeTenths(volume.effects) / 10.0f};
    rows[ROW_FULL_SCREEN] = {tr("Full screen"), onOff(fullScreenShown())};
    rows[ROW_VSYNC] = {tr("V-sync"),
                       vsyncWanted != vsyncAtStart ? trf("%s (next start)", {onOff(vsyncWanted)})
                                                   : onOff(vsyncWanted)};
    rows[ROW_MOTION_BLUR] = {tr("Motion blur"), onOff(motionBlurOn())};
    rows[ROW_REDUCE_FLASHING] = {tr("Reduce flashing"), onOff(reduceFlashing)};
    rows[ROW_LANGUAGE] = {tr("Language"), languageShown()};
    rows[ROW_PAD_DEAD_ZONE] = {tr("Pad dead zone"), toString((int)std::lround(padTuning.deadZone * 100)) + " %"};
    rows[ROW_PAD_AIM_REACH] = {tr("Pad aim reach"), toString((int)std::lround(padTuning.aimFar * 100)) + " %"};
    rows[ROW_TEXT_SIZE] = {tr("Text size"), textSizeShown()};
    rows[ROW_DIFFICULTY] = {tr("Difficulty"), forNextRound(tr(difficultyRow(nextRoundSetup.level).label),
                                                           nextRoundSetup.level != world.setup.level)};
    rows[ROW_GAME_SPEED] = {tr("Game speed"),
                            forNextRound(toString(nextRoundSetup.speedPercent) + " %",
                                         nextRoundSetup.speedPercent != world.setup.speedPercent)};
    rows[ROW_FIRING] = {tr("Firing"), tr(FIRING_MODES[firingMode].words)};
    rows[ROW_BACK] = {tr("Back"), ""};
    drawMenuRows(font, list, rows, true, W, H);
    drawMenuFooter(font, optionsFooter(), 0, ALLEGRO_COLOR{1, 1, 1, 1}, W, H);
}
