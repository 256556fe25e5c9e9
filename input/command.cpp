#include "input/command.h"

#include "input/input.h"
#include "render/screen.h"

#include <algorithm>

// A notch of the wheel; less is jitter of a free-spinning wheel.
static const float WHEEL_NOTCH = 0.9f;

// The limit is exclusive and signed: a change of 1 is a turn up, -1 a turn down, 0.5 neither. Any
// slot other than wheel up is read as wheel down, so callers check isWheel first.
static bool wheelTurned(int slot) {
    const float turn = mouseWheel - mousePrevWheel;
    return slot == INPUT_SLOT_WHEEL_UP ? turn > WHEEL_NOTCH : turn < -WHEEL_NOTCH;
}

static bool isWheel(int slot) { return slot == INPUT_SLOT_WHEEL_UP || slot == INPUT_SLOT_WHEEL_DOWN; }

// A key that some chord of the table holds as its modifier.
static bool isModifier(const Bindings& bindings, int slot) {
    for (const Binding& b : bindings.list)
        if (b.modifier == slot) return true;
    return false;
}

// A chord on this key whose modifier is held: the plain key then stays out of it.
static bool chordHeldOn(const Bindings& bindings, int slot) {
    for (const Binding& b : bindings.list)
        if (b.modifier && b.slot == slot && inputDown[b.modifier]) return true;
    return false;
}

static bool bindingDown(const Bindings& bindings, const Binding& b) {
    if (isWheel(b.slot)) return wheelTurned(b.slot);
    if (!inputDown[b.slot]) return false;
    if (b.modifier) return inputDown[b.modifier];
    return !chordHeldOn(bindings, b.slot);
}

// Its input went down this tick, or was pressed and let go since the last one.
static bool bindingWentDown(const Bindings& bindings, const Binding& b) {
    if (isWheel(b.slot)) return wheelTurned(b.slot);
    if (!inputPressed[b.slot]) return false;
    if (b.modifier) return inputDown[b.modifier];
    return !chordHeldOn(bindings, b.slot);
}

static bool bindingPressed(const Bindings& bindings, CommandState& state, const Binding& b) {
    if (isWheel(b.slot)) return wheelTurned(b.slot);
    if (b.modifier) {
        const bool made = inputPressed[b.slot] && inputDown[b.modifier];
        // Marks the modifier as used, so that letting it go afterwards does not set off its own
        // action.
        if (made && b.modifier < ALLEGRO_KEY_MAX) state.chordUsed[b.modifier] = true;
        return made;
    }
    // A plain key that also serves as a modifier acts when it is let go, as only then is it known
    // whether a chord was made. With the defaults, Alt pressed and released gives NextWeapon; Alt,
    // Enter, then Alt released gives FullScreen alone.
    if (!b.pad && b.slot < ALLEGRO_KEY_MAX && isModifier(bindings, b.slot))
        return inputReleased[b.slot] && !state.chordUsed[b.slot];
    return inputPressed[b.slot] && !chordHeldOn(bindings, b.slot);
}

void watchBindings(const Bindings& bindings) {
    // The menus' keys are watched whatever the bindings say.
    for (int key : {ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT,
                    ALLEGRO_KEY_ENTER, ALLEGRO_KEY_PAD_ENTER, ALLEGRO_KEY_ESCAPE})
        watchInputSlot(key);
    for (const Binding& b : bindings.list) {
        if (!isWheel(b.slot)) watchInputSlot(b.slot);
        if (b.modifier) watchInputSlot(b.modifier);
    }
}

// The cursor: the mouse's, or the pad's circle round the tank while its stick aims.
static void placeCursor(CommandState& state, TickCommand& cmd, float tankX, float tankY,
                        float displayW, float displayH) {
    if (state.padChanges != padChanges) {
        state.padChanges = padChanges;
        state.padCursor.active = false;  // the pad that placed it is gone
    }
    steerPadCursor(state.padCursor, padOutput, mouseX, mouseY, tankX, tankY, displayW, displayH,
                   &cmd.cursorX, &cmd.cursorY, padTuning.aimFar);
    cmd.cursorPrevX = state.seenCursor ? state.lastCursorX : mousePrevX;
    cmd.cursorPrevY = state.seenCursor ? state.lastCursorY : mousePrevY;
    state.seenCursor = true;
    state.lastCursorX = cmd.cursorX;
    state.lastCursorY = cmd.cursorY;
    cmd.play.aimX = toVirtualX(cmd.cursorX);
    cmd.play.aimY = toVirtualY(cmd.cursorY);
}

