// Binding a key from the Controls screen: the row's keys are replaced, a key
// another action holds moves unless the two may share it (an action left without
// a key takes the row's old ones), Pause and Quit keep a key, the pad stays; and
// only a key the player meant is taken.
#include "controls_screen.h"

#include "core/configfile.h"
#include "input/key_capture.h"

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Reads a [Controls] body the way Settings.ini would be read. Warnings are gathered only because
// readBindings takes a place for them; they are dropped on return. A null config still goes to
// readBindings, and only al_destroy_config is kept from it.
Bindings readControls(const std::string& controls) {
    std::vector<std::string> warnings;
    ALLEGRO_CONFIG* cfg = parseConfigText("[Controls]\n" + controls);
    const Bindings b = readBindings(cfg, &warnings);
    if (cfg) al_destroy_config(cfg);
    return b;
}

}  // namespace

// Each case starts from the defaults overlaid with its own [Controls] lines, makes one change with
// rebound and looks at two rows: the one bound and one other it affects or must leave alone.
TEST(ControlsScreen, ReboundMovesAKeyOnlyWhereTwoMayNotShareIt) {
    struct Case {
        const char* what;
        const char* controls;       // [Controls] before
        int action;
        int slot;
        // Compared as a whole vector, so the order counts as well as the members: Pause comes
        // before PlayAgain when both give up P.
        std::vector<int> movedFrom;
        const char* actionValue;    // [Controls] value afterwards
        int other;                  // an action to look at afterwards
        const char* otherValue;
    };
    // Third case traced: Boost holds LSHIFT and is given W, Throttle's only key. The two may not
    // share it, so Throttle loses W, is left with nothing and takes LSHIFT. In the fourth,
    // PlayAgain loses ENTER but still has PAD ENTER and R, so it takes nothing in return.
    const Case cases[] = {
        {"a free key replaces the row's keys", "", ACTION_FIRE_WEAPON, ALLEGRO_KEY_F, {}, "F",
         ACTION_FIRE_GUN, "MouseLeft"},
        {"Space is the replay's and may be shared with firing", "", ACTION_FIRE_WEAPON,
         ALLEGRO_KEY_SPACE, {}, "SPACE", ACTION_REPLAY_FAST, "SPACE"},
        {"W moves from Throttle, which takes Boost's Left Shift", "", ACTION_BOOST, ALLEGRO_KEY_W,
         {ACTION_THROTTLE}, "W", ACTION_THROTTLE, "LSHIFT"},
        {"Enter moves from PlayAgain, which keeps its others", "", ACTION_FIRE_WEAPON,
         ALLEGRO_KEY_ENTER, {ACTION_PLAY_AGAIN}, "ENTER", ACTION_PLAY_AGAIN, "PAD ENTER, R"},
        {"the left and right buttons swap", "", ACTION_FIRE_WEAPON, INPUT_SLOT_MOUSE1,
         {ACTION_FIRE_GUN}, "MouseLeft", ACTION_FIRE_GUN, "MouseRight"},
        {"Alt alone is not Alt+Enter: full screen keeps its chord", "", ACTION_BOOST,
         ALLEGRO_KEY_ALT, {ACTION_NEXT_WEAPON}, "ALT", ACTION_FULL_SCREEN,
         "F11, ALT+ENTER, ALT+PAD ENTER"},
        {"Space on Pause leaves FireWeapon its button", "FireWeapon = SPACE, MouseRight\n",
         ACTION_PAUSE, ALLEGRO_KEY_SPACE, {ACTION_FIRE_WEAPON, ACTION_REPLAY_FAST}, "SPACE",
         ACTION_FIRE_WEAPON, "MouseRight"},
        {"... and ReplayFast, left without a key, takes P", "FireWeapon = SPACE, MouseRight\n",
         ACTION_PAUSE, ALLEGRO_KEY_SPACE, {ACTION_FIRE_WEAPON, ACTION_REPLAY_FAST}, "SPACE",
         ACTION_REPLAY_FAST, "P"},
        {"Pause and PlayAgain may share what they are given", "PlayAgain = P\n", ACTION_MUTE,
         ALLEGRO_KEY_P, {ACTION_PAUSE, ACTION_PLAY_AGAIN}, "P", ACTION_PLAY_AGAIN, "M"},
        {"a row without a key leaves the other without one", "WatchReplay = P\n",
         ACTION_WATCH_REPLAY, ALLEGRO_KEY_M, {ACTION_MUTE}, "M", ACTION_MUTE, "None"},
        {"Pause takes Quit's Escape when Quit takes P", "", ACTION_QUIT, ALLEGRO_KEY_P,
         {ACTION_PAUSE}, "P", ACTION_PAUSE, "ESCAPE"},
    };
    for (const Case& c : cases) {
        const Bindings before = readControls(c.controls);
        // The Binding holds action, slot, modifier and the pad flag. Its action is just a 0 here,
        // since the row to bind is passed to rebound separately.
        const Rebinding r = rebound(before, c.action, Binding{0, c.slot, 0, false});
        // -1 means that no action refused to give its key up.
        EXPECT_EQ(r.refusedFor, -1) << c.what;
        EXPECT_EQ(r.movedFrom, c.movedFrom) << c.what;
        EXPECT_EQ(controlsValue(r.bindings, c.action), c.actionValue) << c.what;
        EXPECT_EQ(controlsValue(r.bindings, c.other), c.otherValue) << c.what;
        // The pad's controls are never touched.
        for (int a = 0; a < ACTION_COUNT; ++a)
            EXPECT_EQ(bindingsOf(r.bindings, a, true).size(), bindingsOf(before, a, true).size())
                << c.what;
    }
}

