// What the Controls screen shows is what the next start reads: after any
// sequence of changes, Settings.ini read back gives the bindings on the screen.
#include "controls_screen.h"

#include "screens/controls_save.h"

#include <algorithm>
#include <random>

namespace {

// Keys and buttons a player might bind: most of them some action's default,
// a few free, two modifiers (taken when let go) and a chord.
struct Input {
    const char* name;
    int slot;
    int modifier;
};
const Input INPUTS[] = {
    {"W", ALLEGRO_KEY_W, 0},           {"S", ALLEGRO_KEY_S, 0},
    {"A", ALLEGRO_KEY_A, 0},           {"P", ALLEGRO_KEY_P, 0},
    {"M", ALLEGRO_KEY_M, 0},           {"Q", ALLEGRO_KEY_Q, 0},
    {"R", ALLEGRO_KEY_R, 0},           {"V", ALLEGRO_KEY_V, 0},
    {"E", ALLEGRO_KEY_E, 0},           {"SPACE", ALLEGRO_KEY_SPACE, 0},
    {"ENTER", ALLEGRO_KEY_ENTER, 0},   {"PAD ENTER", ALLEGRO_KEY_PAD_ENTER, 0},
    {"RIGHT", ALLEGRO_KEY_RIGHT, 0},   {"F11", ALLEGRO_KEY_F11, 0},
    {"F12", ALLEGRO_KEY_F12, 0},       {"1", ALLEGRO_KEY_1, 0},
    {"6", ALLEGRO_KEY_6, 0},           {"LSHIFT", ALLEGRO_KEY_LSHIFT, 0},
    {"ALT", ALLEGRO_KEY_ALT, 0},       {"ALT+F", ALLEGRO_KEY_F, ALLEGRO_KEY_ALT},
    {"MouseLeft", INPUT_SLOT_MOUSE1, 0}, {"MouseRight", INPUT_SLOT_MOUSE2, 0},
    {"MouseMiddle", INPUT_SLOT_MOUSE3, 0},
};

// Settings.ini files a player might start from.
const char* const STARTS[] = {
    nullptr,  // no file at all
    "[Controls]\nFireWeapon = SPACE, MouseRight\n",
    "[Controls]\nPause = W\n",  // Pause has no key: Throttle keeps W
    "[Controls]\nMute = Spacebar\nBoost =\nPlayAgain = P\n",
    "[Display]\nWidth = 800\n# the arrows\n[Controls]\nThrottle = UP\nReverse = DOWN\n"
    "[Audio]\nMusicVolume = 0.5\n",
    "[Controls]\r\nReplayFast = SPACE\r\nFireWeapon = SPACE\r\nQuit = Q, ESCAPE\r\n",
    "[Controls]\nWatchReplay = P\nSavePicture = F12, S\n",
    "[Controls]\nMute = None\nBoost = None\nWeapon1 = None\n",
};

}  // namespace

