// The actions a player asks for, one row of ACTIONS[] each with everything known
// of it: its [Controls] name, its words, its default inputs, whether it is held,
// whom it may share an input with, what the name entry does with it, which
// device must keep a way to it.
#pragma once

// An action's value is its row in ACTIONS[] and says nothing else: every rule
// reads the row. The rows are in the order of [Controls] and of the Controls
// screen; of two actions asking for one input, the earlier keeps it.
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
    ACTION_WEAPON_1,
    ACTION_WEAPON_2,
    ACTION_WEAPON_3,
    ACTION_WEAPON_4,
    ACTION_WEAPON_5,
    ACTION_WEAPON_6,
    ACTION_PAUSE,
    ACTION_MUTE,
    ACTION_FULL_SCREEN,
    ACTION_PLAY_AGAIN,
    ACTION_SAVE_PICTURE,
    ACTION_QUIT,
    ACTION_WATCH_REPLAY,
    ACTION_REPLAY_SKIP,
    ACTION_REPLAY_FAST,
    ACTION_COUNT
};

// Who an action may share one input with: the groups SHARING (input/actions.cpp)
// pairs. Any other two actions may not share one.
enum ShareGroup {
    SHARE_NONE,
    SHARE_TANK,    // driving, firing, the weapons: the replay keys act only without a tank
    SHARE_REPLAY,  // V after Game Over, and Right and Space while a replay is watched
    SHARE_START,   // Pause and PlayAgain: the pad's Start does either
};

// What the name entry after Game Over does with an action while a name is typed.
enum NameEntryRule {
    NAME_ENTRY_PASSES,       // lets it act: the World's, with the round over anyway
    NAME_ENTRY_HOLDS,        // never lets it act
    NAME_ENTRY_HOLDS_TYPED,  // holds it back when only a key that types text asked (Q for Quit)
};

// One input an action has by default: a slot of input/input.h (a key, a mouse
// button, a wheel direction, a pad control), alone or while the modifier key is
// held. A slot of 0 ends a row's list.
struct DefaultInput {
    int slot = 0;
    int modifier = 0;  // a key slot, or 0
    bool pad = false;  // the pad's, which [Controls] rebinds apart from the keys
};

const int ACTION_DEFAULTS_MAX = 4;

struct ActionRow {
    Action id;                                   // its value, the same as its place in ACTIONS[]
    const char* name;                            // its key in [Controls], read in any case
    const char* words;                           // what the player reads, looked up with tr()
    DefaultInput defaults[ACTION_DEFAULTS_MAX];  // in order: the first key names it on screen
    bool held;                                   // acts every tick its input is down; else once, as it goes down
    ShareGroup share;                            // whose input it may use too
    NameEntryRule nameEntry;                     // whether typing a name holds it back
    bool needsKey;                               // must keep a key of the keyboard or the mouse
    bool needsPad;                               // must keep a pad control: a pad alone reaches it
};

extern const ActionRow ACTIONS[ACTION_COUNT];

// Two different actions that may be given one input together, either way round.
// The rows are read from `table`, ACTIONS unless a test gives another.
bool actionsMayShare(int first, int second, const ActionRow* table = ACTIONS);
