// The gamepad as the game sees it: pad states in, input slots and an aiming cursor out.
#include "core/log.h"
#include "input/gamepad.h"
#include "input/input.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Feeds hand-made pad states through mapPadState and mergePadSlots and compares the held slots and
// the aim with expected values. Later tests carry a mapped output on: applyInputSample turns the
// merged sample into held, pressed and released slots, and steerPadCursor turns the aim into a
// cursor position. Lists of devices go in through gamepadDevicesChanged, which decides the active
// pad and what becomes of the current output. The roster, the output and the input tables are
// globals, so tests that touch them use the fixture, which resets them before and after.
std::set<int> slotsHeldBy(const PadState& pad) {
    static bool down[INPUT_SLOT_COUNT];
    // A static array keeps what the last call left in it. The merge leaves slots that are already
    // down as they are, so without this sweep one case would leak its slots into the next.
    for (bool& d : down) d = false;
    mergePadSlots(mapPadState(pad), down);
    std::set<int> held;
    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot)
        if (down[slot]) held.insert(slot);
    return held;
}

// Takes a plain function pointer, which a lambda without captures converts to, so each table row
// can build its state in place. The state starts from the defaults, and a row names just the
// controls it moves.
PadState pad(void (*set)(PadState&)) {
    PadState p;
    set(p);
    return p;
}

struct GamepadFixture : testing::Test {
    std::vector<std::string> log;
    GamepadFixture() {
        // The resets come before the capture starts, so the captured list begins with what the
        // test itself causes.
        resetGamepad();
        resetInput();
        initInputWatch();
        setLogCapture(&log);
    }
    ~GamepadFixture() override {
        // The capture is taken away first because the log vector is a member and dies right after
        // this body; a line logged later would go to a vector that no longer exists.
        setLogCapture(nullptr);
        resetGamepad();
        resetInput();
    }
};

// Display size for the cursor tests. The height is also the unit of the cursor's distance from the
// tank, sideways as well as up and down.
const float W = 1024, H = 768;

}  // namespace

TEST(Gamepad, EachControlHoldsItsSlots) {
    struct Case {
        const char* what;
        PadState pad;
        std::set<int> slots;
    };
    const std::vector<Case> cases = {
        {"resting pad, triggers at 0", PadState{}, {}},
        {"triggers resting at -1", pad([](PadState& p) { p.leftTrigger = p.rightTrigger = -1; }), {}},
        {"stick up", pad([](PadState& p) { p.leftY = -1; }), {INPUT_SLOT_PAD_UP}},
        {"stick down", pad([](PadState& p) { p.leftY = 1; }), {INPUT_SLOT_PAD_DOWN}},
        {"stick left", pad([](PadState& p) { p.leftX = -1; }), {INPUT_SLOT_PAD_LEFT}},
        {"stick right", pad([](PadState& p) { p.leftX = 1; }), {INPUT_SLOT_PAD_RIGHT}},
        {"stick up and right", pad([](PadState& p) { p.leftX = 0.7f, p.leftY = -0.7f; }),
         {INPUT_SLOT_PAD_UP, INPUT_SLOT_PAD_RIGHT}},
        {"right trigger", pad([](PadState& p) { p.rightTrigger = 1; }), {INPUT_SLOT_PAD_RIGHT_TRIGGER}},
        {"left trigger", pad([](PadState& p) { p.leftTrigger = 1; }), {INPUT_SLOT_PAD_LEFT_TRIGGER}},
        {"A button", pad([](PadState& p) { p.a = true; }), {INPUT_SLOT_PAD_A}},
        {"left shoulder", pad([](PadState& p) { p.leftShoulder = true; }), {INPUT_SLOT_PAD_LEFT_SHOULDER}},
        {"right shoulder", pad([](PadState& p) { p.rightShoulder = true; }), {INPUT_SLOT_PAD_RIGHT_SHOULDER}},
        {"start", pad([](PadState& p) { p.start = true; }), {INPUT_SLOT_PAD_START}},
        {"B button", pad([](PadState& p) { p.b = true; }), {INPUT_SLOT_PAD_B}},
        {"back", pad([](PadState& p) { p.back = true; }), {INPUT_SLOT_PAD_BACK}},
        {"X button", pad([](PadState& p) { p.x = true; }), {INPUT_SLOT_PAD_X}},
        {"Y button", pad([](PadState& p) { p.y = true; }), {INPUT_SLOT_PAD_Y}},
        {"left stick pressed", pad([](PadState& p) { p.leftStick = true; }), {INPUT_SLOT_PAD_LEFT_STICK}},
        {"right stick pressed", pad([](PadState& p) { p.rightStick = true; }), {INPUT_SLOT_PAD_RIGHT_STICK}},
        {"D-pad up", pad([](PadState& p) { p.dpadY = -1; }), {INPUT_SLOT_DPAD_UP}},
        {"D-pad down", pad([](PadState& p) { p.dpadY = 1; }), {INPUT_SLOT_DPAD_DOWN}},
        {"D-pad left", pad([](PadState& p) { p.dpadX = -1; }), {INPUT_SLOT_DPAD_LEFT}},
        {"D-pad right and up", pad([](PadState& p) { p.dpadX = 1, p.dpadY = -1; }),
         {INPUT_SLOT_DPAD_RIGHT, INPUT_SLOT_DPAD_UP}},
        {"the D-pad is not the stick", pad([](PadState& p) { p.dpadX = 1; }), {INPUT_SLOT_DPAD_RIGHT}},
        {"right stick only aims", pad([](PadState& p) { p.rightX = 1; }), {}},
        {"everything at once",
         pad([](PadState& p) {
             p.leftY = -1, p.leftX = -1, p.rightTrigger = 1, p.a = true;
         }),
         {INPUT_SLOT_PAD_UP, INPUT_SLOT_PAD_LEFT, INPUT_SLOT_PAD_A, INPUT_SLOT_PAD_RIGHT_TRIGGER}},
    };
    for (const Case& c : cases) EXPECT_EQ(slotsHeldBy(c.pad), c.slots) << c.what;
}