// A refusal is all or nothing: when Pause or Quit would end up without a key, the bindings come
// back unchanged, with the action that kept its key in refusedFor.
TEST(ControlsScreen, PauseAndQuitAreNeverLeftWithoutAKey) {
    struct Case {
        const char* what;
        const char* controls;
        int action;
        int slot;
        int refusedFor;
        const char* note;
    };
    // In the third case ReplayFast wants P and has only Space to offer Pause in exchange.
    // FireWeapon holds Space too and may not share it with Pause, so the swap fails and P stays
    // where it is.
    const Case cases[] = {
        {"a row without a key cannot give Pause one", "Mute = None\n", ACTION_MUTE, ALLEGRO_KEY_P,
         ACTION_PAUSE, "P stays with Pause, which needs a key"},
        {"a row without a key cannot give Quit one", "Quit = Q\nReplayFast = Q\n",
         ACTION_REPLAY_FAST, ALLEGRO_KEY_Q, ACTION_QUIT, "Q stays with Quit, which needs a key"},
        {"Space is FireWeapon's too: Pause cannot take it", "FireWeapon = SPACE\n",
         ACTION_REPLAY_FAST, ALLEGRO_KEY_P, ACTION_PAUSE, "P stays with Pause, which needs a key"},
        {"Quit's only key", "Boost = None\n", ACTION_BOOST, ALLEGRO_KEY_ESCAPE, ACTION_QUIT,
         "Escape stays with Quit, which needs a key"},
    };
    for (const Case& c : cases) {
        const Bindings before = readControls(c.controls);
        // Kept in a variable because rebound and reboundNote must be given the same input: the
        // note names the key from it.
        const Binding input{0, c.slot, 0, false};
        const Rebinding r = rebound(before, c.action, input);
        EXPECT_EQ(r.refusedFor, c.refusedFor) << c.what;
        EXPECT_EQ(reboundNote(r, c.action, input), c.note) << c.what;
        EXPECT_EQ(differences(before, r.bindings), "") << c.what;  // nothing changed
    }

    // On the screen: the note says so and Settings.ini stays as it was.
    ControlsScreen screen("[Controls]\nMute = None\n");
    // Taken after the screen is set up and before the bind, so a later difference could only come
    // from the bind itself.
    const std::string file = ControlsScreen::settingsText();
    screen.bind(ACTION_MUTE, ALLEGRO_KEY_P);
    EXPECT_EQ(controlsValue(activeBindings, ACTION_PAUSE), "P");
    // "None" is how a row without a key is written.
    EXPECT_EQ(controlsValue(activeBindings, ACTION_MUTE), "None");
    EXPECT_EQ(ControlsScreen::settingsText(), file);
}

