// The bindings table: key names, [Controls] values, conflicts, and the texts that name keys.
#include "core/configfile.h"
#include "core/log.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "input/bindings.h"
#include "input/input.h"
#include "resources/resource.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/controls_hint.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/pause.h"
#include "screens/play_again.h"
#include "screens/scenery.h"
#include "screens/screenshot.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// [Controls] read from the text of a Settings.ini; the warnings it logged.
struct Read {
    // Everything read from one text. The bindings are used after the config they came from has
    // been destroyed, and the log holds the warnings in the order they were given, which the tests
    // compare as a whole.
    Bindings bindings;
    std::vector<std::string> log;
};

// Takes the lines below the section header, such as "Pause = W\n", and adds the header itself.
// Empty text therefore gives a section without entries, which is how the tests ask for the
// defaults.
Read readControls(const std::string& controls) {
    Read r;
    // Capture has to start before parsing and reading, as the warnings come from those calls.
    setLogCapture(&r.log);
    ALLEGRO_CONFIG* cfg = parseConfigText("[Controls]\n" + controls);
    r.bindings = readBindings(cfg);
    // Only the destroy depends on a config having been made; the read above runs either way.
    if (cfg) al_destroy_config(cfg);
    // The logger holds a pointer to this local's vector, so capture ends before the function
    // returns. Otherwise later log lines would go to a vector that may no longer exist.
    setLogCapture(nullptr);
    return r;
}

// An action's keyboard and mouse bindings as [Controls] writes them.
std::vector<std::string> keysOf(const Bindings& b, int action) {
    // The names keep the order of the bindings, and vectors compare element by element, so a test
    // that expects {"W", "UP"} also fails on {"UP", "W"}.
    std::vector<std::string> names;
    for (const Binding& k : bindingsOf(b, action)) names.push_back(bindingName(k));
    return names;
}

using Names = std::vector<std::string>;

// An action's pad bindings as [Controls] writes them.
std::vector<std::string> padOf(const Bindings& b, int action) {
    // The third argument selects the pad's bindings; keysOf leaves it out and gets the keyboard
    // and mouse ones.
    std::vector<std::string> names;
    for (const Binding& k : bindingsOf(b, action, true)) names.push_back(bindingName(k));
    return names;
}

}  // namespace

// Name and code have to be a one-to-one match: if two codes shared a name, at least one of them
// would read back as the other.
TEST(KeyNames, EveryKeyCodeReadsBackFromItsName) {
    // The loop starts at 1 because 0 is what keyCodeOfName gives for a name that is no key.
    for (int code = 1; code < ALLEGRO_KEY_MAX; ++code)
        EXPECT_EQ(keyCodeOfName(keyName(code)), code) << keyName(code);
    // Names read in any case, with blanks around them, and with an underscore in place of the
    // inner blank, as in "pad_enter". KEY with a number names a code directly, but only within the
    // range: KEY94 gives 94, while KEY0 and KEY9999999 give 0.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"W", ALLEGRO_KEY_W},          {"w", ALLEGRO_KEY_W},
        {"SPACE", ALLEGRO_KEY_SPACE},  {"Space", ALLEGRO_KEY_SPACE},
        {"UP", ALLEGRO_KEY_UP},        {"lshift", ALLEGRO_KEY_LSHIFT},
        {"F11", ALLEGRO_KEY_F11},      {"ENTER", ALLEGRO_KEY_ENTER},
        {"PAD 0", ALLEGRO_KEY_PAD_0},  {"pad_enter", ALLEGRO_KEY_PAD_ENTER},
        {"PAD +", ALLEGRO_KEY_PAD_PLUS}, {"KEY94", 94},
        {" ALT ", ALLEGRO_KEY_ALT},    {"Spacebar", 0},
        {"", 0},                       {"KEY0", 0},
        {"KEY227", 0},                 {"KEY9999999", 0},
        {"MouseLeft", 0},  // a button, not a key
    };
    // A failed row prints its name, and the remaining rows still run, since EXPECT does not end
    // the test.
    for (const auto& c : cases) EXPECT_EQ(keyCodeOfName(c.name), c.code) << c.name;
}

