#include "input/devices.h"

#include "input/device_in_hand.h"
#include "input/gamepad.h"
#include "input/input.h"
#include "input/key_events.h"
#include "render/screen.h"

#include <allegro5/allegro.h>

static ALLEGRO_EVENT_QUEUE* keyboardEvents = nullptr;
// The keys as their events left them. The library's own table runs ahead of the
// events still queued: a key pressed while the frame was drawn would read down
// before its character was seen, and one let go again not at all.
static bool keyHeld[ALLEGRO_KEY_MAX];

void openKeyboardEvents() {
    keyboardEvents = al_create_event_queue();
    if (keyboardEvents) al_register_event_source(keyboardEvents, al_get_keyboard_event_source());
}

// Every event up to now, in order, so that the sample, the keys pressed and the
// text typed tell the same story.
static void takeKeyboardEvents() {
    if (!keyboardEvents) return;
    ALLEGRO_EVENT event;
    while (al_get_next_event(keyboardEvents, &event)) {
        const int key = event.keyboard.keycode;
        if (key <= 0 || key >= ALLEGRO_KEY_MAX) continue;
        if (event.type == ALLEGRO_EVENT_KEY_DOWN) {
            keyHeld[key] = true;
            noteKeyDown(key);
        } else if (event.type == ALLEGRO_EVENT_KEY_UP) {
            keyHeld[key] = false;
        } else if (event.type == ALLEGRO_EVENT_KEY_CHAR) {
            noteKeyChar(key, event.keyboard.unichar, event.keyboard.modifiers, event.keyboard.repeat);
        }
    }
}

// What this sample saw, for the device in hand: the tables as just sampled.
static DeviceTouches deviceTouches() {
    DeviceTouches t;
    for (int slot = 1; slot <= INPUT_SLOT_MOUSE3; ++slot) t.keyOrButton = t.keyOrButton || inputPressed[slot];
    t.keyOrButton = t.keyOrButton || mouseWheel != mousePrevWheel;
    t.mouseX = mouseX;
    t.mouseY = mouseY;
    t.padControls = padControlsOf(padState);
    return t;
}

void readInput() {
    takeKeyboardEvents();
    ALLEGRO_KEYBOARD_STATE keys;
    ALLEGRO_MOUSE_STATE mouse;
    al_get_keyboard_state(&keys);  // for the display that has the keyboard
    al_get_mouse_state(&mouse);

    static bool slotDown[INPUT_SLOT_COUNT];
    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
        if (!inputWatched[slot]) {
            slotDown[slot] = false;
        } else if (slot < 256) {
            slotDown[slot] = slot < ALLEGRO_KEY_MAX && keyHeld[slot];
        } else if (slot <= INPUT_SLOT_MOUSE3) {
            slotDown[slot] = al_mouse_button_down(&mouse, slot - 255);
        } else {
            slotDown[slot] = false;  // the pad's, merged below
        }
    }
    float mx = (float)al_get_mouse_state_axis(&mouse, 0);
    float my = (float)al_get_mouse_state_axis(&mouse, 1);
    // The pad's controls have slots of their own; its aim is the command's business.
    pollGamepad();
    mergePadSlots(padOutput, slotDown);
    applyInputSample(slotDown, keys.display == display, mx, my, (float)mouse.z);
    noteDeviceSample(deviceTouches());
}
