/*
 * Reads the joystick in use and reduces it to named controls and an aim. pollGamepad first settles
 * which device is in use through gamepadDevicesChanged, then sends its axes and buttons through
 * padStateFromSticks and mapPadState into the shared padState and padOutput. mergePadSlots and
 * steerPadCursor work from a PadOutput alone and never touch the device. Polling does nothing
 * until initGamepad has succeeded.
 */
#include "input/gamepad.h"

#include "core/log.h"
#include "input/input.h"

#include <cmath>

PadRoster padRoster;
PadState padState;
PadOutput padOutput;
PadTuning padTuning;
int padChanges = 0;

static bool gamepadInstalled = false;
static ALLEGRO_EVENT_QUEUE* padQueue = nullptr;

PadOutput mapPadState(const PadState& pad, float deadZone) {
    PadOutput out;
    // Each axis is tested by itself, so a diagonal push holds two directions: leftX 0.5 with leftY
    // -0.5 gives right and up at a dead zone of 0.3.
    out.up = pad.leftY < -deadZone;
    out.down = pad.leftY > deadZone;
    out.left = pad.leftX < -deadZone;
    out.right = pad.leftX > deadZone;
    out.leftTrigger = pad.leftTrigger > GAMEPAD_TRIGGER_THRESHOLD;
    out.rightTrigger = pad.rightTrigger > GAMEPAD_TRIGGER_THRESHOLD;
    out.a = pad.a;
    out.b = pad.b;
    out.back = pad.back;
    out.leftShoulder = pad.leftShoulder;
    out.rightShoulder = pad.rightShoulder;
    out.start = pad.start;
    out.x = pad.x;
    out.y = pad.y;
    out.leftStick = pad.leftStick;
    out.rightStick = pad.rightStick;
    // The hat reads whole steps; a half is there for a driver that scales it.
    out.dpadUp = pad.dpadY < -0.5f;
    out.dpadDown = pad.dpadY > 0.5f;
    out.dpadLeft = pad.dpadX < -0.5f;
    out.dpadRight = pad.dpadX > 0.5f;

    // Radial dead zone: a stick resting a little off centre in any direction aims nowhere.
    const float length = std::sqrt(pad.rightX * pad.rightX + pad.rightY * pad.rightY);
    if (length > deadZone) {
        out.aiming = true;
        out.aimX = pad.rightX / length;
        out.aimY = pad.rightY / length;
        // Rescaled so that reach starts from 0 at the edge of the dead zone instead of jumping:
        // with a dead zone of 0.3, a push of 0.65 gives 0.35 / 0.7 = 0.5. A corner push with both
        // axes at 1 has length 1.41 and would give 1.59, hence the cap at 1.
        const float reach = (length - deadZone) / (1 - deadZone);
        out.aimReach = reach > 1 ? 1 : reach;
    }
    return out;
}

PadState padStateFromRaw(const std::vector<float>& axes, const std::vector<bool>& buttons) {
    auto axis = [&](size_t i, float rest) { return i < axes.size() ? axes[i] : rest; };
    auto button = [&](size_t i) { return i < buttons.size() && buttons[i]; };
    PadState pad;
    pad.leftX = axis(0, 0);
    pad.leftY = axis(1, 0);
    if (axes.size() >= 6) {
        pad.leftTrigger = axis(2, -1);
        pad.rightX = axis(3, 0);
        pad.rightY = axis(4, 0);
        pad.rightTrigger = axis(5, -1);
        pad.back = button(6);
        pad.start = button(7);
        pad.leftStick = button(9);  // 8 is the Guide button, which the system keeps
        pad.rightStick = button(10);
    } else {
        // Fewer axes: the DirectInput-style layout, two sticks; its triggers are
        // buttons, numbered before Select and Start.
        pad.rightX = axis(2, 0);
        pad.rightY = axis(3, 0);
        // Button triggers become 1 or 0 so that mapPadState can hold them against the same
        // threshold as analogue ones.
        pad.leftTrigger = button(6) ? 1.0f : 0.0f;
        pad.rightTrigger = button(7) ? 1.0f : 0.0f;
        pad.back = button(8);
        pad.start = button(9);
        pad.leftStick = button(10);
        pad.rightStick = button(11);
    }
    pad.a = button(0);
    pad.b = button(1);
    pad.x = button(2);
    pad.y = button(3);
    pad.leftShoulder = button(4);
    pad.rightShoulder = button(5);
    return pad;
}

PadState padStateFromSticks(const std::vector<PadStick>& sticks, const std::vector<bool>& buttons) {
    // A D-pad's hat is listed as a stick; read as one it would aim or fire.
    std::vector<float> axes;
    const PadStick* hat = nullptr;
    for (const PadStick& stick : sticks) {
        // Leaving the hat out also keeps the axis count right for padStateFromRaw. Four stick axes
        // plus a two-axis hat would count as six and pick the layout with analogue triggers, where
        // the hat would land in rightY and rightTrigger. Digital sticks after the first are
        // dropped.
        if (!stick.digital) axes.insert(axes.end(), stick.axes.begin(), stick.axes.end());
        else if (!hat) hat = &stick;
    }
    PadState pad = padStateFromRaw(axes, buttons);
    if (hat && hat->axes.size() >= 2) {
        pad.dpadX = hat->axes[0];
        pad.dpadY = hat->axes[1];
    }
    return pad;
}