TEST(Bindings, WithoutControlsEveryActionKeepsTodaysInputs) {
    const Read r = readControls("");
    EXPECT_TRUE(r.log.empty());
    // The lists are in binding order. FullScreen needs two chords because the main Enter and the
    // keypad's Enter are different keys to Allegro.
    const struct {
        int action;
        Names keys;
    } cases[] = {
        {ACTION_THROTTLE, {"W"}},
        {ACTION_REVERSE, {"S"}},
        {ACTION_STEER_LEFT, {"A"}},
        {ACTION_STEER_RIGHT, {"D"}},
        {ACTION_BOOST, {"LSHIFT"}},
        {ACTION_FIRE_GUN, {"MouseLeft"}},
        {ACTION_FIRE_WEAPON, {"MouseRight"}},
        {ACTION_PREVIOUS_WEAPON, {"LCTRL", "WheelDown"}},
        {ACTION_NEXT_WEAPON, {"ALT", "WheelUp"}},
        {ACTION_WEAPON_1, {"1"}},
        {ACTION_WEAPON_6, {"6"}},
        {ACTION_PAUSE, {"P"}},
        {ACTION_MUTE, {"M"}},
        {ACTION_FULL_SCREEN, {"F11", "ALT+ENTER", "ALT+PAD ENTER"}},
        {ACTION_PLAY_AGAIN, {"ENTER", "PAD ENTER", "R"}},
        {ACTION_SAVE_PICTURE, {"F12"}},
        {ACTION_QUIT, {"ESCAPE"}},
    };
    // Each row is checked twice: by the written names, and by actionHasDefaultKeys, which must
    // agree that nothing was changed when the section is empty.
    for (const auto& c : cases) {
        EXPECT_EQ(keysOf(r.bindings, c.action), c.keys) << ACTIONS[c.action].name;
        EXPECT_TRUE(actionHasDefaultKeys(r.bindings, c.action)) << ACTIONS[c.action].name;
    }
    // The pad's Start both pauses and, after Game Over, plays again.
    for (int action : {ACTION_PAUSE, ACTION_PLAY_AGAIN}) {
        // ASSERT leaves the test if the size is wrong, so pad[0] is not read from an empty vector.
        const std::vector<Binding> pad = bindingsOf(r.bindings, action, true);
        ASSERT_EQ(pad.size(), 1u) << ACTIONS[action].name;
        EXPECT_EQ(pad[0].slot, INPUT_SLOT_PAD_START);
    }
}

