// Per-tick snapshot of the tracked keys and mouse buttons.
#pragma once

#include <cstdint>

const int INPUT_SLOT_COUNT = 512;
const int INPUT_SLOT_MOUSE1 = 256;
const int INPUT_SLOT_MOUSE2 = 257;
const int INPUT_SLOT_MOUSE3 = 258;
// The pad's controls have slots of their own (input/gamepad.h fills them).
const int INPUT_SLOT_PAD_UP = 260;  // left stick pushed up
const int INPUT_SLOT_PAD_DOWN = 261;
const int INPUT_SLOT_PAD_LEFT = 262;
const int INPUT_SLOT_PAD_RIGHT = 263;
const int INPUT_SLOT_PAD_A = 264;
const int INPUT_SLOT_PAD_LEFT_SHOULDER = 265;
const int INPUT_SLOT_PAD_RIGHT_SHOULDER = 266;
const int INPUT_SLOT_PAD_LEFT_TRIGGER = 267;
const int INPUT_SLOT_PAD_RIGHT_TRIGGER = 268;
const int INPUT_SLOT_PAD_START = 269;
// Two mouse wheel directions, as slots of their own; they count as pressed in
// each tick the wheel turns that way (input/command.cpp).
const int INPUT_SLOT_WHEEL_UP = 270;
const int INPUT_SLOT_WHEEL_DOWN = 271;
const int INPUT_SLOT_PAD_B = 272;
const int INPUT_SLOT_PAD_BACK = 273;
const int INPUT_SLOT_PAD_X = 274;
const int INPUT_SLOT_PAD_Y = 275;
const int INPUT_SLOT_PAD_LEFT_STICK = 276;  // the sticks pressed in
const int INPUT_SLOT_PAD_RIGHT_STICK = 277;
const int INPUT_SLOT_DPAD_UP = 278;
const int INPUT_SLOT_DPAD_DOWN = 279;
const int INPUT_SLOT_DPAD_LEFT = 280;
const int INPUT_SLOT_DPAD_RIGHT = 281;
const int INPUT_HELD_MAX = 2000;

extern bool inputWatched[INPUT_SLOT_COUNT];
extern bool inputDown[INPUT_SLOT_COUNT];
extern bool inputPressed[INPUT_SLOT_COUNT];
// A modifier key bound alone acts when it is let go (input/command.cpp).
extern bool inputReleased[INPUT_SLOT_COUNT];
extern int32_t inputWasDown[INPUT_SLOT_COUNT];  // 1: down in the last sample
// How long each slot has been held, for the menus' repeat (input/command.cpp).
extern int32_t inputHeldTicks[INPUT_SLOT_COUNT];

extern float mouseX, mouseY;
extern float mousePrevX, mousePrevY;
extern float mouseWheel, mousePrevWheel;

void initInputWatch();
// Watches one more slot (a key bound in [Controls] that the game does not watch itself).
void watchInputSlot(int slot);

// The state machine behind readInput (input/devices.h), fed with raw device states:
// slotDown[slot] for every slot, whether the window has keyboard focus,
// and the mouse axes. Tests drive it directly.
void applyInputSample(const bool slotDown[INPUT_SLOT_COUNT], bool focused, float mx, float my,
                      float mz);

// True once per loss of the keyboard focus: the window had the focus and this
// many samples in a row found it without. A window that never had it lost nothing.
const int FOCUS_LOSS_SAMPLES = 2;
// Samples with every mouse button up that a click waits for after the focus comes
// back: the click that gave it back may be seen a sample after the focus.
const int FOCUS_QUIET_SAMPLES = 6;
bool takeFocusLoss();
extern bool inputFocused;  // in the last sample

// A key-down event from the library: the key was pressed anew, even where the
// table never saw it let go, or was let go again before the sample. Taken by the
// next sample as one press.
void noteKeyPressEvent(int slot);

// False from the focus coming back until the mouse has had every button up for
// FOCUS_QUIET_SAMPLES samples: the click that gave the focus back is no click.
bool mouseSettled();

// Clears every table (tests start from a clean slate with it).
void resetInput();