void mergePadSlots(const PadOutput& out, bool* slotDown) {
    // Since this only ever sets slots, the caller has to clear the pad's slots before each merge,
    // as readInput does; otherwise a button pressed once would stay down.
    auto hold = [&](bool on, int slot) {
        if (on) slotDown[slot] = true;
    };
    hold(out.up, INPUT_SLOT_PAD_UP);
    hold(out.down, INPUT_SLOT_PAD_DOWN);
    hold(out.left, INPUT_SLOT_PAD_LEFT);
    hold(out.right, INPUT_SLOT_PAD_RIGHT);
    hold(out.a, INPUT_SLOT_PAD_A);
    hold(out.leftShoulder, INPUT_SLOT_PAD_LEFT_SHOULDER);
    hold(out.rightShoulder, INPUT_SLOT_PAD_RIGHT_SHOULDER);
    hold(out.leftTrigger, INPUT_SLOT_PAD_LEFT_TRIGGER);
    hold(out.rightTrigger, INPUT_SLOT_PAD_RIGHT_TRIGGER);
    hold(out.start, INPUT_SLOT_PAD_START);
    hold(out.b, INPUT_SLOT_PAD_B);
    hold(out.back, INPUT_SLOT_PAD_BACK);
    hold(out.x, INPUT_SLOT_PAD_X);
    hold(out.y, INPUT_SLOT_PAD_Y);
    hold(out.leftStick, INPUT_SLOT_PAD_LEFT_STICK);
    hold(out.rightStick, INPUT_SLOT_PAD_RIGHT_STICK);
    hold(out.dpadUp, INPUT_SLOT_DPAD_UP);
    hold(out.dpadDown, INPUT_SLOT_DPAD_DOWN);
    hold(out.dpadLeft, INPUT_SLOT_DPAD_LEFT);
    hold(out.dpadRight, INPUT_SLOT_DPAD_RIGHT);
}

static float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void steerPadCursor(PadCursor& cursor, const PadOutput& out, float mouseX, float mouseY,
                    float tankX, float tankY, float displayW, float displayH, float* cursorX,
                    float* cursorY, float aimFar) {
    // The first call has no earlier position to compare with, so it never counts as a movement.
    // The position is stored on every call, also while the stick aims, so a mouse move made during
    // aiming is used up and does not take the cursor back once the stick is let go.
    const bool mouseMoved =
        cursor.seenMouse && (mouseX != cursor.lastMouseX || mouseY != cursor.lastMouseY);
    cursor.seenMouse = true;
    cursor.lastMouseX = mouseX;
    cursor.lastMouseY = mouseY;

    if (out.aiming) {
        // With aimFar 0.45, a reach of 0.5 gives 0.12 + 0.33 * 0.5 = 0.285, or 285 pixels on a
        // display 1000 high. Both offsets scale by the height, so the cursor's path round the tank
        // is a circle whatever the display's width.
        const float far = GAMEPAD_AIM_NEAR + (aimFar - GAMEPAD_AIM_NEAR) * out.aimReach;
        cursor.active = true;
        cursor.offsetX = out.aimX * far * displayH;
        cursor.offsetY = out.aimY * far * displayH;
    } else if (mouseMoved) {
        cursor.active = false;
    }

    if (!cursor.active) {
        *cursorX = mouseX;
        *cursorY = mouseY;
        return;
    }
    // The mouse pointer never leaves the display; neither does the pad's cursor.
    *cursorX = clampTo(tankX + cursor.offsetX, 0, displayW - 1);
    *cursorY = clampTo(tankY + cursor.offsetY, 0, displayH - 1);
}

bool isGamepad(const PadDevice& device) { return device.axes >= 2 && device.buttons >= 4; }

static bool sameDevice(const PadDevice& a, const PadDevice& b) {
    // Both must match: a handle that comes back under another name counts as one device gone and
    // another arrived.
    return a.id == b.id && a.name == b.name;
}

static bool listed(const std::vector<PadDevice>& list, const PadDevice& device) {
    for (const PadDevice& d : list)
        if (sameDevice(d, device)) return true;
    return false;
}