TEST(Bindings, ControlsValues) {
    // In the wheel row both lines have to change: with NextWeapon alone on WheelDown, it would
    // collide with PreviousWeapon's default. In "LCTRL+PAD +" the first plus joins the chord and
    // the last belongs to the key's name.
    const struct {
        const char* what;
        std::string controls;
        int action;
        Names keys;
    } cases[] = {
        {"one key", "FireWeapon = SPACE", ACTION_FIRE_WEAPON, {"SPACE"}},
        {"any case", "FireWeapon = space", ACTION_FIRE_WEAPON, {"SPACE"}},
        {"several, with blanks", "Throttle = W ,UP", ACTION_THROTTLE, {"W", "UP"}},
        {"mouse names in any case", "FireGun = mouseleft, MouseMiddle", ACTION_FIRE_GUN,
         {"MouseLeft", "MouseMiddle"}},
        {"the wheel turned round", "PreviousWeapon = LCTRL, WheelUp\nNextWeapon = ALT, WheelDown",
         ACTION_NEXT_WEAPON, {"ALT", "WheelDown"}},
        {"a chord", "FullScreen = F10, ALT+F", ACTION_FULL_SCREEN, {"F10", "ALT+F"}},
        {"keypad plus is a key, not a chord", "Mute = PAD +", ACTION_MUTE, {"PAD +"}},
        {"a chord on keypad plus", "Mute = LCTRL+PAD +", ACTION_MUTE, {"LCTRL+PAD +"}},
        {"by number", "Boost = KEY94", ACTION_BOOST, {"KEY94"}},
        {"the same key twice counts once", "Pause = P, p", ACTION_PAUSE, {"P"}},
        {"another action keeps its defaults", "FireWeapon = SPACE", ACTION_FIRE_GUN,
         {"MouseLeft"}},
    };
    // These are all valid values, so besides the keys the log must stay empty. The message guards
    // log[0] so that it can be built for an empty log too.
    for (const auto& c : cases) {
        const Read r = readControls(c.controls + "\n");
        EXPECT_EQ(keysOf(r.bindings, c.action), c.keys) << c.what;
        EXPECT_TRUE(r.log.empty()) << c.what << ": " << (r.log.empty() ? "" : r.log[0]);
    }
    // Rebinding the keys keeps the pad's own.
    const Read r = readControls("FireWeapon = SPACE\n");
    // The size is asserted first because the next check reads element 0.
    ASSERT_EQ(bindingsOf(r.bindings, ACTION_FIRE_WEAPON, true).size(), 1u);
    EXPECT_EQ(bindingsOf(r.bindings, ACTION_FIRE_WEAPON, true)[0].slot,
              INPUT_SLOT_PAD_RIGHT_TRIGGER);
    // Default keys are judged by keyboard and mouse alone: the pad's trigger is unchanged here,
    // yet SPACE in place of MouseRight is enough for false.
    EXPECT_FALSE(actionHasDefaultKeys(r.bindings, ACTION_FIRE_WEAPON));
}

// The pad's default layout: today's controls where they were, and every other
// action a pad alone needs.
TEST(Bindings, ThePadsDefaultLayout) {
    const Read r = readControls("");
    // An empty list means no pad button by default. Some buttons serve two actions: PadStart for
    // Pause and PlayAgain, PadX for Boost and ReplayFast, PadRightShoulder for NextWeapon and
    // ReplaySkip. The empty log expected below shows that these pairs are allowed to share.
    const struct {
        int action;
        Names pad;
    } cases[] = {
        {ACTION_THROTTLE, {"PadLeftStickUp"}},
        {ACTION_REVERSE, {"PadLeftStickDown"}},
        {ACTION_STEER_LEFT, {"PadLeftStickLeft"}},
        {ACTION_STEER_RIGHT, {"PadLeftStickRight"}},
        {ACTION_BOOST, {"PadLeftStick", "PadX"}},
        {ACTION_FIRE_GUN, {"PadLeftTrigger", "PadA"}},
        {ACTION_FIRE_WEAPON, {"PadRightTrigger"}},
        {ACTION_PREVIOUS_WEAPON, {"PadLeftShoulder"}},
        {ACTION_NEXT_WEAPON, {"PadRightShoulder"}},
        {ACTION_WEAPON_1, {}},
        {ACTION_PAUSE, {"PadStart"}},
        {ACTION_MUTE, {"PadRightStick"}},
        {ACTION_FULL_SCREEN, {}},
        {ACTION_PLAY_AGAIN, {"PadStart"}},
        {ACTION_SAVE_PICTURE, {"PadBack"}},
        {ACTION_QUIT, {}},
        {ACTION_WATCH_REPLAY, {"PadY"}},
        {ACTION_REPLAY_SKIP, {"PadRightShoulder", "PadRight"}},
        {ACTION_REPLAY_FAST, {"PadX"}},
    };
    for (const auto& c : cases) EXPECT_EQ(padOf(r.bindings, c.action), c.pad) << ACTIONS[c.action].name;
    // The message is built only when the check fails, and then the log has an entry, so log[0]
    // exists.
    EXPECT_TRUE(r.log.empty()) << r.log[0];
}

