// The bindings table: which keys, mouse buttons and pad controls ask for which
// action. [Controls] in Settings.ini rebinds them.
#pragma once

#include "input/actions.h"

#include <allegro5/allegro.h>

#include <string>
#include <vector>

// One input asking for an action: a slot of input/input.h (a key, a mouse button,
// a pad control) or a wheel direction, alone or while a modifier key is held
// (ALT+ENTER). `pad` bindings are the pad's: [Controls] rebinds them apart from the keys.
struct Binding {
    int action = 0;
    int slot = 0;
    int modifier = 0;  // a key slot, or 0
    bool pad = false;
};

struct Bindings {
    std::vector<Binding> list;  // in action order, each action's bindings as written
};

// The rows' default inputs: W S A D, Left Shift, the mouse, wheel, Left Ctrl and
// Alt, 1 to 6, P, M, F11 or Alt+Enter, Enter or R, F12, Escape; and the pad's.
// The keyboard's and the mouse's come first, each action's in its row's order.
Bindings defaultBindings(const ActionRow* table = ACTIONS);

// The defaults with [Controls] applied (a null config keeps them all). An
// action's name is read in any case; a name that is no action is ignored with a
// warning. A value is one or more names separated by commas, in any case: a key
// as Allegro names it (W, SPACE, UP, LSHIFT, F11, ENTER, PAD 0, KEY94), a chord
// MODIFIER+KEY (ALT+ENTER), MouseLeft, MouseRight, MouseMiddle, WheelUp or
// WheelDown; or NO_KEY_NAME alone: the action has no key. Pad controls are named
// beside them (PadA, PadStart, PadLeftTrigger, PadUp for the D-pad...) and replace
// the action's pad controls; PadNone alone among them leaves it without. A device
// the value says nothing of keeps its defaults. A value naming
// something else, or empty, keeps the action's defaults, with a warning. One
// input held by two actions keeps it for the earlier one, with a warning, except
// where their rows let them share it (actionsMayShare). Pause or Quit left
// without a key is warned about too (keylessNotice), and so is an action that
// needs a pad control left without one.
//
// The warnings are logged, or collected in `warnings` when it is given.
Bindings readBindings(const ALLEGRO_CONFIG* cfg, std::vector<std::string>* warnings = nullptr);

// The [Controls] value of an action with no key of the keyboard or the mouse.
const char* const NO_KEY_NAME = "None";
// The [Controls] value that reads back as the action's inputs: "SPACE, MouseRight",
// NO_KEY_NAME when it has no key; its pad controls after them ("PadY"), or PadNone
// for none, only where they are not the defaults.
std::string controlsValue(const Bindings& bindings, int action);

// "Pause has no key: ..." when Pause or Quit has none; "" otherwise.
std::string keylessNotice(const Bindings& bindings);

// Key codes and their names, as Allegro spells them on every platform; while the
// keyboard is installed the driver's own names are understood too. 0 when the
// name is no key.
int keyCodeOfName(const std::string& name);
std::string keyName(int keyCode);

// A key that types a character (letters, digits, punctuation, Space, the
// keypad's digits and signs, keys Allegro has no name for), alone or with Shift
// or AltGr. While a name is typed such a key is a letter, not its action.
bool typesText(const Binding& b);

// One binding as [Controls] writes it ("SPACE", "ALT+ENTER", "MouseLeft").
std::string bindingName(const Binding& b);
// One binding as on-screen texts name it ("Space", "Alt+Enter", "Left button").
std::string bindingLabel(const Binding& b);
// The first keyboard or mouse binding of an action (its first pad control with
// `pad`) as on-screen texts name it; "nothing" when it has none.
std::string actionLabel(const Bindings& bindings, int action, bool pad = false);
// The keyboard and mouse bindings of an action (its pad controls with `pad`).
std::vector<Binding> bindingsOf(const Bindings& bindings, int action, bool pad = false);
// True when the action's keyboard and mouse bindings are the defaults.
bool actionHasDefaultKeys(const Bindings& bindings, int action);
// True when an action has the same inputs, in the same order, in both, the pad's too.
bool sameKeys(const Bindings& a, const Bindings& b, int action);

// The bindings in use, read at start-up; what the texts on screen name.
extern Bindings activeBindings;