TEST(Gamepad, DeadZoneKeepsARestingStickStill) {
    struct Case {
        float x, y;
        bool driven;  // left stick gives a slot
        bool aims;    // the same values on the right stick aim
    };
    // The dead zone is 0.3, measured on the stick's length for aiming but on each axis by itself
    // for driving. So 0.2, 0.2 has length 0.28 and does nothing, while 0.25, 0.25 has length 0.35
    // and aims, yet neither axis is far enough to drive.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, false, false},   {0.29f, 0.0f, false, false}, {0.0f, -0.29f, false, false},
        {0.2f, 0.2f, false, false},   {-0.2f, 0.2f, false, false}, {0.31f, 0.0f, true, true},
        {0.0f, -0.31f, true, true},   {0.25f, 0.25f, false, true},
    };
    for (const Case& c : cases) {
        PadState p;
        p.leftX = c.x, p.leftY = c.y;
        EXPECT_EQ(!slotsHeldBy(p).empty(), c.driven) << c.x << "," << c.y;
        // Starts over from a resting pad, so that the left stick values above play no part in the
        // aiming check.
        p = PadState{};
        p.rightX = c.x, p.rightY = c.y;
        EXPECT_EQ(mapPadState(p).aiming, c.aims) << c.x << "," << c.y;
    }
}

// [Gamepad] DeadZone moves the edge for both sticks alike.
TEST(Gamepad, TheDeadZoneSettingMovesTheEdge) {
    const struct {
        float deadZone, push;
        bool counts;
    } cases[] = {
        {0.05f, 0.06f, true}, {0.05f, 0.04f, false}, {0.5f, 0.45f, false},
        {0.5f, 0.55f, true},  {0.3f, 0.29f, false},  {0.3f, 0.31f, true},
    };
    for (const auto& c : cases) {
        PadState p;
        p.leftX = c.push;
        p.rightY = -c.push;
        const PadOutput out = mapPadState(p, c.deadZone);
        EXPECT_EQ(out.right, c.counts) << c.deadZone << " " << c.push;
        EXPECT_EQ(out.aiming, c.counts) << c.deadZone << " " << c.push;
    }
    // Full reach is still at the stick's edge, half way between it and the dead zone half.
    PadState p;
    p.rightX = 0.75f;
    EXPECT_NEAR(mapPadState(p, 0.5f).aimReach, 0.5f, 1e-5);
}

