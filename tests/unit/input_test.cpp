// The input state machine, fed through its sampling seam.
#include "input/input.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <vector>

namespace {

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

TEST(Input, DoubleTapWithin21TicksNotAt22) {
    for (int k = 1; k <= 23; ++k) {
        InputDriver in;
        const int S = ALLEGRO_KEY_SPACE;
        in.down[S] = true;
        in.tick();
        in.down[S] = false;
        in.tick();  // release tick R
        for (int i = 1; i < k; ++i) in.tick();
        in.down[S] = true;
        in.tick();  // tick R + k
        EXPECT_TRUE(inputPressed[S]) << k;
        EXPECT_EQ(inputDoubleTap[S], k <= 21) << "k = " << k;
    }
}

TEST(Input, DoubleTapClosesTheWindow) {
    InputDriver in;
    const int S = ALLEGRO_KEY_SPACE;
    for (int round = 0; round < 2; ++round) {
        in.down[S] = true;
        in.tick();
        in.down[S] = false;
        in.tick();
    }
    // The second press was a double tap; its release opens a new window.
    EXPECT_EQ(inputTapTimer[S], 22);
}

TEST(Input, FocusLossClearsSlots0To257Only) {
    InputDriver in;
    const int A = ALLEGRO_KEY_A;
    in.down[A] = true;
    in.down[INPUT_SLOT_MOUSE2] = true;
    in.down[INPUT_SLOT_MOUSE3] = true;
    in.tick();
    ASSERT_TRUE(inputPressed[A]);
    ASSERT_TRUE(inputPressed[INPUT_SLOT_MOUSE3]);
    in.tick(false, 50, 60, 0);
    EXPECT_FALSE(inputPressed[A]);
    EXPECT_EQ(inputHeldTicks[A], 0);
    EXPECT_EQ(inputWasDown[A], 0);
    EXPECT_TRUE(inputDown[A]);  // kept from the last focused tick
    EXPECT_FALSE(inputPressed[INPUT_SLOT_MOUSE2]);
    EXPECT_TRUE(inputDown[INPUT_SLOT_MOUSE2]);
    // Slot 258 is outside the clear.
    EXPECT_TRUE(inputPressed[INPUT_SLOT_MOUSE3]);
    EXPECT_EQ(inputHeldTicks[INPUT_SLOT_MOUSE3], 1);
    // The mouse is still followed.
    EXPECT_EQ(mouseX, 50);
    EXPECT_EQ(mouseY, 60);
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
    EXPECT_EQ(watched, 99 + 12);  // the keys and buttons, and the pad's twelve slots
}

TEST(Input, MouseDeltasAndWheelHistory) {
    InputDriver in;
    in.tick(true, 10, 20, 1);
    in.tick(true, 15, 12, 3);
    EXPECT_EQ(mousePrevX, 10);
    EXPECT_EQ(mouseDeltaX, 5);
    EXPECT_EQ(mouseDeltaY, -8);
    EXPECT_EQ(mousePrevWheel, 1);
    EXPECT_EQ(mouseWheel, 3);
}

TEST(Input, KeyDownAndUpBetweenPollsLeavesNoTrace) {
    InputDriver in;
    in.tick();
    in.tick();
    for (int s = 0; s < INPUT_SLOT_COUNT; ++s) {
        ASSERT_FALSE(inputPressed[s]);
        ASSERT_FALSE(inputReleased[s]);
    }
}