TEST(ControlsRoundTrip, RandomChangesReadBackAsShown) {
    const unsigned SEEDS[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597,
                              2584, 4181, 6765, 10946};
    const int STEPS = 25;
    int moves = 0, refused = 0;  // what the sequences went through, all seeds together
    for (unsigned seed : SEEDS) {
        std::mt19937 rng(seed);
        auto below = [&](int n) { return (int)(rng() % (unsigned)n); };
        const char* start = STARTS[seed % (sizeof STARTS / sizeof *STARTS)];
        ControlsScreen screen(start);
        std::string done;
        for (int step = 0; step < STEPS; ++step) {
            const bool pauseHad = !bindingsOf(activeBindings, ACTION_PAUSE).empty();
            const bool quitHad = !bindingsOf(activeBindings, ACTION_QUIT).empty();
            const int roll = below(100);
            if (roll < 6) {
                screen.choose(ACTION_COUNT);  // Reset to defaults
                done += "reset; ";
            } else if (roll < 10) {
                screen.choose(below(ACTION_COUNT));
                screen.press(ALLEGRO_KEY_ESCAPE);  // cancelled
                done += "cancelled; ";
            } else {
                const Bindings before = activeBindings;
                // Often a row without a key, and often a key some action holds, Pause's
                // and Quit's most of all: the moves, swaps and refusals come from those.
                std::vector<int> keyless;
                for (int a = 0; a < ACTION_COUNT; ++a)
                    if (bindingsOf(activeBindings, a).empty()) keyless.push_back(a);
                const int action = !keyless.empty() && below(2) == 0
                                       ? keyless[below((int)keyless.size())]
                                       : below(ACTION_COUNT);
                Binding input;
                const int holder = below(3) == 0 ? (below(3) ? ACTION_PAUSE : ACTION_QUIT)
                                                 : below(ACTION_COUNT);
                const std::vector<Binding> held = bindingsOf(activeBindings, holder);
                if (!held.empty() && below(2) == 0) {
                    input = held[below((int)held.size())];
                } else {
                    const Input& in = INPUTS[below(sizeof INPUTS / sizeof *INPUTS)];
                    input = Binding{0, in.slot, in.modifier, false};
                }
                // Escape would cancel and the wheel turns, it is not pressed: a free key instead.
                if (input.slot == ALLEGRO_KEY_ESCAPE || input.slot >= INPUT_SLOT_WHEEL_UP)
                    input = Binding{0, ALLEGRO_KEY_G, 0, false};
                screen.choose(action);
                if (input.modifier)
                    screen.chord(input.modifier, input.slot);
                else if (input.slot >= INPUT_SLOT_MOUSE1)
                    screen.click(input.slot);
                else
                    screen.press(input.slot);
                done += std::string(ACTIONS[action].name) + " = " + bindingName(input) + "; ";
                for (int other = 0; other < ACTION_COUNT; ++other)
                    if (other != action && keysText(before, other) != keysText(activeBindings, other)) {
                        ++moves;
                        break;
                    }
                const std::vector<Binding> had = bindingsOf(before, action);
                const bool already = had.size() == 1 && bindingName(had[0]) == bindingName(input);
                if (!already && differences(before, activeBindings).empty()) ++refused;
            }
            const std::string what = "seed " + std::to_string(seed) + " after: " + done +
                                     "\nSettings.ini:\n" + ControlsScreen::settingsText();
            ASSERT_EQ(differences(activeBindings, ControlsScreen::readBack()), "") << what;
            // Pause and Quit, once they have a key, keep one.
            ASSERT_FALSE(pauseHad && bindingsOf(activeBindings, ACTION_PAUSE).empty()) << what;
            ASSERT_FALSE(quitHad && bindingsOf(activeBindings, ACTION_QUIT).empty()) << what;
        }
    }
    // The sequences moved keys between actions and met changes that were refused:
    // the table of seeds reaches the cases that matter.
    EXPECT_GT(moves, 20);
    EXPECT_GT(refused, 2);
}

TEST(ControlsRoundTrip, CasesByName) {
    struct Case {
        const char* what;
        const char* settings;
        std::vector<std::pair<int, int>> binds;  // action, key
        std::vector<std::pair<int, const char*>> expected;  // action, keys as read back
    };
    const Case cases[] = {
        {"Space on Pause takes it from FireWeapon and ReplayFast, both written",
         "[Controls]\nFireWeapon = SPACE, MouseRight\n",
         {{ACTION_PAUSE, ALLEGRO_KEY_SPACE}},
         {{ACTION_PAUSE, "SPACE | PadStart"}, {ACTION_FIRE_WEAPON, "MouseRight | PadRightTrigger"},
          {ACTION_REPLAY_FAST, "P | PadX"}}},
        {"an action left without a key is written so, not as its defaults",
         "[Controls]\nWatchReplay = P\n",  // WatchReplay has no key: Pause keeps P
         {{ACTION_WATCH_REPLAY, ALLEGRO_KEY_M}},
         {{ACTION_WATCH_REPLAY, "M | PadY"}, {ACTION_MUTE, " | PadRightStick"}, {ACTION_PAUSE, "P | PadStart"}}},
        {"a key freed by a change does not go back to the action the file gave it",
         "[Controls]\nPause = W\n",  // Pause has no key: Throttle keeps W
         {{ACTION_THROTTLE, ALLEGRO_KEY_E}},
         {{ACTION_THROTTLE, "E | PadLeftStickUp"}, {ACTION_PAUSE, " | PadStart"}}},
        {"every spelling of a name is changed: the last line is the one read",
         "[Controls]\nThrottle = W\nthrottle = UP\n",
         {{ACTION_THROTTLE, ALLEGRO_KEY_E}},
         {{ACTION_THROTTLE, "E | PadLeftStickUp"}}},
    };
    for (const Case& c : cases) {
        ControlsScreen screen(c.settings);
        for (const auto& bind : c.binds) screen.bind(bind.first, bind.second);
        std::vector<std::string> warnings;
        const Bindings read = ControlsScreen::readBack(&warnings);
        const std::string file = ControlsScreen::settingsText();
        EXPECT_EQ(differences(activeBindings, read), "") << c.what << "\n" << file;
        for (const auto& e : c.expected)
            EXPECT_EQ(keysText(read, e.first), e.second) << c.what << ": " << ACTIONS[e.first].name << "\n" << file;
    }
}