TEST(Gamepad, AimIsAUnitDirectionWithReachPastTheDeadZone) {
    PadState p;
    p.rightX = -0.6f, p.rightY = 0.8f;  // length 1
    PadOutput out = mapPadState(p);
    EXPECT_NEAR(out.aimX, -0.6f, 1e-5);
    EXPECT_NEAR(out.aimY, 0.8f, 1e-5);
    EXPECT_NEAR(out.aimReach, 1.0f, 1e-5);

    // The reach runs from 0 at the edge of the dead zone to 1 at full tilt: (0.65 - 0.3) / (1 -
    // 0.3) = 0.5. The direction is still a full unit long, so aimX is 1 and not 0.65.
    p.rightX = 0.65f, p.rightY = 0;  // halfway between the dead zone and full
    out = mapPadState(p);
    EXPECT_NEAR(out.aimX, 1.0f, 1e-5);
    EXPECT_NEAR(out.aimReach, 0.5f, 1e-5);

    // The length here is 1.41, which would give a reach of about 1.59 if it were not held at 1.
    p.rightX = 1, p.rightY = 1;  // a square stick gate reads past 1 on the diagonal
    EXPECT_NEAR(mapPadState(p).aimReach, 1.0f, 1e-5);
}

TEST(Gamepad, RawLayoutOfAnXboxStylePad) {
    const std::vector<float> axes = {0.1f, -0.9f, 1.0f, 0.5f, -0.5f, -1.0f, 0, 0};
    std::vector<bool> buttons(11, false);
    buttons[0] = buttons[5] = buttons[7] = true;  // A, right shoulder, Start
    buttons[6] = true;                             // Back
    const PadState p = padStateFromRaw(axes, buttons);
    EXPECT_FLOAT_EQ(p.leftX, 0.1f);
    EXPECT_FLOAT_EQ(p.leftY, -0.9f);
    EXPECT_FLOAT_EQ(p.leftTrigger, 1.0f);
    EXPECT_FLOAT_EQ(p.rightX, 0.5f);
    EXPECT_FLOAT_EQ(p.rightY, -0.5f);
    EXPECT_FLOAT_EQ(p.rightTrigger, -1.0f);
    EXPECT_TRUE(p.a);
    EXPECT_FALSE(p.leftShoulder);
    EXPECT_TRUE(p.rightShoulder);
    EXPECT_TRUE(p.start);
    EXPECT_TRUE(p.back);
    EXPECT_FALSE(p.b);
    buttons.assign(11, false);
    buttons[1] = true;
    EXPECT_TRUE(padStateFromRaw(axes, buttons).b);

    // Every button of the layout, the Guide button (8) left to the system.
    const std::vector<std::set<int>> slotsOfButton = {
        {INPUT_SLOT_PAD_A},          {INPUT_SLOT_PAD_B},
        {INPUT_SLOT_PAD_X},          {INPUT_SLOT_PAD_Y},
        {INPUT_SLOT_PAD_LEFT_SHOULDER}, {INPUT_SLOT_PAD_RIGHT_SHOULDER},
        {INPUT_SLOT_PAD_BACK},       {INPUT_SLOT_PAD_START},
        {},                          {INPUT_SLOT_PAD_LEFT_STICK},
        {INPUT_SLOT_PAD_RIGHT_STICK},
    };
    const std::vector<float> resting = {0, 0, -1, 0, 0, -1};
    for (size_t b = 0; b < slotsOfButton.size(); ++b) {
        std::vector<bool> one(11, false);
        one[b] = true;
        EXPECT_EQ(slotsHeldBy(padStateFromRaw(resting, one)), slotsOfButton[b]) << "button " << b;
    }

    // A pad with two sticks and four buttons: its third axis is the right stick,
    // not a trigger, so aiming fires nothing.
    const PadState small = padStateFromRaw({0, 0, 0.9f, -0.4f}, {false, false, false, false});
    EXPECT_EQ(slotsHeldBy(small), std::set<int>{});
    EXPECT_FLOAT_EQ(small.rightX, 0.9f);
    EXPECT_FLOAT_EQ(small.rightY, -0.4f);
    EXPECT_TRUE(mapPadState(small).aiming);
}

