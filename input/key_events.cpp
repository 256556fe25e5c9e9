#include "input/key_events.h"

#include "input/input.h"

#include <allegro5/allegro.h>

static KeyEvents pending;

void noteKeyChar(int keycode, int unichar) {
    if (keycode == ALLEGRO_KEY_BACKSPACE) {
        ++pending.backspaces;
        return;
    }
    if (unichar < 32 || unichar == 127) return;
    if (pending.typedCount < TYPED_MAX) pending.typed[pending.typedCount++] = unichar;
}

void noteKeyDown(int keycode) {
    noteKeyPressEvent(keycode);
    if (pending.keysDownCount < TYPED_MAX) pending.keysDown[pending.keysDownCount++] = keycode;
}

KeyEvents takeKeyEvents() {
    const KeyEvents taken = pending;
    pending = KeyEvents();
    return taken;
}