TEST(ControlsRoundTrip, ResetToDefaultsReadsBackAsTheDefaults) {
    ControlsScreen screen("[Controls]\nFireWeapon = SPACE, MouseRight\nthrottle = UP\n"
                          "Pause = W\nMute = None\n");
    screen.bind(ACTION_BOOST, ALLEGRO_KEY_E);
    screen.choose(ACTION_COUNT);
    std::vector<std::string> warnings;
    EXPECT_EQ(differences(defaultBindings(), ControlsScreen::readBack(&warnings)), "")
        << ControlsScreen::settingsText();
    EXPECT_EQ(differences(defaultBindings(), activeBindings), "");
    EXPECT_TRUE(warnings.empty()) << warnings[0];
}

TEST(ControlsSave, OnlyTheLinesThatReadOtherwise) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<int, int>> shownKeys;  // action, key: its keys on the screen
        bool found;
        std::vector<ControlsLine> lines;
    };
    auto read = [](const std::string& text) {
        std::vector<std::string> warnings;
        ALLEGRO_CONFIG* cfg = parseConfigText(validConfigText(text));
        const Bindings b = readBindings(cfg, &warnings);
        if (cfg) al_destroy_config(cfg);
        return b;
    };
    const Case cases[] = {
        {"nothing changed, nothing written", "[Controls]\nThrottle = UP\n", {}, true, {}},
        {"one action", "", {{ACTION_THROTTLE, ALLEGRO_KEY_E}}, true, {{"Throttle", "E"}}},
        {"an action the file leaves without a key stays so when its key is freed",
         "[Controls]\nPause = W\n", {{ACTION_THROTTLE, ALLEGRO_KEY_E}}, true,
         {{"Throttle", "E"}, {"Pause", "None"}}},
        {"every spelling of the name", "[Controls]\nThrottle = W\nthrottle = UP\n",
         {{ACTION_THROTTLE, ALLEGRO_KEY_E}}, true, {{"Throttle", "E"}, {"throttle", "E"}}},
        // The reader skips the broken header and reads Mute in [Controls]; the
        // editor sees Mute in a section of its own and would add one above it.
        {"a header that is not valid text hides a line from the editor",
         "[Controls]\nPause = O\n[Bad\xff]\nMute = K\n", {{ACTION_MUTE, ALLEGRO_KEY_J}}, false, {}},
    };
    for (const Case& c : cases) {
        Bindings shown = read(c.text);
        for (const auto& k : c.shownKeys) {
            shown.list.erase(std::remove_if(shown.list.begin(), shown.list.end(),
                                            [&](const Binding& b) { return b.action == k.first && !b.pad; }),
                             shown.list.end());
            shown.list.push_back(Binding{k.first, k.second, 0, false});
        }
        std::vector<ControlsLine> lines;
        EXPECT_EQ(controlsLinesFor(c.text, shown, &lines), c.found) << c.what;
        if (!c.found) continue;
        std::string got, wanted;
        for (const ControlsLine& l : lines) got += l.key + " = " + l.value + "\n";
        for (const ControlsLine& l : c.lines) wanted += l.key + " = " + l.value + "\n";
        EXPECT_EQ(got, wanted) << c.what;
    }

    // On the screen: the change holds for this run, the file is left alone, the menus say so.
    ControlsScreen screen("[Controls]\nPause = O\n[Bad\xff]\nMute = K\n");
    const std::string before = ControlsScreen::settingsText();
    screen.bind(ACTION_MUTE, ALLEGRO_KEY_J);
    EXPECT_EQ(controlsValue(activeBindings, ACTION_MUTE), "J");
    EXPECT_EQ(ControlsScreen::settingsText(), before);
    EXPECT_TRUE(settingsSaveFailed);
    settingsSaveFailed = false;
}
