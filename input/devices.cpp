/*
 * Samples the keyboard, mouse and pad into one slot table, then passes it with the focus and mouse
 * axes to applyInputSample.
 */
#include "input/devices.h"

#include "input/gamepad.h"
#include "input/input.h"
#include "render/screen.h"

#include <allegro5/allegro.h>

void readInput() {
    ALLEGRO_KEYBOARD_STATE keys;
    ALLEGRO_MOUSE_STATE mouse;
    al_get_keyboard_state(&keys);
    al_get_mouse_state(&mouse);

    static bool slotDown[INPUT_SLOT_COUNT];
    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
        if (!inputWatched[slot]) {
            slotDown[slot] = false;
        } else if (slot < 256) {
            slotDown[slot] = al_key_down(&keys, slot);
        } else if (slot <= INPUT_SLOT_MOUSE3) {
            // Slots 256 to 258 become mouse buttons 1 to 3, as Allegro counts them from 1.
            slotDown[slot] = al_mouse_button_down(&mouse, slot - 255);
        } else {
            // mergePadSlots only sets slots, so this clearing is what releases a pad control.
            slotDown[slot] = false;  // the pad's, merged below
        }
    }
    float mx = (float)al_get_mouse_state_axis(&mouse, 0);
    float my = (float)al_get_mouse_state_axis(&mouse, 1);
    // The pad's controls have slots of their own; its aim is the command's business.
    pollGamepad();
    mergePadSlots(padOutput, slotDown);
    applyInputSample(slotDown, keys.display == display, mx, my, (float)mouse.z);
}
