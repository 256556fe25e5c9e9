// What the keyboard's events tell beyond the sampled tables: the characters a
// player types (with the layout and key repeat applied) and the keys pressed,
// gathered between two ticks by the loop, taken once a tick into the command.
#pragma once

const int TYPED_MAX = 8;

struct KeyEvents {
    int typed[TYPED_MAX] = {};  // printable code points, in order
    int typedCount = 0;
    int backspaces = 0;         // repeats included
    int keysDown[TYPED_MAX] = {};  // key codes, in order
    int keysDownCount = 0;
};

// From ALLEGRO_EVENT_KEY_CHAR: a control character other than Backspace is dropped.
void noteKeyChar(int keycode, int unichar);
// From ALLEGRO_EVENT_KEY_DOWN.
void noteKeyDown(int keycode);
// This tick's events; the next tick starts empty.
KeyEvents takeKeyEvents();