// Pad buttons are named in [Controls] like keys: they replace the action's pad
// buttons and leave its keys; a value without one leaves the pad's defaults.
TEST(Bindings, PadButtonsInControls) {
    // One value feeds both lists: "padb, N, PADBACK" gives Mute the key N and the pad buttons PadB
    // and PadBack. PadBack was SavePicture's default, and SavePicture comes later, so the warning
    // names SavePicture although its line was not written. PadY is WatchReplay's default, yet the
    // Boost and Weapon1 rows take it without a warning.
    const struct {
        const char* what;
        std::string controls;
        int action;
        Names keys, pad;
        Names log;
    } cases[] = {
        {"a pad button alone keeps the keys", "Boost = PadY", ACTION_BOOST, {"LSHIFT"}, {"PadY"}, {}},
        {"keys alone keep the pad", "Boost = SPACE", ACTION_BOOST, {"SPACE"}, {"PadLeftStick", "PadX"}, {}},
        {"both, in any case and order", "Mute = padb, N, PADBACK", ACTION_MUTE, {"N"}, {"PadB", "PadBack"},
         {"Warning: Controls/SavePicture \"PadBack\" is already bound to Mute; it stays there."}},
        {"the D-pad", "Throttle = PadUp, padleftstickup", ACTION_THROTTLE, {"W"},
         {"PadUp", "PadLeftStickUp"}, {}},
        {"every button", "Weapon1 = PadA, PadB, PadX, PadY", ACTION_WEAPON_1, {"1"},
         {"PadB", "PadY"},
         {"Warning: Controls/Weapon1 \"PadA\" is already bound to FireGun; it stays there.",
          "Warning: Controls/Weapon1 \"PadX\" is already bound to Boost; it stays there."}},
        {"the D-pad's other directions", "Weapon2 = PadLeft, PadDown", ACTION_WEAPON_2, {"2"},
         {"PadLeft", "PadDown"}, {}},
        {"PadNone: no pad button", "FireWeapon = PadNone", ACTION_FIRE_WEAPON, {"MouseRight"}, {}, {}},
        {"None and PadNone", "Mute = None, PadNone", ACTION_MUTE, {}, {}, {}},
        {"None with pad buttons", "Mute = None, PadDown", ACTION_MUTE, {}, {"PadDown"}, {}},
        {"PadNone with a button is no button", "Mute = PadNone, PadA", ACTION_MUTE, {"M"},
         {"PadRightStick"},
         {"Warning: Controls/Mute \"PadNone\" is not a key or button; the default is kept."}},
        {"a pad button taken keeps the earlier action's", "ReplayFast = PadStart", ACTION_PAUSE, {"P"},
         {"PadStart"},
         {"Warning: Controls/ReplayFast \"PadStart\" is already bound to Pause; it stays there."}},
        {"Pause left without a pad button is said", "Pause = PadNone", ACTION_PAUSE, {"P"}, {},
         {"Warning: Pause has no pad button: a pad alone cannot reach it."}},
    };
    // Keys, pad and log are checked together, because a change to one kind of input must leave the
    // other alone. "PadNone, PadA" shows the reverse: a refused value restores both, so M and
    // PadRightStick come back.
    for (const auto& c : cases) {
        const Read r = readControls(c.controls + "\n");
        EXPECT_EQ(keysOf(r.bindings, c.action), c.keys) << c.what;
        EXPECT_EQ(padOf(r.bindings, c.action), c.pad) << c.what;
        // The whole log is compared, so an extra warning fails the row just as a missing one does.
        EXPECT_EQ(r.log, c.log) << c.what;
    }
}