// A pad control bound on the screen replaces the row's pad controls and keeps its
// keys, moves where two may not share it, and never leaves Pause or PlayAgain
// without one.
TEST(ControlsScreen, APadControlIsBoundLikeAKey) {
    // Fourth case traced: Mute takes the right trigger, Fire weapon's only pad control, so Fire
    // weapon gets Mute's old right stick. In the fifth, Weapon1 has no pad control to give back,
    // so Start is refused. In the last, Pause and PlayAgain both lose Start and both take the
    // right stick, since those two may share.
    const struct {
        const char* what;
        const char* controls;
        int action, slot;
        std::vector<int> movedFrom;
        int refusedFor;
        const char* actionValue;  // [Controls] value afterwards
        int other;
        const char* otherValue;
        const char* note;
    } cases[] = {
        {"a free button replaces the row's pad controls", "", ACTION_WEAPON_1, INPUT_SLOT_PAD_B, {}, -1,
         "1, PadB", ACTION_BOOST, "LSHIFT", ""},
        {"Y is the replay's and may be shared with the tank", "", ACTION_BOOST, INPUT_SLOT_PAD_Y, {}, -1,
         "LSHIFT, PadY", ACTION_WATCH_REPLAY, "V", ""},
        {"A moves from FireGun, which keeps its trigger", "", ACTION_FIRE_WEAPON, INPUT_SLOT_PAD_A,
         {ACTION_FIRE_GUN}, -1, "MouseRight, PadA", ACTION_FIRE_GUN, "MouseLeft, PadLeftTrigger",
         "A moved from Fire machine gun to Fire weapon"},
        {"an action left without takes the row's old ones", "", ACTION_MUTE,
         INPUT_SLOT_PAD_RIGHT_TRIGGER, {ACTION_FIRE_WEAPON}, -1, "M, PadRightTrigger", ACTION_FIRE_WEAPON,
         "MouseRight, PadRightStick", "RT moved from Fire weapon to Mute; Fire weapon takes RS"},
        {"Start stays with Pause where nothing is left for it", "", ACTION_WEAPON_1, INPUT_SLOT_PAD_START,
         {}, ACTION_PAUSE, "1", ACTION_PAUSE, "P", "Start stays with Pause, which needs a pad button"},
        {"Pause and PlayAgain take Mute's old one together", "", ACTION_MUTE, INPUT_SLOT_PAD_START,
         {ACTION_PAUSE, ACTION_PLAY_AGAIN}, -1, "M, PadStart", ACTION_PLAY_AGAIN,
         "ENTER, PAD ENTER, R, PadRightStick",
         "Start moved from Pause and Play again to Mute; Pause takes RS; Play again takes RS"},
    };
    for (const auto& c : cases) {
        const Bindings before = readControls(c.controls);
        // The last field marks a pad control; with it rebound replaces the row's pad controls and
        // leaves its keys, the reverse of the cases above.
        const Binding input{0, c.slot, 0, true};
        const Rebinding r = rebound(before, c.action, input);
        EXPECT_EQ(r.refusedFor, c.refusedFor) << c.what;
        EXPECT_EQ(r.movedFrom, c.movedFrom) << c.what;
        EXPECT_EQ(controlsValue(r.bindings, c.action), c.actionValue) << c.what;
        EXPECT_EQ(controlsValue(r.bindings, c.other), c.otherValue) << c.what;
        // The note is empty when nothing moved and nothing was refused, as in the first two cases.
        EXPECT_EQ(reboundNote(r, c.action, input), c.note) << c.what;
        // The keys are never touched.
        for (int a = 0; a < ACTION_COUNT; ++a) {
            // keysText puts the keys before the '|' and the pad controls after it, as in "P |
            // PadStart", so only the part before the bar is compared. Without a bar, find gives
            // npos and substr keeps the whole text.
            const std::string keys = keysText(r.bindings, a), was = keysText(before, a);
            EXPECT_EQ(keys.substr(0, keys.find('|')), was.substr(0, was.find('|')))
                << c.what << " " << ACTIONS[a].name;
        }
    }

    // On the screen: the button pressed while it waits, written to Settings.ini.
    ControlsScreen screen("");
    // choose leaves the screen waiting for Boost's new control. The button is then seen down in
    // one sample and up in the next, a whole press.
    screen.choose(ACTION_BOOST);
    screen.down[INPUT_SLOT_PAD_Y] = true;
    screen.tick();
    screen.down[INPUT_SLOT_PAD_Y] = false;
    screen.tick();
    EXPECT_EQ(controlsValue(activeBindings, ACTION_BOOST), "LSHIFT, PadY");
    // readBack takes the bindings from Settings.ini, so this checks the file and not just the
    // bindings in memory.
    EXPECT_EQ(controlsValue(ControlsScreen::readBack(), ACTION_BOOST), "LSHIFT, PadY");
    // The pad's A that chose a row is not its binding; B cancels.
    screen.down[INPUT_SLOT_PAD_A] = true;
    // A is already down when the row is chosen and goes up only after a tick of waiting, so
    // neither the hold nor the release may count as the answer.
    screen.choose(ACTION_MUTE);
    screen.tick();
    screen.down[INPUT_SLOT_PAD_A] = false;
    screen.tick();
    screen.down[INPUT_SLOT_PAD_B] = true;
    TickCommand back;
    // B is down as a slot in the same tick that brings the back command. The command has to win,
    // or B would become Mute's button instead of cancelling.
    back.menuBack = back.backByPad = true;
    screen.tick(back);
    screen.down[INPUT_SLOT_PAD_B] = false;
    screen.tick();
    // controlsValue names pad controls only where they differ from the defaults: Mute still has
    // the right stick here but reads "M". Had A been taken, it would read "M, PadA".
    EXPECT_EQ(controlsValue(activeBindings, ACTION_MUTE), "M");
}

