// Binding a key from the Controls screen: the row's keys are replaced, a key
// another action holds moves unless the two may share it (an action left without
// a key takes the row's old ones), the pad stays.
#include "game/controls_menu.h"

#include "input/input.h"

#include <gtest/gtest.h>

TEST(ControlsScreen, ReboundMovesAKeyOnlyWhereTwoMayNotShareIt) {
    struct Case {
        const char* what;
        int action;
        int slot;
        int movedFrom;              // -1: nothing moved
        const char* actionValue;    // [Controls] value afterwards
        int other;                  // an action to look at afterwards
        const char* otherValue;
    };
    const Case cases[] = {
        {"a free key replaces the row's keys", ACTION_FIRE_WEAPON, ALLEGRO_KEY_F, -1, "F",
         ACTION_FIRE_GUN, "MouseLeft"},
        {"Space is the replay's and may be shared with firing", ACTION_FIRE_WEAPON,
         ALLEGRO_KEY_SPACE, -1, "SPACE", ACTION_REPLAY_FAST, "SPACE"},
        {"W moves from Throttle, which takes Boost's Left Shift", ACTION_BOOST, ALLEGRO_KEY_W,
         ACTION_THROTTLE, "W", ACTION_THROTTLE, "LSHIFT"},
        {"Enter moves from PlayAgain, which keeps its others", ACTION_FIRE_WEAPON,
         ALLEGRO_KEY_ENTER, ACTION_PLAY_AGAIN, "ENTER", ACTION_PLAY_AGAIN, "PAD ENTER, R"},
        {"the left and right buttons swap", ACTION_FIRE_WEAPON, INPUT_SLOT_MOUSE1,
         ACTION_FIRE_GUN, "MouseLeft", ACTION_FIRE_GUN, "MouseRight"},
        {"Alt alone is not Alt+Enter: full screen keeps its chord", ACTION_BOOST,
         ALLEGRO_KEY_ALT, ACTION_NEXT_WEAPON, "ALT", ACTION_FULL_SCREEN,
         "F11, ALT+ENTER, ALT+PAD ENTER"},
    };
    for (const Case& c : cases) {
        int movedFrom = 99;
        const Bindings after =
            rebound(defaultBindings(), c.action, Binding{0, c.slot, 0, false}, &movedFrom);
        EXPECT_EQ(movedFrom, c.movedFrom) << c.what;
        EXPECT_EQ(controlsValue(after, c.action), c.actionValue) << c.what;
        EXPECT_EQ(controlsValue(after, c.other), c.otherValue) << c.what;
        // The pad's controls are never touched.
        EXPECT_EQ(bindingsOf(after, c.action, true).size(),
                  bindingsOf(defaultBindings(), c.action, true).size())
            << c.what;
    }
}