// What the file says of the pad reads back as written, and a value leaves the
// pad out where it has its defaults, as files written before the pad had names.
TEST(Bindings, PadValuesReadBackAsWritten) {
    // The table is edited directly instead of being read from text, so that controlsValue is
    // tested on bindings that did not come from the reader. The three edits cover a pad button
    // removed, one moved and one added.
    Bindings b = defaultBindings();
    b.list.erase(std::remove_if(b.list.begin(), b.list.end(),
                                [](const Binding& k) { return k.action == ACTION_FIRE_WEAPON && k.pad; }),
                 b.list.end());
    for (Binding& k : b.list)
        if (k.action == ACTION_THROTTLE && k.pad) k.slot = INPUT_SLOT_DPAD_UP;
    // The fields are the action, the slot, the key held for a chord (0 for none) and whether it is
    // a pad binding.
    b.list.push_back(Binding{ACTION_WEAPON_3, INPUT_SLOT_DPAD_DOWN, 0, true});
    // PadNone has to be written here: a value without any pad name reads as the pad's defaults,
    // which would bring PadRightTrigger back.
    EXPECT_EQ(controlsValue(b, ACTION_FIRE_WEAPON), "MouseRight, PadNone");
    EXPECT_EQ(controlsValue(b, ACTION_THROTTLE), "W, PadUp");
    EXPECT_EQ(controlsValue(b, ACTION_WEAPON_3), "3, PadDown");
    // Boost still has PadLeftStick and PadX, but as those are its defaults the value names only
    // the key.
    EXPECT_EQ(controlsValue(b, ACTION_BOOST), "LSHIFT");
    // One line for each action, so that the read below depends on the written values and not on
    // lines left out. The loop variable serves as both action code and index into ACTIONS.
    std::string text;
    for (int a = 0; a < ACTION_COUNT; ++a)
        text += std::string(ACTIONS[a].name) + " = " + controlsValue(b, a) + "\n";
    const Read r = readControls(text);
    EXPECT_TRUE(r.log.empty()) << r.log[0];
    // Throttle's PadUp must come back from the text, while Boost's pad buttons must come back from
    // the defaults, as its value does not name them.
    for (int a = 0; a < ACTION_COUNT; ++a) {
        EXPECT_EQ(keysOf(r.bindings, a), keysOf(b, a)) << ACTIONS[a].name;
        EXPECT_EQ(padOf(r.bindings, a), padOf(b, a)) << ACTIONS[a].name;
    }
}

TEST(Bindings, UnknownNamesKeepTheDefaultWithAWarning) {
    // One bad name spoils the whole value: "UP, Arrow" does not bind UP but leaves Throttle on W.
    // A trailing comma counts as one more entry without a name. Long names are cut in the warning:
    // 60 letters are shown as the first 40 and three dots.
    const struct {
        std::string controls;
        int action;
        std::string warning;
    } cases[] = {
        {"FireWeapon = Spacebar", ACTION_FIRE_WEAPON,
         "Warning: Controls/FireWeapon \"Spacebar\" is not a key or button; the default is kept."},
        {"Throttle = UP, Arrow", ACTION_THROTTLE,
         "Warning: Controls/Throttle \"Arrow\" is not a key or button; the default is kept."},
        {"Pause =", ACTION_PAUSE,
         "Warning: Controls/Pause \"\" is not a key or button; the default is kept."},
        {"Quit = ESCAPE,", ACTION_QUIT,
         "Warning: Controls/Quit \"\" is not a key or button; the default is kept."},
        {"Boost = ALT+", ACTION_BOOST,
         "Warning: Controls/Boost \"ALT+\" is not a key or button; the default is kept."},
        {"Mute = " + std::string(60, 'X'), ACTION_MUTE,
         "Warning: Controls/Mute \"" + std::string(40, 'X') +
             "...\" is not a key or button; the default is kept."},
    };
    for (const auto& c : cases) {
        const Read r = readControls(c.controls + "\n");
        // Exactly one warning is expected, so the refused value must not also cause a conflict or
        // a missing-key message.
        EXPECT_EQ(r.log, Names{c.warning}) << c.controls;
        EXPECT_TRUE(actionHasDefaultKeys(r.bindings, c.action)) << c.controls;
    }
}