// Only what the player meant becomes the binding: not the click that gives the
// window its focus back, not the Alt of Alt+Tab; the pad's B or Back cancels.
TEST(ControlsScreen, TheKeyTakenIsTheOnePressedWithTheFocus) {
    struct Case {
        const char* what;
        // What the player does while the screen waits for FireWeapon's key. It may hold checks of
        // its own between steps.
        std::function<void(ControlsScreen&)> hands;
        const char* fireWeapon;  // its [Controls] value afterwards
    };
    const std::vector<Case> cases = {
        {"a key", [](ControlsScreen& s) { s.press(ALLEGRO_KEY_F); }, "F"},
        {"a click", [](ControlsScreen& s) { s.click(INPUT_SLOT_MOUSE3); }, "MouseMiddle"},
        {"the click that brings the focus back binds nothing, the next one does",
         [](ControlsScreen& s) {
             // The focus is away for two samples and comes back in the same one as the click, so
             // that click must leave the default MouseRight.
             s.focused = false;
             s.tick();
             s.tick();
             s.focused = true;
             s.click(INPUT_SLOT_MOUSE1);
             EXPECT_EQ(controlsValue(activeBindings, ACTION_FIRE_WEAPON), "MouseRight");
             // Input counts again only after this many samples with the focus; without the wait
             // the second click could be ignored like the first.
             for (int i = 0; i < FOCUS_QUIET_SAMPLES; ++i) s.tick();
             s.click(INPUT_SLOT_MOUSE3);
         },
         "MouseMiddle"},
        {"nor when its press is seen a sample after the focus",
         [](ControlsScreen& s) {
             s.focused = false;
             s.tick();
             s.focused = true;
             // One sample passes with the focus before the click. It must still be ignored, so the
             // quiet time has to be longer than a single sample.
             s.tick();
             s.click(INPUT_SLOT_MOUSE1);
         },
         "MouseRight"},
        {"a key that comes with the focus binds nothing",
         [](ControlsScreen& s) {
             s.focused = false;
             s.tick();
             s.focused = true;
             // Alt is first seen down in the sample that brings the focus back, together with
             // Tab's event: the tail of an Alt+Tab into the window. Neither of them, nor Alt's
             // release, may bind.
             s.down[ALLEGRO_KEY_ALT] = true;
             s.tick(ControlsScreen::keyEvent(ALLEGRO_KEY_TAB));
             s.down[ALLEGRO_KEY_ALT] = false;
             s.tick();
         },
         "MouseRight"},
        {"Alt+Tab away binds nothing",
         [](ControlsScreen& s) {
             // A modifier is taken when it is let go, since until then it may begin a chord. Here
             // Alt goes down with the focus and up without it, so the release must not be read as
             // Alt alone.
             s.down[ALLEGRO_KEY_ALT] = true;
             s.tick(ControlsScreen::keyEvent(ALLEGRO_KEY_ALT));
             s.focused = false;  // Tab went to the window manager
             s.tick();
             s.down[ALLEGRO_KEY_ALT] = false;
             s.tick();
             s.focused = true;
             s.tick();
         },
         "MouseRight"},
        {"Alt pressed and let go alone is Alt",
         [](ControlsScreen& s) { s.press(ALLEGRO_KEY_ALT); }, "ALT"},
        {"a key with Alt held is the chord",
         [](ControlsScreen& s) { s.chord(ALLEGRO_KEY_ALT, ALLEGRO_KEY_F); }, "ALT+F"},
        {"Escape cancels", [](ControlsScreen& s) { s.press(ALLEGRO_KEY_ESCAPE); }, "MouseRight"},
        {"the pad's B cancels",
         [](ControlsScreen& s) {
             TickCommand b;
             b.menuBack = true;
             s.tick(b);
             // If the cancel had failed, F would be bound and the value would be "F" instead of
             // "MouseRight".
             s.press(ALLEGRO_KEY_F);  // the screen no longer waits
         },
         "MouseRight"},
    };
    for (const Case& c : cases) {
        // nullptr means no Settings.ini, so FireWeapon starts at its default MouseRight. Each case
        // gets a new screen, so that no focus state or waiting row carries over.
        ControlsScreen screen(nullptr);
        screen.choose(ACTION_FIRE_WEAPON);
        c.hands(screen);
        EXPECT_EQ(controlsValue(activeBindings, ACTION_FIRE_WEAPON), c.fireWeapon) << c.what;
        // Checked for the cancelled cases too: the file must agree with the bindings whether or
        // not something was bound.
        EXPECT_EQ(differences(activeBindings, ControlsScreen::readBack()), "") << c.what;
    }
}

