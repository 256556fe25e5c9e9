// The command of a tick, built from sampled keyboard, mouse and pad states.
#include "core/configfile.h"
#include "input/bindings.h"
#include "input/command.h"
#include "input/gamepad.h"
#include "input/input.h"
#include "input/key_capture.h"
#include "render/screen.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <initializer_list>
#include <vector>

namespace {

// 1024 by 768 is 4:3, the same ratio the Hands constructor gives aspectRatio; change one and the
// other must follow. The pad's aiming distances are checked as fractions of H.
const float W = 1024, H = 768;

// The devices as the game samples them, one tick at a time, through the bindings.
struct Hands {
    // A test may swap these for bindings read from a config; it then calls watchBindings as well,
    // so that newly bound keys are sampled.
    Bindings bindings = defaultBindings();
    // Handed to every buildTickCommand call, so one Hands is one unbroken run of ticks. A case
    // that must start from rest needs a Hands of its own.
    CommandState state;
    // Keys, mouse buttons and pad controls share this one array, indexed by input slot, so hold()
    // takes ALLEGRO_KEY_W and INPUT_SLOT_MOUSE1 alike.
    bool down[INPUT_SLOT_COUNT] = {};
    float mx = 300, my = 200, wheel = 0;
    float tankX = 500, tankY = 400;
    bool focused = true;

    Hands() {
        resetInput();
        resetKeyEvents();
        resetGamepad();
        initInputWatch();
        aspectRatio = 4.0f / 3.0f;
    }
    ~Hands() {
        resetInput();
        resetKeyEvents();
        resetGamepad();
    }
    void hold(std::initializer_list<int> slots, bool on = true) {
        for (int s : slots) down[s] = on;
    }
    TickCommand tick() {
        bool sample[INPUT_SLOT_COUNT];
        std::copy(down, down + INPUT_SLOT_COUNT, sample);
        mergePadSlots(padOutput, sample);
        applyInputSample(sample, focused, mx, my, wheel);
        return buildTickCommand(bindings, state, tankX, tankY, W, H);
    }
};

}  // namespace