TEST(Bindings, OneInputForTwoActionsStaysWithTheEarlierOne) {
    // Pause comes after Throttle: W stays with Throttle, Pause is left with nothing.
    Read r = readControls("Pause = W\n");
    // The value replaces the default P before the conflict is settled. W then goes to Throttle, so
    // Pause ends with no key at all, and the second warning follows from the first.
    EXPECT_EQ(r.log, (Names{"Warning: Controls/Pause \"W\" is already bound to Throttle; it "
                            "stays there.",
                            "Warning: Pause has no key: bind one under Controls in the pause menu."}));
    EXPECT_EQ(keysOf(r.bindings, ACTION_THROTTLE), Names{"W"});
    EXPECT_EQ(keysOf(r.bindings, ACTION_PAUSE), Names{});
    EXPECT_EQ(actionLabel(r.bindings, ACTION_PAUSE), "nothing");

    // Moved away from Throttle first, W is free for Pause.
    r = readControls("Throttle = UP\nPause = W\n");
    // Throttle's new value counts before Pause is compared with it, so no trace of the default W
    // is left to collide.
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(keysOf(r.bindings, ACTION_PAUSE), Names{"W"});

    // A chord and its plain key are different inputs.
    r = readControls("Mute = ALT+ENTER\n");
    // Mute comes before FullScreen, so the chord goes to Mute even though it is FullScreen's
    // default. FullScreen loses just that one entry, and PlayAgain keeps its plain ENTER.
    EXPECT_EQ(r.log, Names{"Warning: Controls/FullScreen \"ALT+ENTER\" is already bound to "
                           "Mute; it stays there."});
    EXPECT_EQ(keysOf(r.bindings, ACTION_FULL_SCREEN), (Names{"F11", "ALT+PAD ENTER"}));
    EXPECT_EQ(keysOf(r.bindings, ACTION_PLAY_AGAIN), (Names{"ENTER", "PAD ENTER", "R"}));

    // Pause and PlayAgain may share, as the pad's Start does.
    r = readControls("PlayAgain = P\n");
    // An empty log shows that this pair is exempt from the conflict rule; P on Pause and Throttle
    // would be refused for one of them.
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(keysOf(r.bindings, ACTION_PAUSE), Names{"P"});
    EXPECT_EQ(keysOf(r.bindings, ACTION_PLAY_AGAIN), Names{"P"});
}

// A [Controls] text, the keys one action reads from it and the log it leaves.
struct ControlsCase {
    // The text of the case, printed when a check fails.
    const char* what;
    std::string controls;
    int action;
    Names keys;
    // The complete log expected; an empty list demands that nothing was logged.
    Names log;
};

// The array is taken by reference so that its length N is deduced and a caller can pass a table of
// any size. Only keys and log are compared; a test about the pad has to check it separately.
template <size_t N>
static void checkControlsCases(const ControlsCase (&cases)[N]) {
    for (const auto& c : cases) {
        const Read r = readControls(c.controls + "\n");
        EXPECT_EQ(keysOf(r.bindings, c.action), c.keys) << c.what;
        EXPECT_EQ(r.log, c.log) << c.what;
    }
}

TEST(Bindings, ActionNamesInAnyCase) {
    const ControlsCase cases[] = {
        {"lower case", "throttle = UP", ACTION_THROTTLE, {"UP"}, {}},
        {"upper case", "FIREWEAPON = space", ACTION_FIRE_WEAPON, {"SPACE"}, {}},
        {"mixed", "rEpLaYfAsT = F", ACTION_REPLAY_FAST, {"F"}, {}},
        {"the last of two spellings counts", "Pause = O\npause = I", ACTION_PAUSE, {"I"}, {}},
        {"a name that is no action", "Thrust = UP", ACTION_THROTTLE, {"W"},
         {"Warning: Controls/Thrust is not an action; the line is ignored."}},
        {"nor is a pad's control", "PadStart = P", ACTION_PAUSE, {"P"},
         {"Warning: Controls/PadStart is not an action; the line is ignored."}},
    };
    checkControlsCases(cases);
}

