// Everything the game reads from the player in one tick, built once a tick from
// the keyboard, the mouse and the pad through the bindings table.
#pragma once

#include "input/bindings.h"
#include "input/gamepad.h"
#include "input/key_events.h"
#include "input/play_command.h"

#include <allegro5/allegro.h>

struct TickCommand {
    // What the World obeys; everything below is the interface's.
    PlayCommand play;
    // The cursor as drawn, in display pixels, and where it was the tick before.
    float cursorX = 0, cursorY = 0;
    float cursorPrevX = 0, cursorPrevY = 0;
    bool pause = false;
    bool mute = false;
    bool fullScreen = false;
    bool playAgain = false;
    bool savePicture = false;
    bool quit = false;
    bool watchReplay = false;
    bool replaySkip = false;
    bool replayFast = false;
    // The actions above asked for this tick only through keys that type text (Q
    // bound to Quit): while a name is typed those keys are letters.
    bool byTextOnly[ACTION_COUNT] = {};
    // An input of the action went down this tick, however briefly: a held action's
    // press, which Firing = toggle latches (input/firing.h).
    bool wentDown[ACTION_COUNT] = {};
    // The window lost the keyboard focus (input/input.h's takeFocusLoss).
    bool focusLost = false;
    // The menus' own keys, fixed like typing is: the arrows, Enter, Escape, the
    // pad's stick and D-pad, A, B and Back, the left button. Pressed this tick; a
    // direction held repeats (menuRepeatDue).
    bool menuUp = false, menuDown = false, menuLeft = false, menuRight = false;
    bool menuChoose = false;
    bool menuBack = false;  // Escape, the pad's B or Back
    bool backByPad = false;  // the pad's B or Back: resumes from the first screen, leaves a replay
    bool chooseByPad = false;  // the pad's A alone: typed text has its own Enter, in its place
    // For the name entry's letter grid: the pad's B alone erases (Back saves the
    // picture there), Start confirms; the menu directions still held, for its repeat.
    bool eraseByPad = false, startByPad = false;
    bool menuHeldUp = false, menuHeldDown = false, menuHeldLeft = false, menuHeldRight = false;
    bool click = false;
    // Typed text and the keys pressed, and the first mouse button pressed (a slot
    // of input/input.h), for names and for binding a key.
    KeyEvents keys;
    int mousePressed = 0;
};

// A menu direction held this many ticks (1: the tick it went down) moves again:
// once as it goes down, again 0.4 s later and every 0.1 s after, at 60 ticks a second.
const int MENU_REPEAT_DELAY_TICKS = 24;
const int MENU_REPEAT_EVERY_TICKS = 6;
bool menuRepeatDue(int heldTicks);

// What the builder keeps from one tick to the next.
struct CommandState {
    PadCursor padCursor;
    int padChanges = 0;  // gamepad.h's count when the cursor was last placed
    bool seenCursor = false;
    float lastCursorX = 0, lastCursorY = 0;
    // A modifier that took part in a chord (Alt in Alt+Enter) does not also act
    // alone when it is let go.
    bool chordUsed[ALLEGRO_KEY_MAX] = {};
};

// This tick's command from the input tables (input/input.h, already sampled),
// the pad's aim (padOutput) and the bindings. The pad's aiming cursor circles
// round the tank, given in display pixels on a display of the given size.
//
// A held action is on while any of its inputs is down; a pressed action fires
// in the tick one goes down. A plain key does not act while a chord on it is
// completed (Enter with Alt held is Alt+Enter only); a key that is a chord's
// modifier acts for its own pressed actions when it is let go, unless a chord
// was made while it was held.
TickCommand buildTickCommand(const Bindings& bindings, CommandState& state, float tankX,
                             float tankY, float displayW, float displayH);

// The command's flag of an action the interface obeys (&cmd.pause for
// ACTION_PAUSE); null for the World's, which go into cmd.play.
bool* interfaceFlag(TickCommand& cmd, int action);

// Marks every bound key and button as watched by the input tables.
void watchBindings(const Bindings& bindings);
