#include "input/input.h"


#include <allegro5/allegro.h>

#include <cstring>

bool inputWatched[INPUT_SLOT_COUNT];
bool inputDown[INPUT_SLOT_COUNT];
bool inputPressed[INPUT_SLOT_COUNT];
bool inputReleased[INPUT_SLOT_COUNT];
bool inputDoubleTap[INPUT_SLOT_COUNT];
int32_t inputHeldTicks[INPUT_SLOT_COUNT];
int32_t inputTapTimer[INPUT_SLOT_COUNT];
int32_t inputWasDown[INPUT_SLOT_COUNT];

float mouseX, mouseY;
float mousePrevX, mousePrevY;
float mouseDeltaX, mouseDeltaY;
float mouseWheel, mousePrevWheel;

bool inputFocused = false;
static bool focusLost = false;
static bool hadFocus = false;
static int unfocusedSamples = 0;

bool takeFocusLoss() {
    const bool lost = focusLost;
    focusLost = false;
    return lost;
}


void watchInputSlot(int slot) {
    if (slot > 0 && slot < INPUT_SLOT_COUNT) inputWatched[slot] = true;
}

void initInputWatch() {
    for (int i = 0; i < INPUT_SLOT_COUNT; ++i) inputWatched[i] = false;
    for (int k = 1; k <= 92; ++k) inputWatched[k] = true;  // A .. Print Screen
    inputWatched[ALLEGRO_KEY_LSHIFT] = true;
    inputWatched[ALLEGRO_KEY_LCTRL] = true;
    inputWatched[ALLEGRO_KEY_RCTRL] = true;
    inputWatched[ALLEGRO_KEY_ALT] = true;
    inputWatched[INPUT_SLOT_MOUSE1] = true;
    inputWatched[INPUT_SLOT_MOUSE2] = true;
    inputWatched[INPUT_SLOT_MOUSE3] = true;
    for (int slot = INPUT_SLOT_PAD_UP; slot <= INPUT_SLOT_PAD_START; ++slot) inputWatched[slot] = true;
    inputWatched[INPUT_SLOT_PAD_B] = true;
    inputWatched[INPUT_SLOT_PAD_BACK] = true;
}

void resetInput() {
    std::memset(inputDown, 0, sizeof inputDown);
    std::memset(inputPressed, 0, sizeof inputPressed);
    std::memset(inputReleased, 0, sizeof inputReleased);
    std::memset(inputDoubleTap, 0, sizeof inputDoubleTap);
    std::memset(inputHeldTicks, 0, sizeof inputHeldTicks);
    std::memset(inputTapTimer, 0, sizeof inputTapTimer);
    std::memset(inputWasDown, 0, sizeof inputWasDown);
    mouseX = mouseY = mousePrevX = mousePrevY = 0;
    mouseDeltaX = mouseDeltaY = 0;
    mouseWheel = mousePrevWheel = 0;
    inputFocused = false;
    focusLost = false;
    hadFocus = false;
    unfocusedSamples = 0;
}

void applyInputSample(const bool slotDown[INPUT_SLOT_COUNT], bool focused, float mx, float my,
                      float mz) {
    mousePrevX = mouseX;
    mousePrevY = mouseY;
    mousePrevWheel = mouseWheel;
    mouseX = mx;
    mouseY = my;
    mouseWheel = mz;
    mouseDeltaX = mouseX - mousePrevX;
    mouseDeltaY = mouseY - mousePrevY;

    // X moves the focus away and back within a few milliseconds when a program
    // sets it on a window that had it through the pointer: the focus counts as
    // lost once two samples in a row miss it.
    inputFocused = focused;
    if (focused) {
        hadFocus = true;
        unfocusedSamples = 0;
    } else if (hadFocus && ++unfocusedSamples == FOCUS_LOSS_SAMPLES) {
        focusLost = true;
    }

    if (!focused) {
        // Not the mouse's third button: it keeps its state.
        for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
            if (!inputWatched[slot] || slot == INPUT_SLOT_MOUSE3) continue;
            inputPressed[slot] = false;
            inputReleased[slot] = false;
            inputDoubleTap[slot] = false;
            inputHeldTicks[slot] = 0;
            inputTapTimer[slot] = 0;
            inputWasDown[slot] = 0;
        }
        return;
    }

    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
        if (!inputWatched[slot]) continue;
        const bool d = slotDown[slot];
        inputDown[slot] = d;
        if (inputTapTimer[slot] > 0) inputTapTimer[slot] -= 1;
        if (d)
            inputHeldTicks[slot] += 1;
        else
            inputHeldTicks[slot] = 0;
        if (inputHeldTicks[slot] > INPUT_HELD_MAX) inputHeldTicks[slot] = INPUT_HELD_MAX;
        inputDoubleTap[slot] = d && inputTapTimer[slot] > 0;
        if (inputDoubleTap[slot]) inputTapTimer[slot] = 0;
        inputReleased[slot] = !d && inputWasDown[slot];
        if (inputReleased[slot]) inputTapTimer[slot] = INPUT_DOUBLE_TAP_TICKS;
        inputPressed[slot] = d && !inputWasDown[slot];
        inputWasDown[slot] = d ? 1 : 0;
    }
}
