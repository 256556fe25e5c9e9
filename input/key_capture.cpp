#include "input/key_capture.h"

#include "input/input.h"

// Every pad control a row may take; B and Back cancel instead, as Escape does.
static const int PAD_SLOTS[] = {
    INPUT_SLOT_PAD_UP,          INPUT_SLOT_PAD_DOWN,           INPUT_SLOT_PAD_LEFT,
    INPUT_SLOT_PAD_RIGHT,       INPUT_SLOT_DPAD_UP,            INPUT_SLOT_DPAD_DOWN,
    INPUT_SLOT_DPAD_LEFT,       INPUT_SLOT_DPAD_RIGHT,         INPUT_SLOT_PAD_A,
    INPUT_SLOT_PAD_X,           INPUT_SLOT_PAD_Y,              INPUT_SLOT_PAD_LEFT_SHOULDER,
    INPUT_SLOT_PAD_RIGHT_SHOULDER, INPUT_SLOT_PAD_LEFT_TRIGGER, INPUT_SLOT_PAD_RIGHT_TRIGGER,
    INPUT_SLOT_PAD_START,       INPUT_SLOT_PAD_LEFT_STICK,     INPUT_SLOT_PAD_RIGHT_STICK,
};

static bool isModifierKey(int key) { return key >= ALLEGRO_KEY_MODIFIERS && key < ALLEGRO_KEY_MAX; }

static bool anythingDown() {
    for (int slot = 1; slot < ALLEGRO_KEY_MAX; ++slot)
        if (inputDown[slot]) return true;
    for (int slot = INPUT_SLOT_MOUSE1; slot <= INPUT_SLOT_MOUSE3; ++slot)
        if (inputDown[slot]) return true;
    for (int slot : PAD_SLOTS)
        if (inputDown[slot]) return true;
    return false;
}

KeyCapture startKeyCapture() {
    // A modifier's release is read from the samples: every modifier is sampled from now on.
    for (int key = ALLEGRO_KEY_MODIFIERS; key < ALLEGRO_KEY_MAX; ++key) watchInputSlot(key);
    return KeyCapture();
}

CaptureStep stepKeyCapture(KeyCapture& capture, const TickCommand& cmd, Binding* taken) {
    if (!inputFocused) {
        capture.quietNeeded = FOCUS_QUIET_SAMPLES;
        capture.quiet = 0;
        capture.modifier = 0;
        return CAPTURE_WAITING;
    }
    bool escape = cmd.menuBack;
    for (int i = 0; i < cmd.keys.keysDownCount; ++i)
        escape = escape || cmd.keys.keysDown[i] == ALLEGRO_KEY_ESCAPE;
    if (escape) return CAPTURE_CANCELLED;
    if (capture.quiet < capture.quietNeeded) {
        capture.quiet = anythingDown() ? 0 : capture.quiet + 1;
        return CAPTURE_WAITING;
    }
    *taken = Binding();
    for (int i = 0; i < cmd.keys.keysDownCount; ++i) {
        const int key = cmd.keys.keysDown[i];
        if (isModifierKey(key)) {
            if (!capture.modifier) capture.modifier = key;
            continue;
        }
        taken->slot = key;
        // Still held it makes a chord; let go already, the key is taken alone.
        if (capture.modifier && inputDown[capture.modifier]) taken->modifier = capture.modifier;
        return CAPTURE_TAKEN;
    }
    for (int slot : PAD_SLOTS)
        if (inputPressed[slot]) {
            taken->slot = slot;
            taken->pad = true;
            return CAPTURE_TAKEN;
        }
    if (cmd.mousePressed) {
        taken->slot = cmd.mousePressed;  // a button with a modifier held is the button alone
        return CAPTURE_TAKEN;
    }
    if (capture.modifier && !inputDown[capture.modifier]) {
        taken->slot = capture.modifier;
        return CAPTURE_TAKEN;
    }
    return CAPTURE_WAITING;
}
