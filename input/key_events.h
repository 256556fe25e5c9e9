// What the keyboard's events tell beyond the sampled tables: what a player types
// (with the layout and key repeat applied) and the keys pressed, gathered between
// two samples, taken once a tick into the command. Nothing is dropped: what does
// not fit in one tick's lists waits for the next.
#pragma once

enum TextKind { TEXT_CHARACTER, TEXT_BACKSPACE, TEXT_ENTER };

struct TextEvent {
    TextKind kind = TEXT_CHARACTER;
    int codePoint = 0;    // a printable character's
    int keycode = 0;      // the key that typed it
    bool repeat = false;  // sent by key repeat while the key is held
};

const int KEY_EVENTS_MAX = 32;  // a tick's, of each list

struct KeyEvents {
    TextEvent text[KEY_EVENTS_MAX];  // in the order typed
    int textCount = 0;
    int keysDown[KEY_EVENTS_MAX] = {};  // key codes, in order
    int keysDownCount = 0;
};

// From ALLEGRO_EVENT_KEY_CHAR: other control characters, and Enter with Alt held
// (the display's switch), type nothing.
void noteKeyChar(int keycode, int unichar, unsigned modifiers = 0, bool repeat = false);
// From ALLEGRO_EVENT_KEY_DOWN.
void noteKeyDown(int keycode);
// The oldest events not taken yet, at most KEY_EVENTS_MAX of each kind.
KeyEvents takeKeyEvents();
// Forgets the events not taken (tests start from a clean slate with it).
void resetKeyEvents();