// The number keys, in the order of the weapon slots they choose.
static const Action WEAPON_ACTIONS[] = {ACTION_WEAPON_1, ACTION_WEAPON_2, ACTION_WEAPON_3,
                                        ACTION_WEAPON_4, ACTION_WEAPON_5, ACTION_WEAPON_6};
static_assert(sizeof WEAPON_ACTIONS / sizeof WEAPON_ACTIONS[0] == CHOOSABLE_WEAPONS,
              "one weapon key for each choosable slot");

bool* interfaceFlag(TickCommand& cmd, int action) {
    // Every action is named, so that the compiler points here at one that is new.
    switch ((Action)action) {
        case ACTION_PAUSE: return &cmd.pause;
        case ACTION_MUTE: return &cmd.mute;
        case ACTION_FULL_SCREEN: return &cmd.fullScreen;
        case ACTION_PLAY_AGAIN: return &cmd.playAgain;
        case ACTION_SAVE_PICTURE: return &cmd.savePicture;
        case ACTION_QUIT: return &cmd.quit;
        case ACTION_WATCH_REPLAY: return &cmd.watchReplay;
        case ACTION_REPLAY_SKIP: return &cmd.replaySkip;
        case ACTION_REPLAY_FAST: return &cmd.replayFast;
        case ACTION_THROTTLE: case ACTION_REVERSE: case ACTION_STEER_LEFT:
        case ACTION_STEER_RIGHT: case ACTION_BOOST: case ACTION_FIRE_GUN:
        case ACTION_FIRE_WEAPON: case ACTION_PREVIOUS_WEAPON: case ACTION_NEXT_WEAPON:
        case ACTION_WEAPON_1: case ACTION_WEAPON_2: case ACTION_WEAPON_3:
        case ACTION_WEAPON_4: case ACTION_WEAPON_5: case ACTION_WEAPON_6:
        case ACTION_COUNT:
            break;
    }
    return nullptr;
}

bool menuRepeatDue(int heldTicks) {
    return heldTicks > MENU_REPEAT_DELAY_TICKS &&
           (heldTicks - 1 - MENU_REPEAT_DELAY_TICKS) % MENU_REPEAT_EVERY_TICKS == 0;
}

// A menu direction from the key, the stick or the D-pad: pressed, or held long enough to repeat.
static bool menuDirection(int key, int stick, int dpad) {
    for (int slot : {key, stick, dpad})
        if (inputPressed[slot] || (inputDown[slot] && menuRepeatDue(inputHeldTicks[slot]))) return true;
    return false;
}

