// The bindings table: which keys, mouse buttons and pad controls ask for which
// action. [Controls] in Settings.ini rebinds the keyboard and the mouse.
#pragma once

#include <allegro5/allegro.h>

#include <string>
#include <vector>

// In the order of [Controls]; a conflict is settled in favour of the earlier one.
enum Action {
    ACTION_THROTTLE,
    ACTION_REVERSE,
    ACTION_STEER_LEFT,
    ACTION_STEER_RIGHT,
    ACTION_BOOST,
    ACTION_FIRE_GUN,
    ACTION_FIRE_WEAPON,
    ACTION_PREVIOUS_WEAPON,
    ACTION_NEXT_WEAPON,
    ACTION_WEAPON_1,  // to ACTION_WEAPON_1 + 5
    ACTION_WEAPON_6 = ACTION_WEAPON_1 + 5,
    ACTION_PAUSE,
    ACTION_MUTE,
    ACTION_FULL_SCREEN,
    ACTION_PLAY_AGAIN,
    ACTION_SAVE_PICTURE,
    ACTION_QUIT,
    // Replays: V after Game Over watches the round; while watching, Right skips
    // ahead and Space runs fast. They may share keys with driving and firing.
    ACTION_WATCH_REPLAY,
    ACTION_REPLAY_SKIP,
    ACTION_REPLAY_FAST,
    ACTION_COUNT
};

// The key of each action in [Controls]: "Throttle", "Reverse", ... "Quit", "WatchReplay"...
extern const char* const ACTION_NAMES[ACTION_COUNT];
// What the player reads for each action: words, to be looked up with tr().
extern const char* const ACTION_WORDS[ACTION_COUNT];

// Held actions act in every tick their input is down; the others once, when it goes down.
bool actionIsHeld(int action);

// Two mouse wheel directions, as slots of their own; they count as pressed in
// each tick the wheel turns that way.
const int INPUT_SLOT_WHEEL_UP = 270;
const int INPUT_SLOT_WHEEL_DOWN = 271;

// One input asking for an action: a slot of input/input.h (a key, a mouse button,
// a pad control) or a wheel direction, alone or while a modifier key is held
// (ALT+ENTER). `pad` bindings are the pad's own and not rebound by [Controls].
struct Binding {
    int action = 0;
    int slot = 0;
    int modifier = 0;  // a key slot, or 0
    bool pad = false;
};

struct Bindings {
    std::vector<Binding> list;  // in action order, each action's bindings as written
};

// Today's controls: W S A D, Left Shift, the mouse, wheel, Left Ctrl and Alt,
// 1 to 6, P, M, F11 or Alt+Enter, Enter or R, F12, Escape; and the pad's.
Bindings defaultBindings();

// The defaults with [Controls] applied (a null config keeps them all). An
// action's name is read in any case; a name that is no action is ignored with a
// warning. A value is one or more names separated by commas, in any case: a key
// as Allegro names it (W, SPACE, UP, LSHIFT, F11, ENTER, PAD 0, KEY94), a chord
// MODIFIER+KEY (ALT+ENTER), MouseLeft, MouseRight, MouseMiddle, WheelUp or
// WheelDown; or NO_KEY_NAME alone: the action has no key. A value naming
// something else, or empty, keeps the action's defaults, with a warning. One
// input held by two actions keeps it for the earlier one, with a warning, except
// where the defaults share it (Pause and PlayAgain: the pad's Start), and except
// a replay action's key, which driving and firing may use too. Pause or Quit
// left without a key is warned about too (keylessNotice).
//
// The warnings are logged, or collected in `warnings` when it is given.
Bindings readBindings(const ALLEGRO_CONFIG* cfg, std::vector<std::string>* warnings = nullptr);

// The [Controls] value of an action with no key of the keyboard or the mouse.
const char* const NO_KEY_NAME = "None";
// The [Controls] value that reads back as the action's keys: "SPACE, MouseRight",
// NO_KEY_NAME when it has none.
std::string controlsValue(const Bindings& bindings, int action);

// Pause and Quit must keep a key of the keyboard or the mouse.
bool actionNeedsKey(int action);
// "Pause has no key: ..." when Pause or Quit has none; "" otherwise.
std::string keylessNotice(const Bindings& bindings);

// Actions the defaults give one input together (first earlier in the table than
// second); any other pair may not share one.
bool actionsMayShare(int first, int second);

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
// The first keyboard or mouse binding of an action as on-screen texts name it;
// "nothing" when it has none.
std::string actionLabel(const Bindings& bindings, int action);
// The keyboard and mouse bindings of an action.
std::vector<Binding> bindingsOf(const Bindings& bindings, int action, bool pad = false);
// True when the action's keyboard and mouse bindings are the defaults.
bool actionHasDefaultKeys(const Bindings& bindings, int action);
// True when an action has the same inputs, in the same order, in both, the pad's too.
bool sameKeys(const Bindings& a, const Bindings& b, int action);

// The bindings in use, read at start-up; what the texts on screen name.
extern Bindings activeBindings;
