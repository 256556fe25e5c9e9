/*
 * Holds typed text and key presses in two separate first-in, first-out queues until a tick
 * collects them. Each press is also passed on to the sampled input, so a tap shorter than one
 * sample still counts there.
 */
#include "input/key_events.h"

#include "input/input.h"

#include <allegro5/allegro.h>

#include <deque>

// Far more than a tick could bring: only a game stalled for long fills it.
static const size_t PENDING_MAX = 4096;

static std::deque<TextEvent> pendingText;
static std::deque<int> pendingKeysDown;

void noteKeyChar(int keycode, int unichar, unsigned modifiers, bool repeat) {
    TextEvent e;
    e.keycode = keycode;
    e.repeat = repeat;
    // Backspace and Enter are tested ahead of the control-character filter, which would drop them:
    // their characters, 8 and 13, lie below 32.
    if (keycode == ALLEGRO_KEY_BACKSPACE) {
        e.kind = TEXT_BACKSPACE;
    } else if (keycode == ALLEGRO_KEY_ENTER || keycode == ALLEGRO_KEY_PAD_ENTER) {
        if (modifiers & ALLEGRO_KEYMOD_ALT) return;
        e.kind = TEXT_ENTER;
    } else if (unichar < 32 || unichar == 127) {
        return;
    } else {
        e.codePoint = unichar;
    }
    if (pendingText.size() < PENDING_MAX) pendingText.push_back(e);
}

void noteKeyDown(int keycode) {
    noteKeyPressEvent(keycode);
    if (pendingKeysDown.size() < PENDING_MAX) pendingKeysDown.push_back(keycode);
}

KeyEvents takeKeyEvents() {
    KeyEvents taken;
    // With 40 events pending, 32 leave now and 8 stay queued for the next call.
    while (!pendingText.empty() && taken.textCount < KEY_EVENTS_MAX) {
        taken.text[taken.textCount++] = pendingText.front();
        pendingText.pop_front();
    }
    while (!pendingKeysDown.empty() && taken.keysDownCount < KEY_EVENTS_MAX) {
        taken.keysDown[taken.keysDownCount++] = pendingKeysDown.front();
        pendingKeysDown.pop_front();
    }
    return taken;
}

void resetKeyEvents() {
    pendingText.clear();
    pendingKeysDown.clear();
}