TEST(Bindings, NoneIsAnActionWithoutAKey) {
    // None counts only when no key stands beside it; "None, M" is refused and the default M stays.
    // When both Pause and Quit are left without a key, one joint warning replaces the separate one
    // for Pause.
    const ControlsCase cases[] = {
        {"None", "Mute = None", ACTION_MUTE, {}, {}},
        {"in any case", "Mute = nONe", ACTION_MUTE, {}, {}},
        {"the pad keeps its own", "FireWeapon = None", ACTION_FIRE_WEAPON, {}, {}},
        {"None with a key is no key", "Mute = None, M", ACTION_MUTE, {"M"},
         {"Warning: Controls/Mute \"None\" is not a key or button; the default is kept."}},
        {"an empty value keeps the default, as it always did", "Mute =", ACTION_MUTE, {"M"},
         {"Warning: Controls/Mute \"\" is not a key or button; the default is kept."}},
        {"Pause without a key is said", "Pause = None", ACTION_PAUSE, {},
         {"Warning: Pause has no key: bind one under Controls in the pause menu."}},
        {"Pause and Quit", "Pause = None\nQuit = NONE", ACTION_QUIT, {},
         {"Warning: Pause and Quit have no key: bind them under Controls in the pause menu."}},
    };
    checkControlsCases(cases);
    // The pad's controls stay whatever the keys are.
    const Read r = readControls("FireWeapon = None\n");
    EXPECT_EQ(bindingsOf(r.bindings, ACTION_FIRE_WEAPON, true).size(), 1u);
}

TEST(Bindings, ValuesWrittenReadBackAsTheKeys) {
    // Every action, with its defaults, with no key and with a chord, as written and read again.
    Bindings b = defaultBindings();
    // The pad test in the condition keeps Mute's pad button, so only its keyboard and mouse
    // entries go. remove_if merely moves the kept entries forward; erase then shortens the list.
    b.list.erase(std::remove_if(b.list.begin(), b.list.end(),
                                [](const Binding& k) { return k.action == ACTION_MUTE && !k.pad; }),
                 b.list.end());
    // The third field is the key held down, so this entry is written as "RCTRL+Q".
    b.list.push_back(Binding{ACTION_BOOST, ALLEGRO_KEY_Q, ALLEGRO_KEY_RCTRL, false});
    std::string text;
    for (int a = 0; a < ACTION_COUNT; ++a)
        text += std::string(ACTIONS[a].name) + " = " + controlsValue(b, a) + "\n";
    const Read r = readControls(text);
    EXPECT_TRUE(r.log.empty()) << r.log[0];
    for (int a = 0; a < ACTION_COUNT; ++a)
        EXPECT_EQ(keysOf(r.bindings, a), keysOf(b, a)) << ACTIONS[a].name;
    // An action without keys needs the word None: a blank value would be refused on reading, and M
    // would come back.
    EXPECT_EQ(controlsValue(b, ACTION_MUTE), "None");
    EXPECT_EQ(controlsValue(b, ACTION_BOOST), "LSHIFT, RCTRL+Q");
}

TEST(Bindings, TextsNameTheBoundKeys) {
    // The hint functions take no argument and read the global activeBindings, so the test has to
    // swap it and put it back for the tests that run after it.
    const Bindings saved = activeBindings;
    activeBindings = defaultBindings();
    // With the defaults every text stays as it always was.
    EXPECT_EQ(pausedHint(), "Press P to resume, Escape to quit");
    EXPECT_EQ(playAgainText(), "Press Enter to play again");
    EXPECT_EQ(savePictureHint(), "Press F12 to save to .png");
    EXPECT_EQ(gameOverHint(), "Press Enter to play again, V to watch the round again");

    // PlayAgain and WatchReplay get two keys each to show which one is named: the first in the
    // value, so Alt+R and not Enter, F5 and not V. The texts use a display form, "Pad 0" for the
    // PAD 0 of the settings.
    activeBindings = readControls("Pause = PAD 0\nQuit = F10\nPlayAgain = ALT+R, ENTER\n"
                                  "SavePicture = MouseMiddle\nWatchReplay = F5, V\n")
                         .bindings;
    EXPECT_EQ(pausedHint(), "Press Pad 0 to resume, F10 to quit");
    EXPECT_EQ(playAgainText(), "Press Alt+R to play again");
    EXPECT_EQ(savePictureHint(), "Press Middle button to save to .png");
    EXPECT_EQ(gameOverHint(), "Press Alt+R to play again, F5 to watch the round again");
    // Reached even after a failed check, since EXPECT lets the test go on.
    activeBindings = saved;
}

