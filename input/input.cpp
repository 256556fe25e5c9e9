#include "input/input.h"

#include <allegro5/allegro.h>

#include <cstring>

bool inputWatched[INPUT_SLOT_COUNT];
bool inputDown[INPUT_SLOT_COUNT];
bool inputPressed[INPUT_SLOT_COUNT];
bool inputReleased[INPUT_SLOT_COUNT];
int32_t inputHeldTicks[INPUT_SLOT_COUNT];
int32_t inputWasDown[INPUT_SLOT_COUNT];

float mouseX, mouseY;
float mousePrevX, mousePrevY;
float mouseWheel, mousePrevWheel;

bool inputFocused = false;
static bool focusLost = false;
static bool hadFocus = false;
static int unfocusedSamples = 0;
// Down across a focus change: counts as up until let go or pressed anew.
static bool heldOver[INPUT_SLOT_COUNT];
static bool pressEvent[INPUT_SLOT_COUNT];
// Samples in a row with every mouse button up since the focus came back.
static int mouseQuiet = FOCUS_QUIET_SAMPLES;
static int awaySamples = 0;  // samples in a row without the focus

bool takeFocusLoss() {
    const bool lost = focusLost;
    focusLost = false;
    return lost;
}


void noteKeyPressEvent(int slot) {
    if (slot > 0 && slot < INPUT_SLOT_COUNT) pressEvent[slot] = true;
}

bool mouseSettled() { return mouseQuiet >= FOCUS_QUIET_SAMPLES; }

void watchInputSlot(int slot) {
    // Slot 0 and slots outside the table are ignored, so an unset key code may be passed.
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
    for (int slot = INPUT_SLOT_PAD_B; slot <= INPUT_SLOT_DPAD_RIGHT; ++slot) inputWatched[slot] = true;
}

void resetInput() {
    std::memset(inputDown, 0, sizeof inputDown);
    std::memset(inputPressed, 0, sizeof inputPressed);
    std::memset(inputReleased, 0, sizeof inputReleased);
    std::memset(inputHeldTicks, 0, sizeof inputHeldTicks);
    std::memset(inputWasDown, 0, sizeof inputWasDown);
    mouseX = mouseY = mousePrevX = mousePrevY = 0;
    mouseWheel = mousePrevWheel = 0;
    inputFocused = false;
    focusLost = false;
    hadFocus = false;
    unfocusedSamples = 0;
    std::memset(heldOver, 0, sizeof heldOver);
    std::memset(pressEvent, 0, sizeof pressEvent);
    mouseQuiet = FOCUS_QUIET_SAMPLES;
    awaySamples = 0;
}

void applyInputSample(const bool slotDown[INPUT_SLOT_COUNT], bool focused, float mx, float my,
                      float mz) {
    mousePrevX = mouseX;
    mousePrevY = mouseY;
    mousePrevWheel = mouseWheel;
    mouseX = mx;
    mouseY = my;
    mouseWheel = mz;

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
        // X keeps its key table while another window has the keyboard: a key let go
        // there (Alt after Alt+Tab) still reads down on the way back. Away for more
        // than a blink, everything counts as up until it is seen up or pressed anew.
        const bool away = ++awaySamples >= FOCUS_LOSS_SAMPLES;
        for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
            if (!inputWatched[slot]) continue;
            pressEvent[slot] = false;
            inputPressed[slot] = false;
            inputReleased[slot] = false;  // no Alt let go alone
            inputHeldTicks[slot] = 0;
            inputWasDown[slot] = 0;
            if (!away) continue;
            heldOver[slot] = true;
            inputDown[slot] = false;
        }
        if (away) mouseQuiet = 0;
        return;
    }
    awaySamples = 0;

    bool mouseDown = false;
    for (int slot = INPUT_SLOT_MOUSE1; slot <= INPUT_SLOT_MOUSE3; ++slot) mouseDown = mouseDown || slotDown[slot];
    if (mouseQuiet < FOCUS_QUIET_SAMPLES) mouseQuiet = mouseDown ? 0 : mouseQuiet + 1;

    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
        if (!inputWatched[slot]) continue;
        if (heldOver[slot] && (!slotDown[slot] || pressEvent[slot])) heldOver[slot] = false;
        // Pressed since the last sample, however briefly, or let go and pressed again.
        const bool pressedAnew = pressEvent[slot];
        pressEvent[slot] = false;
        const bool d = slotDown[slot] && !heldOver[slot];
        inputDown[slot] = d;
        if (d)
            inputHeldTicks[slot] += 1;
        else
            inputHeldTicks[slot] = 0;
        if (inputHeldTicks[slot] > INPUT_HELD_MAX) inputHeldTicks[slot] = INPUT_HELD_MAX;
        inputReleased[slot] = !d && (inputWasDown[slot] || pressedAnew);
        inputPressed[slot] = (d && !inputWasDown[slot]) || pressedAnew;
        inputWasDown[slot] = d ? 1 : 0;
    }
}