// A DirectInput-style pad numbers its twelve buttons from 1: 1 to 4 on the face, 5 and 6
// the shoulders, 7 and 8 the triggers, 9 Select, 10 Start, 11 and 12 the sticks
// pressed; the library counts from 0.
TEST(Gamepad, RawButtonsOfADirectInputStylePad) {
    const std::vector<float> axes = {0, 0, 0, 0};  // two sticks, no analogue triggers
    const std::vector<std::set<int>> slotsOfButton = {
        {INPUT_SLOT_PAD_A},
        {INPUT_SLOT_PAD_B},
        {INPUT_SLOT_PAD_X},
        {INPUT_SLOT_PAD_Y},
        {INPUT_SLOT_PAD_LEFT_SHOULDER},
        {INPUT_SLOT_PAD_RIGHT_SHOULDER},
        {INPUT_SLOT_PAD_LEFT_TRIGGER},
        {INPUT_SLOT_PAD_RIGHT_TRIGGER},
        {INPUT_SLOT_PAD_BACK},
        {INPUT_SLOT_PAD_START},
        {INPUT_SLOT_PAD_LEFT_STICK},
        {INPUT_SLOT_PAD_RIGHT_STICK},
    };
    for (size_t b = 0; b < slotsOfButton.size(); ++b) {
        std::vector<bool> buttons(12, false);
        buttons[b] = true;
        EXPECT_EQ(slotsHeldBy(padStateFromRaw(axes, buttons)), slotsOfButton[b]) << "button " << b + 1;
    }
}

// The library lists a pad's sticks as it finds its axes, the D-pad's hat among
// them as a stick of two digital axes. An Xbox-style pad (X Y, Z RX, RY RZ, hat)
// and a DirectInput-style one (X Y, Z RZ, hat) have the same count of axes; the
// hat is no stick but the D-pad, so each is read with its own layout.
TEST(Gamepad, SticksAreChosenByWhatTheyAreNotByTheirCount) {
    using Sticks = std::vector<PadStick>;
    const PadStick rest2{{0, 0}, false};
    const PadStick hatRest{{0, 0}, true};
    const PadStick hatRight{{1, 0}, true};
    const PadStick triggersRest{{-1, 0}, false};  // Z (left trigger) and RX
    const struct {
        const char* what;
        Sticks sticks;
        std::set<int> slots;
        bool aiming;
        float aimX, aimY;
    } cases[] = {
        {"Xbox-style, right stick right", {rest2, {{-1, 1}, false}, {{0, -1}, false}, hatRest}, {}, true, 1, 0},
        {"Xbox-style, right trigger", {rest2, triggersRest, {{0, 1}, false}, hatRest},
         {INPUT_SLOT_PAD_RIGHT_TRIGGER}, false, 0, 0},
        {"Xbox-style, D-pad pushed", {rest2, triggersRest, {{0, -1}, false}, hatRight},
         {INPUT_SLOT_DPAD_RIGHT}, false, 0, 0},
        {"DirectInput-style, right stick right", {rest2, {{1, 0}, false}, hatRest}, {}, true, 1, 0},
        {"DirectInput-style, right stick down", {rest2, {{0, 1}, false}, hatRest}, {}, true, 0, 1},
        {"DirectInput-style, D-pad pushed", {rest2, rest2, hatRight}, {INPUT_SLOT_DPAD_RIGHT}, false, 0, 0},
        {"DirectInput-style, left stick up", {{{0, -1}, false}, rest2, hatRest}, {INPUT_SLOT_PAD_UP}, false, 0, 0},
        {"a hat listed first", {hatRight, rest2, {{0, 1}, false}}, {INPUT_SLOT_DPAD_RIGHT}, true, 0, 1},
    };
    for (const auto& c : cases) {
        const PadState p = padStateFromSticks(c.sticks, std::vector<bool>(12, false));
        EXPECT_EQ(slotsHeldBy(p), c.slots) << c.what;
        const PadOutput out = mapPadState(p);
        EXPECT_EQ(out.aiming, c.aiming) << c.what;
        if (!c.aiming) continue;
        EXPECT_NEAR(out.aimX, c.aimX, 1e-5) << c.what;
        EXPECT_NEAR(out.aimY, c.aimY, 1e-5) << c.what;
    }
}