TEST(Bindings, TheControlsPictureIsRedrawnOnlyForReboundKeys) {
    EXPECT_TRUE(controlsHintIsDefault(defaultBindings()));
    // Keys the picture does not name leave it as shipped.
    EXPECT_TRUE(controlsHintIsDefault(readControls("Pause = F1\nMute = F2\n").bindings));

    // Four driving keys, the weapon key and Quit are changed; boost, machine gun and weapon choice
    // stay, so the expected lines mix new and default keys.
    const Bindings arrows = readControls("Throttle = UP\nReverse = DOWN\nSteerLeft = LEFT\n"
                                         "SteerRight = RIGHT\nFireWeapon = SPACE\nQuit = Q\n")
                                .bindings;
    EXPECT_FALSE(controlsHintIsDefault(arrows));
    std::vector<std::string> texts;
    // Each line is flattened to one string, with the key in brackets before its text, so that a
    // single comparison covers order, keys and wording. The blank after each part explains the
    // trailing blanks expected below.
    for (const HintLine& line : controlsHintLines(arrows)) {
        std::string text;
        for (const auto& part : line.parts) text += "[" + part.first + "] " + part.second + " ";
        texts.push_back(text);
    }
    // The driving keys are listed as throttle, left, reverse, right, not in the order of the
    // settings. The choice line names Left Ctrl and Alt but leaves out the wheel, which is bound
    // to the same actions.
    EXPECT_EQ(texts, (Names{"[Up Left Down Right] drive ", "[Left Shift] boost ",
                            "[Left button] machine gun ", "[Space] weapon ",
                            "[Left Ctrl/Alt, 1-6] choose ", "[Q] quit "}));
}

// Each round shows the keys in force: a second change, or a reset and a change,
// gets a picture of its own; the same keys again show the same picture.
TEST(Bindings, TheControlsPictureFollowsTheBindingsInForce) {
    const Bindings saved = activeBindings;
    activeBindings = defaultBindings();
    // Pictures are told apart by address throughout this test, so this pointer stands for the
    // default picture in the later comparisons.
    GBitmap* shipped = controlsHintPicture();
    ASSERT_NE(shipped, nullptr);
    activeBindings = readControls("FireWeapon = SPACE\n").bindings;
    GBitmap* space = controlsHintPicture();
    activeBindings = readControls("FireWeapon = SPACE\nQuit = Q\n").bindings;
    GBitmap* spaceAndQ = controlsHintPicture();
    activeBindings = defaultBindings();
    // Going back to the defaults must give the very same bitmap, not a redrawn copy.
    EXPECT_EQ(controlsHintPicture(), shipped);
    activeBindings = readControls("Throttle = UP\n").bindings;
    GBitmap* up = controlsHintPicture();
    activeBindings = readControls("FireWeapon = SPACE\n").bindings;
    // The same bindings as for the first picture, asked for after two other sets. To return the
    // same address, the earlier picture has to outlive the changes in between; remembering only
    // the latest one would not do.
    GBitmap* spaceAgain = controlsHintPicture();
    // Restored before the loop below, whose ASSERT could leave the test early.
    activeBindings = saved;

    for (GBitmap* b : {space, spaceAndQ, up}) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b, shipped);
    }
    // The loop compares each picture only with the shipped one, so the three pairs are compared
    // here. Space against space with Q shows that one further changed key is enough for a new
    // picture.
    EXPECT_NE(spaceAndQ, space);
    EXPECT_NE(up, space);
    EXPECT_NE(up, spaceAndQ);
    EXPECT_EQ(spaceAgain, space);
}
