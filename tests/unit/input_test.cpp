// The input state machine, fed through its sampling seam.
#include "input/input.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <vector>

namespace {

// Drives the input tables one tick at a time: a test sets or clears entries in down, calls tick,
// and reads the global tables that applyInputSample updated. The array keeps its values between
// ticks, so a key stays held until the test lets it go. The tables are shared by the whole
// program, and a new driver resets them and sets up the watched slots, so one driver must be done
// before the next is made.
struct InputDriver {
    bool down[INPUT_SLOT_COUNT] = {};
    InputDriver() {
        resetInput();
        initInputWatch();
    }
    void tick(bool focused = true, float mx = 0, float my = 0, float mz = 0) {
        applyInputSample(down, focused, mx, my, mz);
    }
};

}  // namespace

TEST(Input, PressedOnlyInTheFirstTickAndReleasedWhenFirstSeenUp) {
    InputDriver in;
    const int W = ALLEGRO_KEY_W;
    in.down[W] = true;
    std::vector<int> pressed, held;
    for (int i = 0; i < 3; ++i) {
        in.tick();
        pressed.push_back(inputPressed[W]);
        held.push_back(inputHeldTicks[W]);
        EXPECT_TRUE(inputDown[W]);
        EXPECT_FALSE(inputReleased[W]);
    }
    EXPECT_EQ(pressed, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(held, (std::vector<int>{1, 2, 3}));
    in.down[W] = false;
    in.tick();
    // The release lasts one tick, as the press does; the held count is back at 0 in that same
    // tick.
    EXPECT_TRUE(inputReleased[W]);
    EXPECT_FALSE(inputDown[W]);
    EXPECT_EQ(inputHeldTicks[W], 0);
    in.tick();
    EXPECT_FALSE(inputReleased[W]);
}

TEST(Input, HeldTicksCapAt2000) {
    InputDriver in;
    in.down[INPUT_SLOT_MOUSE1] = true;
    for (int i = 0; i < 2500; ++i) in.tick();
    EXPECT_EQ(inputHeldTicks[INPUT_SLOT_MOUSE1], 2000);
    EXPECT_TRUE(inputDown[INPUT_SLOT_MOUSE1]);
}

// X keeps its key table through a focus change (Alt+Tab leaves Alt down, a W held
// while clicking away stays down): from a sample without the focus every key and
// button counts as up until it is let go, or pressed again as a key event tells.
TEST(Input, AFocusChangeLetsGoOfEverythingUntilItIsPressedAgain) {
    const int W = ALLEGRO_KEY_W;
    const struct {
        const char* what;
        int slot;
        bool freshPress;  // a key-down event comes with the return
    } cases[] = {
        {"a key", W, false},
        {"Alt, its release taken by the window manager", ALLEGRO_KEY_ALT, false},
        {"the left button", INPUT_SLOT_MOUSE1, false},
        {"the middle button", INPUT_SLOT_MOUSE3, false},
        {"the pad's A", INPUT_SLOT_PAD_A, false},
        {"a key pressed anew while the old press was never let go", W, true},
    };
    for (const auto& c : cases) {
        InputDriver in;
        in.down[c.slot] = true;
        in.tick();
        ASSERT_TRUE(inputPressed[c.slot]) << c.what;
        in.tick(false, 50, 60, 0);
        in.tick(false, 50, 60, 0);
        EXPECT_FALSE(inputDown[c.slot]) << c.what;
        EXPECT_FALSE(inputPressed[c.slot]) << c.what;
        EXPECT_FALSE(inputReleased[c.slot]) << c.what;  // Alt let go alone would choose a weapon
        EXPECT_EQ(mouseX, 50) << c.what;                // the mouse is still followed
        if (c.freshPress) noteKeyPressEvent(c.slot);
        // Back with the focus, the table still says down.
        std::vector<int> down, pressed;
        for (int i = 0; i < 3; ++i) {
            in.tick();
            down.push_back(inputDown[c.slot]);
            pressed.push_back(inputPressed[c.slot]);
        }
        if (c.freshPress) {
            EXPECT_EQ(down, (std::vector<int>{1, 1, 1})) << c.what;
            EXPECT_EQ(pressed, (std::vector<int>{1, 0, 0})) << c.what;
            continue;
        }
        EXPECT_EQ(down, (std::vector<int>{0, 0, 0})) << c.what;
        EXPECT_EQ(pressed, (std::vector<int>{0, 0, 0})) << c.what;
        // Let go and pressed again, it acts.
        in.down[c.slot] = false;
        in.tick();
        EXPECT_FALSE(inputReleased[c.slot]) << c.what;
        in.down[c.slot] = true;
        in.tick();
        EXPECT_TRUE(inputPressed[c.slot]) << c.what;
        EXPECT_TRUE(inputDown[c.slot]) << c.what;
    }
}

// A key pressed while the window is back, or never let go of before it went, acts
// at once; only what was down across the change waits.
TEST(Input, KeysUpAcrossTheFocusChangeActAsSoonAsPressed) {
    InputDriver in;
    in.tick();
    in.tick(false);
    in.tick(false);
    in.down[ALLEGRO_KEY_ENTER] = true;
    noteKeyPressEvent(ALLEGRO_KEY_ENTER);
    in.tick();
    EXPECT_TRUE(inputPressed[ALLEGRO_KEY_ENTER]);
    // A key event while the window is away is no press on its return.
    InputDriver away;
    away.down[ALLEGRO_KEY_W] = true;
    away.tick(false);
    noteKeyPressEvent(ALLEGRO_KEY_W);
    away.tick(false);
    away.tick();
    EXPECT_FALSE(inputDown[ALLEGRO_KEY_W]);
}

// X moves the focus away and back within a sample when a program sets it: a key
// held through that blink is still held.
TEST(Input, AKeyHeldThroughABlinkOfTheFocusStaysDown) {
    InputDriver in;
    in.down[ALLEGRO_KEY_W] = true;
    in.tick();
    in.tick(false);
    in.tick();
    EXPECT_TRUE(inputDown[ALLEGRO_KEY_W]);
    in.tick();
    EXPECT_TRUE(inputDown[ALLEGRO_KEY_W]);
}

TEST(Input, UntrackedSlotsNeverChange) {
    InputDriver in;
    const int untracked[] = {0, ALLEGRO_KEY_RSHIFT, 93, 214, 220, 255, 259, 511};
    for (int s : untracked) in.down[s] = true;
    for (int i = 0; i < 3; ++i) in.tick();
    for (int s : untracked) {
        EXPECT_FALSE(inputDown[s]) << s;
        EXPECT_FALSE(inputPressed[s]) << s;
        EXPECT_EQ(inputHeldTicks[s], 0) << s;
    }
    int watched = 0;
    for (int s = 0; s < INPUT_SLOT_COUNT; ++s) watched += inputWatched[s];
    EXPECT_EQ(watched, 99 + 20);  // the keys and buttons, and the pad's twenty slots
}

TEST(Input, MouseAndWheelHistory) {
    InputDriver in;
    in.tick(true, 10, 20, 1);
    in.tick(true, 15, 12, 3);
    EXPECT_EQ(mousePrevX, 10);
    EXPECT_EQ(mousePrevWheel, 1);
    EXPECT_EQ(mouseWheel, 3);
}

// State is sampled, not taken from events. A tap that falls between two ticks gives two samples
// that are both up, which is what this test feeds in.
TEST(Input, KeyDownAndUpBetweenPollsLeavesNoTrace) {
    InputDriver in;
    in.tick();
    in.tick();
    for (int s = 0; s < INPUT_SLOT_COUNT; ++s) {
        ASSERT_FALSE(inputPressed[s]);
        ASSERT_FALSE(inputReleased[s]);
    }
}

// The sample sees a key as it stands; the key's events between two samples tell what
// it did meanwhile. Every key-down counts as one press, however short.
TEST(Input, EveryKeyDownBetweenTwoSamplesIsOnePress) {
    const int K = ALLEGRO_KEY_ENTER;
    const struct {
        const char* what;
        bool downBefore;  // in the sample before
        bool pressEvent;  // a key-down event between the two samples
        bool downNow;
        bool pressed, released;
    } cases[] = {
        {"pressed and held", false, true, true, true, false},
        {"pressed and let go between the samples", false, true, false, true, true},
        {"let go and pressed again between the samples", true, true, true, true, false},
        {"held on", true, false, true, false, false},
        {"let go", true, false, false, false, true},
    };
    for (const auto& c : cases) {
        InputDriver in;
        in.down[K] = c.downBefore;
        if (c.downBefore) noteKeyPressEvent(K);
        in.tick();
        in.down[K] = c.downNow;
        if (c.pressEvent) noteKeyPressEvent(K);
        in.tick();
        EXPECT_EQ(inputPressed[K], c.pressed) << c.what;
        EXPECT_EQ(inputReleased[K], c.released) << c.what;
        EXPECT_EQ(inputDown[K], c.downNow) << c.what;
        // Counted once: the next sample finds nothing new.
        in.tick();
        EXPECT_FALSE(inputPressed[K]) << c.what;
    }
}