// Walks the menu by commands instead of using choose, so that the Enter which picks the row is
// held down while the screen starts to wait.
TEST(ControlsScreen, TheEnterThatChoseTheRowIsNotTheKey) {
    ControlsScreen screen(nullptr);
    openControls();
    // The rows follow the order of the actions and the cursor starts on the first, so as many
    // steps down as the action's number reach its row.
    for (int i = 0; i < ACTION_FIRE_WEAPON; ++i) {
        TickCommand down;
        down.menuDown = true;
        screen.tick(down);
    }
    // Enter is down in the same sample as the choose command, as with a real key press.
    screen.down[ALLEGRO_KEY_ENTER] = true;
    TickCommand enter;
    enter.menuChoose = true;
    screen.tick(enter);
    // Its event comes a tick after the sample that saw it.
    screen.tick(ControlsScreen::keyEvent(ALLEGRO_KEY_ENTER));
    // Letting Enter go must not bind it either; only after this release can a new press of it
    // count.
    screen.down[ALLEGRO_KEY_ENTER] = false;
    screen.tick();
    EXPECT_EQ(controlsValue(activeBindings, ACTION_FIRE_WEAPON), "MouseRight");
    screen.press(ALLEGRO_KEY_ENTER);  // pressed again, it is the key
    EXPECT_EQ(controlsValue(activeBindings, ACTION_FIRE_WEAPON), "ENTER");
}

