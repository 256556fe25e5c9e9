// The device in the hand: the last one touched, switched within one sample, with
// a resting stick and a bumped mouse touching nothing.
#include "input/device_in_hand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PadState padWith(void (*set)(PadState&)) {
    PadState p;
    set(p);
    return p;
}

// A key pressed while the pad's controls are as given.
DeviceTouches key(const PadState& pad = PadState{}) {
    DeviceTouches t;
    t.keyOrButton = true;
    t.padControls = padControlsOf(pad);
    return t;
}

DeviceTouches mouseAt(float x, float y) {
    DeviceTouches t;
    t.mouseX = x;
    t.mouseY = y;
    return t;
}

DeviceTouches padTouch(const PadState& pad, float mx = 0, float my = 0) {
    DeviceTouches t = mouseAt(mx, my);
    t.padControls = padControlsOf(pad);
    return t;
}

const PadState A_DOWN = padWith([](PadState& p) { p.a = true; });
const PadState RESTING{};

}  // namespace

TEST(DeviceInHand, EachPadControlCountsPastItsDeadZoneOnly) {
    struct Case {
        const char* what;
        PadState pad;
        bool touches;
    };
    const std::vector<Case> cases = {
        {"a resting pad", RESTING, false},
        {"triggers resting at -1", padWith([](PadState& p) { p.leftTrigger = p.rightTrigger = -1; }), false},
        {"left stick inside the dead zone", padWith([](PadState& p) { p.leftX = 0.25f; p.leftY = -0.25f; }), false},
        {"right stick inside the dead zone", padWith([](PadState& p) { p.rightX = -0.29f; }), false},
        {"left stick past it", padWith([](PadState& p) { p.leftY = -0.5f; }), true},
        {"right stick past it", padWith([](PadState& p) { p.rightX = 0.4f; }), true},
        {"left trigger", padWith([](PadState& p) { p.leftTrigger = 0.8f; }), true},
        {"right trigger", padWith([](PadState& p) { p.rightTrigger = 1; }), true},
        {"A", A_DOWN, true},
        {"B", padWith([](PadState& p) { p.b = true; }), true},
        {"left shoulder", padWith([](PadState& p) { p.leftShoulder = true; }), true},
        {"right shoulder", padWith([](PadState& p) { p.rightShoulder = true; }), true},
        {"Back", padWith([](PadState& p) { p.back = true; }), true},
        {"Start", padWith([](PadState& p) { p.start = true; }), true},
    };
    for (const Case& c : cases) {
        DeviceInHand hand;
        noteDeviceTouches(hand, mouseAt(0, 0));
        EXPECT_EQ(noteDeviceTouches(hand, padTouch(c.pad)), c.touches) << c.what;
        EXPECT_EQ(hand.pad, c.touches) << c.what;
    }
}

// Sequences of samples, and the device in hand after each.
TEST(DeviceInHand, TheLastDeviceTouchedIsInHandFromTheSampleItIsTouched) {
    struct Case {
        const char* what;
        std::vector<DeviceTouches> samples;
        std::string hands;  // K or P after each sample
    };
    const PadState stick = padWith([](PadState& p) { p.leftX = 1; });
    const std::vector<Case> cases = {
        {"nothing touched: the keyboard, as at start", {mouseAt(5, 5), mouseAt(5, 5)}, "KK"},
        {"a pad button, then a key", {padTouch(A_DOWN), key()}, "PK"},
        {"the pad let go keeps the hand until a key", {padTouch(A_DOWN), padTouch(RESTING), key()}, "PPK"},
        {"a key and a pad button in one sample: the keyboard",
         {padTouch(A_DOWN), key(padWith([](PadState& p) { p.a = true; p.b = true; }))}, "PK"},
        {"a stick held through a key press does not take the hand back",
         {padTouch(stick), key(stick), padTouch(stick), padTouch(stick)}, "PKKK"},
        {"a stick held, then pushed another way, does",
         {padTouch(stick), key(stick), padTouch(stick), padTouch(padWith([](PadState& p) { p.leftX = 1; p.leftY = 1; }))},
         "PKKP"},
        {"a button let go and pressed again does", {padTouch(A_DOWN), key(), padTouch(RESTING), padTouch(A_DOWN)}, "PKKP"},
    };
    for (const Case& c : cases) {
        DeviceInHand hand;
        std::string hands;
        for (const DeviceTouches& t : c.samples) {
            noteDeviceTouches(hand, t);
            hands += hand.pad ? 'P' : 'K';
        }
        EXPECT_EQ(hands, c.hands) << c.what;
    }
}

// The mouse takes the hand back when it moves a few pixels from where it lay
// when the pad took it, however slowly; a pixel's jitter is no touch.
TEST(DeviceInHand, TheMouseTakesTheHandBackAfterAFewPixels) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> moves;  // after the pad took the hand at (100, 100)
        bool keyboard;
    };
    const std::vector<Case> cases = {
        {"resting", {{100, 100}, {100, 100}}, false},
        {"a pixel's jitter back and forth", {{101, 100}, {100, 101}, {101, 101}, {100, 100}}, false},
        {"three pixels", {{103, 100}}, false},
        {"a few pixels at once", {{100, 100 + MOUSE_TOUCH_PIXELS}}, true},
        {"a few pixels one at a time", {{101, 100}, {102, 100}, {103, 100}, {104, 100}}, true},
        {"a diagonal of a few pixels", {{103, 103}}, true},
    };
    for (const Case& c : cases) {
        DeviceInHand hand;
        // Where the mouse lay before the pad was touched does not count.
        noteDeviceTouches(hand, mouseAt(10, 10));
        noteDeviceTouches(hand, padTouch(A_DOWN, 100, 100));
        ASSERT_TRUE(hand.pad) << c.what;
        for (const auto& [x, y] : c.moves) noteDeviceTouches(hand, padTouch(A_DOWN, x, y));
        EXPECT_EQ(!hand.pad, c.keyboard) << c.what;
    }
}

// The mouse moving while the keyboard is in hand changes nothing, and it is
// measured afresh from where it lies when the pad takes the hand again.
TEST(DeviceInHand, TheMouseIsMeasuredFromWhereThePadTookTheHand) {
    DeviceInHand hand;
    noteDeviceTouches(hand, mouseAt(0, 0));
    noteDeviceTouches(hand, mouseAt(300, 200));
    EXPECT_FALSE(hand.pad);
    EXPECT_TRUE(noteDeviceTouches(hand, padTouch(A_DOWN, 300, 200)));
    EXPECT_FALSE(noteDeviceTouches(hand, padTouch(A_DOWN, 302, 201)));
    EXPECT_TRUE(hand.pad);
    EXPECT_TRUE(noteDeviceTouches(hand, padTouch(A_DOWN, 296, 200)));
    EXPECT_FALSE(hand.pad);
}