TEST_F(GamepadFixture, PadSlotsRunThroughTheInputTablesWithTheKeyboard) {
    bool keys[INPUT_SLOT_COUNT] = {};
    keys[ALLEGRO_KEY_D] = true;  // the keyboard steers right meanwhile
    // Written straight into the shared output, as if a pad had just been mapped, so no device is
    // needed.
    padOutput.rightShoulder = true;
    padOutput.up = true;
    std::vector<int> pressed;
    for (int tick = 0; tick < 3; ++tick) {
        // A new copy for each tick, because the merge writes into the sample; the keys array must
        // stay the keyboard's alone.
        bool sample[INPUT_SLOT_COUNT];
        std::copy(keys, keys + INPUT_SLOT_COUNT, sample);
        mergePadSlots(padOutput, sample);
        applyInputSample(sample, true, 100, 200, 0);
        pressed.push_back(inputPressed[INPUT_SLOT_PAD_RIGHT_SHOULDER]);
        EXPECT_TRUE(inputDown[INPUT_SLOT_PAD_UP]);
        EXPECT_TRUE(inputDown[ALLEGRO_KEY_D]);
        EXPECT_FALSE(inputDown[ALLEGRO_KEY_W]);  // the pad has slots of its own
        EXPECT_FLOAT_EQ(mouseX, 100);
    }
    // A shoulder button held is pressed once, like a key.
    EXPECT_EQ(pressed, (std::vector<int>{1, 0, 0}));
}

TEST(GamepadCursor, StickPlacesTheCursorRoundTheTankAndTheMouseTakesItBack) {
    // The cursor object remembers the stick's last placement and the mouse between calls, so the
    // four calls below form one sequence and can't be reordered.
    PadCursor cursor;
    PadOutput rest;
    PadOutput right;
    right.aiming = true, right.aimX = 1, right.aimY = 0, right.aimReach = 1;
    float x = 0, y = 0;

    // The arguments after the pad output are the mouse, the tank and the display size. With no aim
    // given yet, the mouse position comes straight back.
    steerPadCursor(cursor, rest, 50, 60, 500, 400, W, H, &x, &y);
    EXPECT_FLOAT_EQ(x, 50);
    EXPECT_FLOAT_EQ(y, 60);

    steerPadCursor(cursor, right, 50, 60, 500, 400, W, H, &x, &y);
    EXPECT_FLOAT_EQ(x, 500 + GAMEPAD_AIM_FAR * H);
    EXPECT_FLOAT_EQ(y, 400);

    // Stick let go while the tank drives on: the cursor keeps its place beside the tank.
    steerPadCursor(cursor, rest, 50, 60, 520, 380, W, H, &x, &y);
    // What is kept is the offset from the tank, not the point on the display: the tank went 20
    // right and 20 up, and the cursor went with it.
    EXPECT_FLOAT_EQ(x, 520 + GAMEPAD_AIM_FAR * H);
    EXPECT_FLOAT_EQ(y, 380);

    // The mouse moves: the cursor is the mouse's again.
    steerPadCursor(cursor, rest, 52, 60, 520, 380, W, H, &x, &y);
    // The mouse stood at 50, 60 in all calls before; the step to 52 is what hands the cursor back,
    // even though the tank didn't move this time.
    EXPECT_FLOAT_EQ(x, 52);
    EXPECT_FLOAT_EQ(y, 60);
}

// [Gamepad] AimReach is the distance at full push; the near one stays.
TEST(GamepadCursor, AimReachSettingIsTheFarDistance) {
    const struct {
        float aimFar, push, offset;  // offset in display heights
    } cases[] = {
        {0.2f, 1, 0.2f}, {0.5f, 1, 0.5f}, {0.3f, 0.5f, (GAMEPAD_AIM_NEAR + 0.3f) / 2},
        {0.5f, 0, GAMEPAD_AIM_NEAR},
    };
    for (const auto& c : cases) {
        PadCursor cursor;
        PadOutput down;
        down.aiming = true, down.aimX = 0, down.aimY = 1, down.aimReach = c.push;
        float x = 0, y = 0;
        steerPadCursor(cursor, down, 0, 0, 500, 10, W, H, &x, &y, c.aimFar);
        EXPECT_NEAR(y, 10 + c.offset * H, 1e-3) << c.aimFar << " " << c.push;
    }
}