TEST(Command, HeldKeysDriveAndFire) {
    const struct {
        const char* what;
        std::vector<int> keys;
        float throttle, steer;
        bool boost, gun, weapon;
    } cases[] = {
        {"nothing", {}, 0, 0, false, false, false},
        {"W", {ALLEGRO_KEY_W}, 1, 0, false, false, false},
        {"S", {ALLEGRO_KEY_S}, -1, 0, false, false, false},
        {"W and S: both pedals", {ALLEGRO_KEY_W, ALLEGRO_KEY_S}, 0, 0, false, false, false},
        {"A", {ALLEGRO_KEY_A}, 0, -1, false, false, false},
        {"D with W", {ALLEGRO_KEY_D, ALLEGRO_KEY_W}, 1, 1, false, false, false},
        {"A and D cancel", {ALLEGRO_KEY_A, ALLEGRO_KEY_D}, 0, 0, false, false, false},
        {"Left Shift", {ALLEGRO_KEY_LSHIFT}, 0, 0, true, false, false},
        {"Right Shift is no boost", {ALLEGRO_KEY_RSHIFT}, 0, 0, false, false, false},
        {"left button", {INPUT_SLOT_MOUSE1}, 0, 0, false, true, false},
        {"right button", {INPUT_SLOT_MOUSE2}, 0, 0, false, false, true},
        {"Space is nothing", {ALLEGRO_KEY_SPACE}, 0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        Hands hands;
        for (int k : c.keys) hands.hold({k});
        // Held actions stay on tick after tick.
        for (int tick = 0; tick < 3; ++tick) {
            const TickCommand cmd = hands.tick();
            EXPECT_EQ(cmd.play.throttle, c.throttle) << c.what;
            EXPECT_EQ(cmd.play.bothPedals, c.keys.size() == 2 && c.keys[1] == ALLEGRO_KEY_S) << c.what;
            EXPECT_EQ(cmd.play.steer, c.steer) << c.what;
            EXPECT_EQ(cmd.play.boost, c.boost) << c.what;
            EXPECT_EQ(cmd.play.fireGun, c.gun) << c.what;
            EXPECT_EQ(cmd.play.fireWeapon, c.weapon) << c.what;
        }
    }
}

TEST(Command, PressedActionsActInTheFirstTickOnly) {
    const struct {
        int key;
        bool TickCommand::*field;
    } cases[] = {
        {ALLEGRO_KEY_P, &TickCommand::pause},
        {ALLEGRO_KEY_M, &TickCommand::mute},
        {ALLEGRO_KEY_F11, &TickCommand::fullScreen},
        {ALLEGRO_KEY_ENTER, &TickCommand::playAgain},
        {ALLEGRO_KEY_PAD_ENTER, &TickCommand::playAgain},
        {ALLEGRO_KEY_R, &TickCommand::playAgain},
        {ALLEGRO_KEY_F12, &TickCommand::savePicture},
        {ALLEGRO_KEY_ESCAPE, &TickCommand::quit},
    };
    for (const auto& c : cases) {
        Hands hands;
        hands.hold({c.key});
        std::vector<int> seen;
        for (int tick = 0; tick < 3; ++tick) seen.push_back(hands.tick().*c.field);
        hands.hold({c.key}, false);
        seen.push_back(hands.tick().*c.field);
        EXPECT_EQ(seen, (std::vector<int>{1, 0, 0, 0})) << keyName(c.key);
    }
    {
        Hands ctrl;
        ctrl.hold({ALLEGRO_KEY_LCTRL});
        std::vector<int> seen;
        for (int tick = 0; tick < 3; ++tick) seen.push_back(ctrl.tick().play.previousWeapon);
        ctrl.hold({ALLEGRO_KEY_LCTRL}, false);
        seen.push_back(ctrl.tick().play.previousWeapon);
        EXPECT_EQ(seen, (std::vector<int>{1, 0, 0, 0})) << "LCTRL";
    }
    // The number keys choose their weapon.
    Hands hands;
    hands.hold({ALLEGRO_KEY_3, ALLEGRO_KEY_6});
    const TickCommand cmd = hands.tick();
    for (int n = 0; n < CHOOSABLE_WEAPONS; ++n)
        EXPECT_EQ(cmd.play.chooseWeapon[n], n == 2 || n == 5) << n;
}

TEST(Command, AltEnterSwitchesTheDisplayAndNothingElse) {
    Hands hands;
    hands.hold({ALLEGRO_KEY_ALT});
    TickCommand cmd = hands.tick();
    EXPECT_FALSE(cmd.play.nextWeapon);  // Alt acts when let go, in case it starts a chord
    hands.hold({ALLEGRO_KEY_ENTER});
    cmd = hands.tick();
    EXPECT_TRUE(cmd.fullScreen);
    EXPECT_FALSE(cmd.playAgain);
    hands.hold({ALLEGRO_KEY_ENTER, ALLEGRO_KEY_ALT}, false);
    cmd = hands.tick();
    EXPECT_FALSE(cmd.play.nextWeapon);
    EXPECT_FALSE(cmd.playAgain);

    // Alt alone chooses the next weapon as it is let go, once.
    hands.hold({ALLEGRO_KEY_ALT});
    EXPECT_FALSE(hands.tick().play.nextWeapon);
    hands.hold({ALLEGRO_KEY_ALT}, false);
    EXPECT_TRUE(hands.tick().play.nextWeapon);
    EXPECT_FALSE(hands.tick().play.nextWeapon);

    // The keypad's Enter makes the same chord; Enter alone plays again.
    hands.hold({ALLEGRO_KEY_ALT, ALLEGRO_KEY_PAD_ENTER});
    cmd = hands.tick();
    EXPECT_TRUE(cmd.fullScreen);
    EXPECT_FALSE(cmd.playAgain);
    hands.hold({ALLEGRO_KEY_ALT, ALLEGRO_KEY_PAD_ENTER}, false);
    hands.tick();
    hands.hold({ALLEGRO_KEY_ENTER});
    cmd = hands.tick();
    EXPECT_TRUE(cmd.playAgain);
    EXPECT_FALSE(cmd.fullScreen);
}

TEST(Command, TheWheelStepsOncePerTickItTurns) {
    Hands hands;
    std::vector<int> next, previous;
    for (float wheel : {1.0f, 2.0f, 2.0f, 1.5f, 0.0f, 0.0f}) {
        hands.wheel = wheel;
        const TickCommand cmd = hands.tick();
        next.push_back(cmd.play.nextWeapon);
        previous.push_back(cmd.play.previousWeapon);
    }
    EXPECT_EQ(next, (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(previous, (std::vector<int>{0, 0, 0, 0, 1, 0}));  // half a notch is no step
}

TEST(Command, ThePadActsThroughItsOwnBindings) {
    const struct {
        const char* what;
        void (*set)(PadOutput&);
        float throttle, steer;
        bool gun, weapon, previous, next, pause, playAgain;
    } cases[] = {
        {"stick up", [](PadOutput& o) { o.up = true; }, 1, 0, false, false, false, false, false, false},
        {"stick down", [](PadOutput& o) { o.down = true; }, -1, 0, false, false, false, false, false, false},
        {"stick left", [](PadOutput& o) { o.left = true; }, 0, -1, false, false, false, false, false, false},
        {"stick right", [](PadOutput& o) { o.right = true; }, 0, 1, false, false, false, false, false, false},
        {"left trigger", [](PadOutput& o) { o.leftTrigger = true; }, 0, 0, true, false, false, false, false, false},
        {"A", [](PadOutput& o) { o.a = true; }, 0, 0, true, false, false, false, false, false},
        {"right trigger", [](PadOutput& o) { o.rightTrigger = true; }, 0, 0, false, true, false, false, false, false},
        {"left shoulder", [](PadOutput& o) { o.leftShoulder = true; }, 0, 0, false, false, true, false, false, false},
        {"right shoulder", [](PadOutput& o) { o.rightShoulder = true; }, 0, 0, false, false, false, true, false, false},
        {"start", [](PadOutput& o) { o.start = true; }, 0, 0, false, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        Hands hands;
        c.set(padOutput);
        const TickCommand cmd = hands.tick();
        EXPECT_EQ(cmd.play.throttle, c.throttle) << c.what;
        EXPECT_EQ(cmd.play.steer, c.steer) << c.what;
        EXPECT_EQ(cmd.play.fireGun, c.gun) << c.what;
        EXPECT_EQ(cmd.play.fireWeapon, c.weapon) << c.what;
        EXPECT_EQ(cmd.play.previousWeapon, c.previous) << c.what;
        EXPECT_EQ(cmd.play.nextWeapon, c.next) << c.what;
        EXPECT_EQ(cmd.pause, c.pause) << c.what;
        EXPECT_EQ(cmd.playAgain, c.playAgain) << c.what;
        // The right shoulder is no Alt: it steps at once and makes no chord.
        if (c.next) {
            EXPECT_FALSE(cmd.fullScreen);
        }
    }
}

TEST(Command, TheCursorIsTheMouseOrThePadsCircleRoundTheTank) {
    Hands hands;
    hands.mx = 300, hands.my = 200;
    TickCommand cmd = hands.tick();
    EXPECT_FLOAT_EQ(cmd.cursorX, 300);
    EXPECT_FLOAT_EQ(cmd.cursorY, 200);
    EXPECT_FLOAT_EQ(cmd.play.aimX, toVirtualX(300));
    EXPECT_FLOAT_EQ(cmd.play.aimY, toVirtualY(200));

    hands.mx = 310;
    cmd = hands.tick();
    EXPECT_FLOAT_EQ(cmd.cursorPrevX, 300);  // the cursor's trail
    EXPECT_FLOAT_EQ(cmd.cursorX, 310);

    // The right stick pushed down: the cursor sits below the tank the game gave.
    padOutput.aiming = true, padOutput.aimX = 0, padOutput.aimY = 1, padOutput.aimReach = 0;
    hands.tankX = 100, hands.tankY = 150;
    cmd = hands.tick();
    EXPECT_FLOAT_EQ(cmd.cursorX, 100);
    EXPECT_FLOAT_EQ(cmd.cursorY, 150 + GAMEPAD_AIM_NEAR * H);
    EXPECT_FLOAT_EQ(cmd.play.aimX, toVirtualX(100));
    EXPECT_FLOAT_EQ(cmd.play.aimY, toVirtualY(150 + GAMEPAD_AIM_NEAR * H));
    // The stick let go and the tank moved on: the cursor keeps its place beside it.
    padOutput = PadOutput{};
    hands.tankX = 120;
    cmd = hands.tick();
    EXPECT_FLOAT_EQ(cmd.cursorX, 120);
    // The mouse moves: the cursor is the mouse's again.
    hands.mx = 50;
    EXPECT_FLOAT_EQ(hands.tick().cursorX, 50);
}

TEST(Command, AnUnpluggedPadLetsGoOfTheCursor) {
    Hands hands;
    // Only its address is used, as the identity of the device; it has to outlive the calls that
    // are given it.
    int one = 0;
    gamepadDevicesChanged({PadDevice{&one, "Pad One", 8, 11}});
    padOutput.aiming = true, padOutput.aimX = 1, padOutput.aimY = 0, padOutput.aimReach = 1;
    // A full reach to the right puts the cursor GAMEPAD_AIM_FAR of the height H beside the tank,
    // measured by the height even along x.
    EXPECT_FLOAT_EQ(hands.tick().cursorX, hands.tankX + GAMEPAD_AIM_FAR * H);
    // Unplugged with the stick pushed: the mouse, standing still, has the cursor again.
    gamepadDevicesChanged({});
    // The test never clears padOutput itself, so losing the device has to end the aiming. A stick
    // merely let go would have left the cursor beside the tank; here it returns to the mouse at
    // 300, which has not moved.
    EXPECT_FLOAT_EQ(hands.tick().cursorX, hands.mx);
}

TEST(Command, ReboundKeysAndFocus) {
    Hands hands;
    ALLEGRO_CONFIG* cfg = parseConfigText("[Controls]\nFireWeapon = SPACE\nThrottle = UP\n");
    hands.bindings = readBindings(cfg);
    al_destroy_config(cfg);
    watchBindings(hands.bindings);
    hands.hold({ALLEGRO_KEY_SPACE, ALLEGRO_KEY_W, INPUT_SLOT_MOUSE2});
    TickCommand cmd = hands.tick();
    EXPECT_TRUE(cmd.play.fireWeapon);
    EXPECT_EQ(cmd.play.throttle, 0);  // W is no longer bound
    hands.hold({ALLEGRO_KEY_SPACE}, false);
    cmd = hands.tick();
    EXPECT_FALSE(cmd.play.fireWeapon);  // the right button, still held, fires nothing now
    hands.hold({ALLEGRO_KEY_UP});
    EXPECT_EQ(hands.tick().play.throttle, 1);

    // A key the game did not watch before, bound in [Controls], is watched now.
    cfg = parseConfigText("[Controls]\nBoost = RSHIFT\n");
    hands.bindings = readBindings(cfg);
    al_destroy_config(cfg);
    watchBindings(hands.bindings);
    hands.hold({ALLEGRO_KEY_RSHIFT});
    EXPECT_TRUE(hands.tick().play.boost);

    // The window losing the keyboard says so once.
    hands.focused = false;
    std::vector<int> lost;
    for (int tick = 0; tick < 4; ++tick) lost.push_back(hands.tick().focusLost);
    EXPECT_EQ(lost, (std::vector<int>{0, 1, 0, 0}));
}

// Alt+Tab away and back: the window manager took Alt's release, so the library
// still holds Alt down, and a W held while clicking away is still held too.
TEST(Command, KeysHeldAcrossAFocusChangeActOnNothing) {
    Hands hands;
    hands.hold({ALLEGRO_KEY_ALT, ALLEGRO_KEY_W});
    hands.tick();
    hands.focused = false;  // Tab went to the window manager
    for (int i = 0; i < 3; ++i) hands.tick();
    hands.focused = true;
    std::vector<int> next;
    for (int i = 0; i < 3; ++i) {
        const TickCommand cmd = hands.tick();
        EXPECT_EQ(cmd.play.throttle, 0) << i;  // the tank does not drive on by itself
        next.push_back(cmd.play.nextWeapon);
    }
    // Enter chooses on a menu; it makes no Alt+Enter with the Alt from before.
    hands.hold({ALLEGRO_KEY_ENTER});
    noteKeyPressEvent(ALLEGRO_KEY_ENTER);
    TickCommand cmd = hands.tick();
    EXPECT_TRUE(cmd.menuChoose);
    EXPECT_TRUE(cmd.playAgain);
    EXPECT_FALSE(cmd.fullScreen);
    hands.hold({ALLEGRO_KEY_ENTER}, false);
    hands.tick();
    // W pressed again drives; Alt let go and pressed again makes Alt+Enter again.
    noteKeyPressEvent(ALLEGRO_KEY_W);
    EXPECT_EQ(hands.tick().play.throttle, 1);
    hands.hold({ALLEGRO_KEY_ALT}, false);
    next.push_back(hands.tick().play.nextWeapon);  // let go unseen: Alt alone acts on nothing
    EXPECT_EQ(next, (std::vector<int>{0, 0, 0, 0}));
    hands.hold({ALLEGRO_KEY_ALT});
    hands.tick();
    hands.hold({ALLEGRO_KEY_ENTER});
    cmd = hands.tick();
    EXPECT_TRUE(cmd.fullScreen);
    EXPECT_FALSE(cmd.menuChoose);
}

// The click that gives the window its focus back is no click on a menu, even when
// the press is seen a sample or two after the focus; a later click is.
TEST(Command, TheClickThatBringsTheFocusBackChoosesNothing) {
    const struct {
        const char* what;
        int focusedSamplesBeforePress;
    } cases[] = {
        {"press seen with the focus", 0},
        {"press seen a sample after", 1},
        {"press seen two samples after", 2},
    };
    for (const auto& c : cases) {
        Hands hands;
        hands.tick();
        hands.focused = false;
        hands.tick();
        hands.tick();
        hands.focused = true;
        for (int i = 0; i < c.focusedSamplesBeforePress; ++i) EXPECT_FALSE(hands.tick().click) << c.what;
        hands.hold({INPUT_SLOT_MOUSE1});
        std::vector<int> clicks;
        for (int i = 0; i < 3; ++i) clicks.push_back(hands.tick().click);
        hands.hold({INPUT_SLOT_MOUSE1}, false);
        for (int i = 0; i < 3; ++i) clicks.push_back(hands.tick().click);
        EXPECT_EQ(clicks, (std::vector<int>(6, 0))) << c.what;
        // Once the mouse has rested a moment, a click is a click.
        for (int i = 0; i < FOCUS_QUIET_SAMPLES; ++i) hands.tick();
        hands.hold({INPUT_SLOT_MOUSE1});
        EXPECT_TRUE(hands.tick().click) << c.what;
    }
}

TEST(Command, MenuKeysFromKeyboardPadAndMouseActOnceAPress) {
    const struct {
        const char* what;
        std::vector<int> slots;
        bool up, down, left, right, choose, click, back;
    } cases[] = {
        {"arrow up", {ALLEGRO_KEY_UP}, true, false, false, false, false, false, false},
        {"pad stick down", {INPUT_SLOT_PAD_DOWN}, false, true, false, false, false, false, false},
        {"pad stick left", {INPUT_SLOT_PAD_LEFT}, false, false, true, false, false, false, false},
        {"arrow right", {ALLEGRO_KEY_RIGHT}, false, false, false, true, false, false, false},
        {"Enter", {ALLEGRO_KEY_ENTER}, false, false, false, false, true, false, false},
        {"the keypad's Enter", {ALLEGRO_KEY_PAD_ENTER}, false, false, false, false, true, false, false},
        {"pad A", {INPUT_SLOT_PAD_A}, false, false, false, false, true, false, false},
        {"Alt+Enter switches the display, it chooses nothing", {ALLEGRO_KEY_ALT, ALLEGRO_KEY_ENTER},
         false, false, false, false, false, false, false},
        {"left button", {INPUT_SLOT_MOUSE1}, false, false, false, false, false, true, false},
        {"pad B", {INPUT_SLOT_PAD_B}, false, false, false, false, false, false, true},
        {"pad Back", {INPUT_SLOT_PAD_BACK}, false, false, false, false, false, false, true},
        {"Escape, whatever Quit is bound to", {ALLEGRO_KEY_ESCAPE}, false, false, false, false,
         false, false, true},
    };
    for (const auto& c : cases) {
        Hands hands;
        hands.tick();
        for (int s : c.slots) hands.hold({s});
        const TickCommand first = hands.tick();
        EXPECT_EQ(first.menuUp, c.up) << c.what;
        EXPECT_EQ(first.menuDown, c.down) << c.what;
        EXPECT_EQ(first.menuLeft, c.left) << c.what;
        EXPECT_EQ(first.menuRight, c.right) << c.what;
        EXPECT_EQ(first.menuChoose, c.choose) << c.what;
        EXPECT_EQ(first.click, c.click) << c.what;
        EXPECT_EQ(first.menuBack, c.back) << c.what;
        // Held on, it does not act again.
        const TickCommand held = hands.tick();
        EXPECT_FALSE(held.menuUp || held.menuDown || held.menuLeft || held.menuRight ||
                     held.menuChoose || held.click || held.menuBack)
            << c.what;
    }
}

// Which inputs type text, so that a name being typed takes them as letters.
TEST(Command, ActionsAskedForOnlyByKeysThatTypeText) {
    struct Case {
        const char* what;
        const char* quit;  // [Controls] value
        std::vector<int> held;
        bool quitOn, byTextOnly;
    };
    const Case cases[] = {
        {"a letter", "Q", {ALLEGRO_KEY_Q}, true, true},
        {"a digit on the keypad", "PAD 7", {ALLEGRO_KEY_PAD_7}, true, true},
        {"a sign", "MINUS", {ALLEGRO_KEY_MINUS}, true, true},
        {"Space", "SPACE", {ALLEGRO_KEY_SPACE}, true, true},
        {"a key Allegro has no name for", "KEY150", {150}, true, true},
        {"Shift and a letter", "LSHIFT+Q", {ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_Q}, true, true},
        {"AltGr and a letter", "ALTGR+Q", {ALLEGRO_KEY_ALTGR, ALLEGRO_KEY_Q}, true, true},
        {"Ctrl and a letter", "LCTRL+Q", {ALLEGRO_KEY_LCTRL, ALLEGRO_KEY_Q}, true, false},
        {"Alt and a letter", "ALT+Q", {ALLEGRO_KEY_ALT, ALLEGRO_KEY_Q}, true, false},
        {"Escape", "ESCAPE", {ALLEGRO_KEY_ESCAPE}, true, false},
        {"a function key", "F10", {ALLEGRO_KEY_F10}, true, false},
        {"Tab", "TAB", {ALLEGRO_KEY_TAB}, true, false},
        {"a button", "MouseMiddle", {INPUT_SLOT_MOUSE3}, true, false},
        {"a letter and Escape together", "Q, ESCAPE", {ALLEGRO_KEY_Q, ALLEGRO_KEY_ESCAPE}, true, false},
        {"nothing pressed", "Q", {}, false, false},
    };
    for (const Case& c : cases) {
        ALLEGRO_CONFIG* cfg = parseConfigText(std::string("[Controls]\nQuit = ") + c.quit + "\n");
        Hands hands;
        hands.bindings = readBindings(cfg);
        al_destroy_config(cfg);
        for (int slot : c.held) watchInputSlot(slot);
        // The modifier first, as fingers do.
        for (int slot : c.held) {
            hands.hold({slot});
            if (slot != c.held.back()) hands.tick();
        }
        const TickCommand cmd = hands.tick();
        EXPECT_EQ(cmd.quit, c.quitOn) << c.what;
        EXPECT_EQ(cmd.byTextOnly[ACTION_QUIT], c.byTextOnly) << c.what;
    }
}

// A key pressed and let go between two samples still acts once, a menu key or a bound one.
TEST(Command, AKeyTappedBetweenTwoSamplesActsOnce) {
    const struct {
        int key;
        bool TickCommand::*field;
    } cases[] = {
        {ALLEGRO_KEY_ENTER, &TickCommand::menuChoose},
        {ALLEGRO_KEY_ESCAPE, &TickCommand::menuBack},
        {ALLEGRO_KEY_P, &TickCommand::pause},
    };
    for (const auto& c : cases) {
        Hands hands;
        hands.tick();
        noteKeyDown(c.key);
        std::vector<int> seen;
        for (int tick = 0; tick < 3; ++tick) seen.push_back(hands.tick().*c.field);
        EXPECT_EQ(seen, (std::vector<int>{1, 0, 0})) << keyName(c.key);
    }
    // Alt alone acts as it is let go: a tap that short too.
    Hands hands;
    hands.tick();
    noteKeyDown(ALLEGRO_KEY_ALT);
    std::vector<int> next;
    for (int tick = 0; tick < 3; ++tick) next.push_back(hands.tick().play.nextWeapon);
    EXPECT_EQ(next, (std::vector<int>{1, 0, 0}));
}

// Typed faster than the ticks come, every character is taken, in the order typed.
TEST(Command, EveryCharacterTypedIsTakenInOrder) {
    Hands hands;
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<int> keys;
    for (char c : typed) {
        keys.push_back(c >= 'a' ? ALLEGRO_KEY_A + (c - 'a') : ALLEGRO_KEY_0 + (c - '0'));
        noteKeyDown(keys.back());
        noteKeyChar(keys.back(), c);
    }
    std::string taken;
    std::vector<int> keysTaken;
    for (int tick = 0; tick < 4; ++tick) {
        const TickCommand cmd = hands.tick();
        for (int i = 0; i < cmd.keys.textCount; ++i) taken += (char)cmd.keys.text[i].codePoint;
        keysTaken.insert(keysTaken.end(), cmd.keys.keysDown, cmd.keys.keysDown + cmd.keys.keysDownCount);
    }
    EXPECT_EQ(taken, typed);
    EXPECT_EQ(keysTaken, keys);
}

// What a key's character types: Backspace and Enter in their places, other control
// characters nothing, and Enter with Alt, the display's switch, nothing either.
TEST(Command, WhatEachCharacterTypes) {
    const struct {
        const char* what;
        int keycode, unichar;
        unsigned modifiers;
        int count;  // text events
        TextKind kind;
    } cases[] = {
        {"a letter", ALLEGRO_KEY_E, 0xE9, 0, 1, TEXT_CHARACTER},
        {"Backspace", ALLEGRO_KEY_BACKSPACE, 8, 0, 1, TEXT_BACKSPACE},
        {"Enter", ALLEGRO_KEY_ENTER, 13, 0, 1, TEXT_ENTER},
        {"the keypad's Enter", ALLEGRO_KEY_PAD_ENTER, 13, 0, 1, TEXT_ENTER},
        {"Alt+Enter", ALLEGRO_KEY_ENTER, 13, ALLEGRO_KEYMOD_ALT, 0, TEXT_ENTER},
        {"Tab", ALLEGRO_KEY_TAB, 9, 0, 0, TEXT_CHARACTER},
        {"Escape", ALLEGRO_KEY_ESCAPE, 27, 0, 0, TEXT_CHARACTER},
        {"Delete", ALLEGRO_KEY_DELETE, 127, 0, 0, TEXT_CHARACTER},
    };
    for (const auto& c : cases) {
        Hands hands;
        noteKeyChar(c.keycode, c.unichar, c.modifiers, true);
        const TickCommand cmd = hands.tick();
        ASSERT_EQ(cmd.keys.textCount, c.count) << c.what;
        if (!c.count) continue;
        const TextEvent& e = cmd.keys.text[0];
        EXPECT_EQ(e.kind, c.kind) << c.what;
        EXPECT_EQ(e.keycode, c.keycode) << c.what;
        EXPECT_TRUE(e.repeat) << c.what;
        EXPECT_EQ(e.codePoint, c.kind == TEXT_CHARACTER ? c.unichar : 0) << c.what;
    }
}

// The letter grid of the name entry reads the pad's B and Start apart from Escape,
// Back and the pause key, and a direction of the arrows, the stick or the D-pad for
// as long as it is held.
TEST(Command, ThePadsBAndStartAndTheDirectionsHeld) {
    const struct {
        const char* what;
        std::vector<int> slots;
        bool back, start, up, down, left, right;
    } cases[] = {
        {"pad B", {INPUT_SLOT_PAD_B}, true, false, false, false, false, false},
        {"pad Start", {INPUT_SLOT_PAD_START}, false, true, false, false, false, false},
        {"Escape is no pad's B", {ALLEGRO_KEY_ESCAPE}, false, false, false, false, false, false},
        {"pad Back is no Start", {INPUT_SLOT_PAD_BACK}, false, false, false, false, false, false},
        {"pad stick up", {INPUT_SLOT_PAD_UP}, false, false, true, false, false, false},
        {"pad stick down", {INPUT_SLOT_PAD_DOWN}, false, false, false, true, false, false},
        {"arrow left", {ALLEGRO_KEY_LEFT}, false, false, false, false, true, false},
        {"pad stick right", {INPUT_SLOT_PAD_RIGHT}, false, false, false, false, false, true},
        {"D-pad up", {INPUT_SLOT_DPAD_UP}, false, false, true, false, false, false},
        {"D-pad left", {INPUT_SLOT_DPAD_LEFT}, false, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        Hands hands;
        hands.tick();
        for (int s : c.slots) hands.hold({s});
        const TickCommand first = hands.tick();
        EXPECT_EQ(first.eraseByPad, c.back) << c.what;
        EXPECT_EQ(first.startByPad, c.start) << c.what;
        // A button acts in the tick it goes down; a direction stays held.
        const TickCommand held = hands.tick();
        EXPECT_FALSE(held.eraseByPad || held.startByPad) << c.what;
        for (const TickCommand& cmd : {first, held}) {
            EXPECT_EQ(cmd.menuHeldUp, c.up) << c.what;
            EXPECT_EQ(cmd.menuHeldDown, c.down) << c.what;
            EXPECT_EQ(cmd.menuHeldLeft, c.left) << c.what;
            EXPECT_EQ(cmd.menuHeldRight, c.right) << c.what;
        }
        for (int s : c.slots) hands.hold({s}, false);
        const TickCommand after = hands.tick();
        EXPECT_FALSE(after.menuHeldUp || after.menuHeldDown || after.menuHeldLeft || after.menuHeldRight)
            << c.what << ", let go";
    }
}