namespace {

// Counts the times Settings.ini is put in place in the working folder: each
// replacement through a temporary file is one rename onto its name.
struct ReplacementCounter {
    // Non-blocking, so that read fails once the queue is empty and count returns instead of
    // waiting for the next event.
    int fd = inotify_init1(IN_NONBLOCK);
    ReplacementCounter() {
        EXPECT_GE(fd, 0);
        // The folder is watched and not the file, because a rename puts a new file under the name
        // and a watch on the old one would not follow it. IN_CLOSE_WRITE also reports a file
        // written in place.
        EXPECT_GE(inotify_add_watch(fd, ".", IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    }
    // Closing the descriptor also drops its watch.
    ~ReplacementCounter() { close(fd); }
    // Since the last call: renames onto Settings.ini, and files written straight in place.
    int count() {
        int n = 0;
        // The events are read in place through a cast pointer, so the buffer needs their
        // alignment. It must also have room for at least one event with the longest name, or read
        // fails.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                const inotify_event* e = reinterpret_cast<const inotify_event*>(at);
                // len is 0 for an event without a name. The name is padded with zeros, so it is
                // compared as a C string. The temporary file closes under its own name and is not
                // counted, which leaves one count for each replacement.
                if (e->len && std::string(e->name) == "Settings.ini") ++n;
                // Events vary in size: len covers the name with its padding, so this lands on the
                // next header.
                at += sizeof(inotify_event) + e->len;
            }
        return n;
    }
};

}  // namespace

// A crash between two writes would leave a [Controls] the screen never showed:
// a change of several lines is one replacement of the file.
TEST(ControlsScreen, OneChangeIsOneReplacementOfSettingsIni) {
    struct Case {
        const char* what;
        const char* settings;
        std::function<void(ControlsScreen&)> change;
        int linesLogged;  // "Settings.ini: Controls/..." lines
    };
    // The lines logged are the rows changed: Boost on W writes Boost and Throttle; Space on Pause
    // writes Pause, FireWeapon and ReplayFast; the reset writes the three rows the file had
    // changed.
    const std::vector<Case> cases = {
        {"a free key", "", [](ControlsScreen& s) { s.bind(ACTION_FIRE_WEAPON, ALLEGRO_KEY_F); }, 1},
        {"a swap writes both rows", "",
         [](ControlsScreen& s) { s.bind(ACTION_BOOST, ALLEGRO_KEY_W); }, 2},
        {"a key moved from two rows, one of which takes the old key",
         "[Controls]\nFireWeapon = SPACE, MouseRight\n",
         [](ControlsScreen& s) { s.bind(ACTION_PAUSE, ALLEGRO_KEY_SPACE); }, 3},
        {"the defaults over several changed rows",
         "[Controls]\nThrottle = UP\nReverse = DOWN\nQuit = Q\n",
         [](ControlsScreen& s) {
             s.choose(ACTION_COUNT);  // Reset to defaults
         },
         3},
    };
    for (const Case& c : cases) {
        ControlsScreen screen(c.settings);
        std::vector<std::string> log;
        // Made after the screen, so that a Settings.ini written while setting it up is not
        // counted; the log capture starts late for the same reason.
        ReplacementCounter replaced;
        setLogCapture(&log);
        c.change(screen);
        // The capture points at this iteration's log, so it has to end before log goes out of
        // scope, or later lines would be written to a dead vector.
        setLogCapture(nullptr);
        int logged = 0;
        // rfind from position 0 matches only at the start of the line; the comparison adds 1 or 0.
        for (const std::string& line : log) logged += line.rfind("Settings.ini: Controls/", 0) == 0;
        EXPECT_EQ(logged, c.linesLogged) << c.what;
        // Exactly one, however many lines changed: 0 would mean the change never reached the file,
        // and 3 for a three-line change would mean it was written row by row.
        EXPECT_EQ(replaced.count(), 1) << c.what;
        EXPECT_EQ(differences(activeBindings, ControlsScreen::readBack()), "") << c.what;
    }
}
