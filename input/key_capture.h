// Waiting for the key, mouse button or pad control a player binds to an action. Only what the
// player meant is taken: nothing while the window lacks the keyboard focus, and
// after a sample without it nothing until every key and button has been up for a
// few samples (the click that gives the focus back, which may be seen a sample
// after the focus, keys that come with Alt+Tab). A modifier key (Alt, Ctrl,
// Shift...) is taken when it is let go alone, so Alt+Tab binds nothing; a key
// pressed while one is held is taken with it (Alt+F).
#pragma once

#include "input/bindings.h"
#include "input/command.h"
#include "input/input.h"


struct KeyCapture {
    int quietNeeded = 1;  // samples in a row with nothing down before a key counts
    int quiet = 0;        // so far
    int modifier = 0;     // held since it went down, not taken yet
};

enum CaptureStep { CAPTURE_WAITING, CAPTURE_CANCELLED, CAPTURE_TAKEN };

// From the tick that opens the wait: what chose it (Enter, a click) is still down.
KeyCapture startKeyCapture();

// One tick: Escape or the pad's B or Back cancels; a key or button taken is put in *taken.
CaptureStep stepKeyCapture(KeyCapture& capture, const TickCommand& cmd, Binding* taken);