TEST(GamepadCursor, NearReachAndTheDisplayEdge) {
    PadCursor cursor;
    PadOutput up;
    // A reach of 0 still puts the cursor at the near distance, not on the tank itself, so the
    // direction stays visible.
    up.aiming = true, up.aimX = 0, up.aimY = -1, up.aimReach = 0;
    float x = 0, y = 0;
    steerPadCursor(cursor, up, 0, 0, 500, 400, W, H, &x, &y);
    EXPECT_FLOAT_EQ(x, 500);
    EXPECT_FLOAT_EQ(y, 400 - GAMEPAD_AIM_NEAR * H);

    // A tank near the top edge: the cursor stops at the edge as the pointer would.
    up.aimReach = 1;
    steerPadCursor(cursor, up, 0, 0, 500, 30, W, H, &x, &y);
    EXPECT_FLOAT_EQ(y, 0);
    PadOutput right;
    right.aiming = true, right.aimX = 1, right.aimReach = 1;
    steerPadCursor(cursor, right, 0, 0, 1000, 30, W, H, &x, &y);
    // The last column is W - 1 = 1023, so the right edge stops one short of the width while the
    // top edge stops at 0.
    EXPECT_FLOAT_EQ(x, W - 1);
}

TEST_F(GamepadFixture, HotPlugLogsAndDropsTheStateOfAPadThatWentAway) {
    // Just the addresses matter: they stand in for the device handles by which pads are told
    // apart.
    int one = 0, two = 0, sensor = 0;
    // The two numbers are axes and buttons. The motion sensor, with 3 and 0, falls short of a
    // gamepad and must never become the active pad.
    const PadDevice padOne{&one, "Pad One", 8, 11};
    const PadDevice padTwo{&two, "Pad Two", 6, 10};
    const PadDevice motion{&sensor, "Motion Sensor", 3, 0};

    gamepadDevicesChanged({motion});
    EXPECT_EQ(padRoster.active, nullptr);
    gamepadDevicesChanged({motion, padOne});
    EXPECT_EQ(padRoster.active, &one);

    // Pad One drives and aims; then a second pad comes: the first stays in use.
    padOutput.up = true;
    padOutput.aiming = true, padOutput.aimX = 1, padOutput.aimReach = 1;
    bool sample[INPUT_SLOT_COUNT] = {};
    mergePadSlots(padOutput, sample);
    applyInputSample(sample, true, 10, 10, 0);
    EXPECT_TRUE(inputDown[INPUT_SLOT_PAD_UP]);
    // Noted before the second pad arrives. The counter must stand still while the pad in use stays
    // the same, and move when that pad goes.
    const int changes = padChanges;
    gamepadDevicesChanged({motion, padOne, padTwo});
    EXPECT_EQ(padRoster.active, &one);
    EXPECT_TRUE(padOutput.up);
    EXPECT_EQ(padChanges, changes);

    // Pad One unplugged: its held slots are let go and its aim is dropped.
    gamepadDevicesChanged({motion, padTwo});
    EXPECT_EQ(padRoster.active, &two);
    EXPECT_FALSE(padOutput.up);
    EXPECT_FALSE(padOutput.aiming);
    EXPECT_NE(padChanges, changes);
    // The merge can set slots but not let them go, so the release shows only with a fresh sample:
    // the cleared output adds nothing to it, and the input tables see Up go from down to up.
    bool after[INPUT_SLOT_COUNT] = {};
    mergePadSlots(padOutput, after);
    applyInputSample(after, true, 10, 10, 0);
    EXPECT_FALSE(inputDown[INPUT_SLOT_PAD_UP]);
    EXPECT_TRUE(inputReleased[INPUT_SLOT_PAD_UP]);

    gamepadDevicesChanged({motion});
    EXPECT_EQ(padRoster.active, nullptr);

    // The motion sensor is in all five lists but is logged once. Pad Two is logged when it is
    // plugged in, not when it takes over from Pad One.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Joystick ignored, too few axes or buttons for a gamepad: Motion Sensor",
                       "Gamepad connected: Pad One",
                       "Gamepad connected: Pad Two",
                       "Gamepad disconnected: Pad One",
                       "Gamepad disconnected: Pad Two",
                   }));
}

TEST_F(GamepadFixture, ReplugTheSamePadIsLoggedAgain) {
    int one = 0;
    const PadDevice padOne{&one, "Pad One", 8, 11};
    gamepadDevicesChanged({padOne});
    gamepadDevicesChanged({padOne});  // a reconfiguration that changed nothing
    // An empty list makes the roster forget the pad, so the same handle counts as new in the next
    // call.
    gamepadDevicesChanged({});
    gamepadDevicesChanged({padOne});
    EXPECT_EQ(padRoster.active, &one);
    EXPECT_EQ(log, (std::vector<std::string>{"Gamepad connected: Pad One",
                                             "Gamepad disconnected: Pad One",
                                             "Gamepad connected: Pad One"}));
}