TickCommand buildTickCommand(const Bindings& bindings, CommandState& state, float tankX,
                             float tankY, float displayW, float displayH) {
    // A modifier pressed anew starts without a chord.
    for (const Binding& b : bindings.list)
        if (b.modifier && b.modifier < ALLEGRO_KEY_MAX && inputPressed[b.modifier])
            state.chordUsed[b.modifier] = false;

    bool on[ACTION_COUNT] = {};
    bool byOther[ACTION_COUNT] = {};  // asked for through an input that types no text
    bool wentDown[ACTION_COUNT] = {};
    for (const Binding& b : bindings.list) {
        // Every binding is looked at, so a chord is noted even when another input also acts.
        const bool held = ACTIONS[b.action].held;
        const bool active = held ? bindingDown(bindings, b) : bindingPressed(bindings, state, b);
        on[b.action] = on[b.action] || active;
        byOther[b.action] = byOther[b.action] || (active && !typesText(b));
        wentDown[b.action] = wentDown[b.action] || (held ? bindingWentDown(bindings, b) : active);
    }

    TickCommand cmd;
    std::copy(wentDown, wentDown + ACTION_COUNT, cmd.wentDown);
    for (int a = 0; a < ACTION_COUNT; ++a) cmd.byTextOnly[a] = on[a] && !byOther[a];
    cmd.play.throttle = (on[ACTION_THROTTLE] ? 1.0f : 0.0f) - (on[ACTION_REVERSE] ? 1.0f : 0.0f);
    cmd.play.bothPedals = on[ACTION_THROTTLE] && on[ACTION_REVERSE];
    cmd.play.steer = (on[ACTION_STEER_RIGHT] ? 1.0f : 0.0f) - (on[ACTION_STEER_LEFT] ? 1.0f : 0.0f);
    cmd.play.boost = on[ACTION_BOOST];
    cmd.play.fireGun = on[ACTION_FIRE_GUN];
    cmd.play.fireWeapon = on[ACTION_FIRE_WEAPON];
    cmd.play.previousWeapon = on[ACTION_PREVIOUS_WEAPON];
    cmd.play.nextWeapon = on[ACTION_NEXT_WEAPON];
    for (int n = 0; n < CHOOSABLE_WEAPONS; ++n) cmd.play.chooseWeapon[n] = on[WEAPON_ACTIONS[n]];
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (bool* flag = interfaceFlag(cmd, a)) *flag = on[a];
    cmd.focusLost = takeFocusLoss();
    cmd.menuUp = menuDirection(ALLEGRO_KEY_UP, INPUT_SLOT_PAD_UP, INPUT_SLOT_DPAD_UP);
    cmd.menuDown = menuDirection(ALLEGRO_KEY_DOWN, INPUT_SLOT_PAD_DOWN, INPUT_SLOT_DPAD_DOWN);
    cmd.menuLeft = menuDirection(ALLEGRO_KEY_LEFT, INPUT_SLOT_PAD_LEFT, INPUT_SLOT_DPAD_LEFT);
    cmd.menuRight = menuDirection(ALLEGRO_KEY_RIGHT, INPUT_SLOT_PAD_RIGHT, INPUT_SLOT_DPAD_RIGHT);
    cmd.menuChoose = (inputPressed[ALLEGRO_KEY_ENTER] && !inputDown[ALLEGRO_KEY_ALT]) ||
                     (inputPressed[ALLEGRO_KEY_PAD_ENTER] && !inputDown[ALLEGRO_KEY_ALT]) ||
                     inputPressed[INPUT_SLOT_PAD_A];
    cmd.chooseByPad = inputPressed[INPUT_SLOT_PAD_A];
    cmd.backByPad = inputPressed[INPUT_SLOT_PAD_B] || inputPressed[INPUT_SLOT_PAD_BACK];
    cmd.menuBack = inputPressed[ALLEGRO_KEY_ESCAPE] || cmd.backByPad;
    cmd.eraseByPad = inputPressed[INPUT_SLOT_PAD_B];
    cmd.startByPad = inputPressed[INPUT_SLOT_PAD_START];
    cmd.menuHeldUp = inputDown[ALLEGRO_KEY_UP] || inputDown[INPUT_SLOT_PAD_UP] ||
                     inputDown[INPUT_SLOT_DPAD_UP];
    cmd.menuHeldDown = inputDown[ALLEGRO_KEY_DOWN] || inputDown[INPUT_SLOT_PAD_DOWN] ||
                       inputDown[INPUT_SLOT_DPAD_DOWN];
    cmd.menuHeldLeft = inputDown[ALLEGRO_KEY_LEFT] || inputDown[INPUT_SLOT_PAD_LEFT] ||
                       inputDown[INPUT_SLOT_DPAD_LEFT];
    cmd.menuHeldRight = inputDown[ALLEGRO_KEY_RIGHT] || inputDown[INPUT_SLOT_PAD_RIGHT] ||
                        inputDown[INPUT_SLOT_DPAD_RIGHT];
    cmd.click = inputPressed[INPUT_SLOT_MOUSE1] && mouseSettled();
    for (int slot = INPUT_SLOT_MOUSE1; slot <= INPUT_SLOT_MOUSE3 && !cmd.mousePressed; ++slot)
        if (inputPressed[slot]) cmd.mousePressed = slot;
    cmd.keys = takeKeyEvents();
    placeCursor(state, cmd, tankX, tankY, displayW, displayH);
    return cmd;
}