bool updatePadRoster(PadRoster& roster, const std::vector<PadDevice>& now) {
    // These two passes compare the old list with the new one, so they have to run before
    // roster.devices is replaced below. A joystick that was ignored leaves without a log line.
    for (const PadDevice& d : roster.devices) {
        if (isGamepad(d) && !listed(now, d)) logLine("Gamepad disconnected: " + d.name);
    }
    for (const PadDevice& d : now) {
        if (listed(roster.devices, d)) continue;
        if (isGamepad(d))
            logLine("Gamepad connected: " + d.name);
        else
            logLine("Joystick ignored, too few axes or buttons for a gamepad: " + d.name);
    }

    // The pad in use stays in use while it is plugged; otherwise the first gamepad.
    const void* active = nullptr;
    // The first gamepad is only a fallback, so the search goes on past it. With B in use and A
    // listed before it, A is noted, then B is found and kept, and nothing has changed; with B
    // gone, A takes over. With no gamepad in the list the result is null.
    for (const PadDevice& d : now) {
        if (!isGamepad(d)) continue;
        if (d.id == roster.active) {
            active = d.id;
            break;
        }
        if (!active) active = d.id;
    }
    const bool changed = active != roster.active;
    roster.devices = now;
    roster.active = active;
    return changed;
}

void gamepadDevicesChanged(const std::vector<PadDevice>& now) {
    // The roster has taken the new list even when this returns early. A second pad plugged in
    // beside the one in use is thus remembered, while the state of the first stays untouched.
    if (!updatePadRoster(padRoster, now)) return;
    // Whatever the old pad held is let go: no tank driving on by itself.
    padState = PadState{};
    padOutput = PadOutput{};
    ++padChanges;
}

static std::vector<PadDevice> listJoysticks() {
    std::vector<PadDevice> list;
    const int count = al_get_num_joysticks();
    for (int i = 0; i < count; ++i) {
        ALLEGRO_JOYSTICK* joy = al_get_joystick(i);
        if (!joy || !al_get_joystick_active(joy)) continue;
        PadDevice d;
        d.id = joy;
        const char* name = al_get_joystick_name(joy);
        // A std::string must not be built from a null pointer, so a device without a name gets a
        // word for the log.
        d.name = name ? name : "unnamed";
        for (int s = 0; s < al_get_joystick_num_sticks(joy); ++s)
            d.axes += al_get_joystick_num_axes(joy, s);
        d.buttons = al_get_joystick_num_buttons(joy);
        list.push_back(d);
    }
    return list;
}

static PadState readJoystick(ALLEGRO_JOYSTICK* joy) {
    ALLEGRO_JOYSTICK_STATE st;
    al_get_joystick_state(joy, &st);
    std::vector<PadStick> sticks;
    // The library's state struct holds arrays of fixed size, so each loop stops at the array's
    // limit as well as at the device's own count.
    for (int s = 0; s < al_get_joystick_num_sticks(joy) && s < _AL_MAX_JOYSTICK_STICKS; ++s) {
        PadStick stick;
        stick.digital = (al_get_joystick_stick_flags(joy, s) & ALLEGRO_JOYFLAG_DIGITAL) != 0;
        for (int a = 0; a < al_get_joystick_num_axes(joy, s) && a < _AL_MAX_JOYSTICK_AXES; ++a)
            stick.axes.push_back(st.stick[s].axis[a]);
        sticks.push_back(stick);
    }
    std::vector<bool> buttons;
    for (int b = 0; b < al_get_joystick_num_buttons(joy) && b < _AL_MAX_JOYSTICK_BUTTONS; ++b)
        buttons.push_back(st.button[b] != 0);
    return padStateFromSticks(sticks, buttons);
}

void initGamepad() {
    if (!al_install_joystick()) {
        logLine("No joystick support, the game runs without a gamepad.");
        return;
    }
    padQueue = al_create_event_queue();
    if (!padQueue) return;
    // Plugging and unplugging arrive as configuration events on this queue.
    al_register_event_source(padQueue, al_get_joystick_event_source());
    // Set only once the queue exists, because pollGamepad reads padQueue on the strength of this
    // flag. On either early return above it stays false and polling is skipped.
    gamepadInstalled = true;
    gamepadDevicesChanged(listJoysticks());
}

void pollGamepad() {
    if (!gamepadInstalled) return;
    bool reconfigured = false;
    ALLEGRO_EVENT event;
    // Axis and button events pile up here too; the state is read directly below.
    while (al_get_next_event(padQueue, &event)) {
        // Several configuration events in one tick lead to a single rescan after the queue is
        // empty.
        if (event.type == ALLEGRO_EVENT_JOYSTICK_CONFIGURATION) reconfigured = true;
    }
    if (reconfigured) {
        // The library's device list does not change until this call, so listing the joysticks
        // first would show the old set.
        al_reconfigure_joysticks();
        gamepadDevicesChanged(listJoysticks());
    }
    // Read after the roster is settled, so the handle is that of the pad now in use. With no pad
    // the state is all at rest, and so is the output mapped from it.
    padState = padRoster.active ? readJoystick((ALLEGRO_JOYSTICK*)padRoster.active) : PadState{};
    padOutput = mapPadState(padState, padTuning.deadZone);
}

// The joystick support and its queue stay as they are, and so does padTuning. padChanges is
// counted up rather than zeroed, so whoever kept the earlier count sees a difference.
void resetGamepad() {
    padRoster = PadRoster{};
    padState = PadState{};
    padOutput = PadOutput{};
    ++padChanges;
}
