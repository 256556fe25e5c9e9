// Gamepad: read once a tick into input slots of its own beside the keyboard's and
// the mouse's; the bindings table says what each asks for, so the game never
// looks at the pad itself.
#pragma once

#include <allegro5/allegro.h>

#include <string>
#include <vector>

// A resting stick reads a little off centre; below this it counts as centred.
// The shipped value of [Gamepad] DeadZone.
const float GAMEPAD_DEAD_ZONE = 0.3f;
// Triggers rest at 0 or -1 depending on the driver; both stay below this.
const float GAMEPAD_TRIGGER_THRESHOLD = 0.3f;
// How far the aiming cursor goes from the tank, as parts of the display height,
// with the stick just past the dead zone and with the stick pushed fully.
const float GAMEPAD_AIM_NEAR = 0.12f;
// The far one is the shipped [Gamepad] AimReach.
const float GAMEPAD_AIM_FAR = 0.45f;

// The pad's settings in force, read at start-up and changed on the Options screen.
struct PadTuning {
    float deadZone = GAMEPAD_DEAD_ZONE;
    float aimFar = GAMEPAD_AIM_FAR;
};
extern PadTuning padTuning;

// The pad as read in one tick. Axes run from -1 to 1, y pointing down.
struct PadState {
    float leftX = 0, leftY = 0;
    float rightX = 0, rightY = 0;
    float leftTrigger = 0, rightTrigger = 0;
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false;
    bool back = false, start = false;
    bool leftStick = false, rightStick = false;  // pressed in
    float dpadX = 0, dpadY = 0;                  // the hat: -1, 0 or 1, y pointing down
};

// The pad's controls in one tick: the left stick as four directions past the
// dead zone, the triggers past their threshold, the buttons.
struct PadOutput {
    bool up = false, down = false, left = false, right = false;
    bool leftTrigger = false, rightTrigger = false;
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false;
    bool back = false, start = false;
    bool leftStick = false, rightStick = false;
    bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
    // The right stick past the dead zone: a unit direction and how far it is
    // pushed beyond the dead zone, 0 to 1.
    bool aiming = false;
    float aimX = 0, aimY = 0, aimReach = 0;
};

PadOutput mapPadState(const PadState& pad, float deadZone = GAMEPAD_DEAD_ZONE);

// The library's flat view of a pad (every stick's axes in order, then the
// buttons) read with the layout of an Xbox-style pad under Linux: axes left X,
// left Y, left trigger, right X, right Y, right trigger; buttons A, B, X, Y,
// left and right shoulder, Back, Start, Guide, the sticks pressed. A pad with fewer
// than six axes has the DirectInput-style layout: its right stick at axes 2 and 3,
// and buttons A, B, X, Y, the shoulders, the triggers, Back, Start, the sticks
// pressed. Missing axes and buttons read as rest.
PadState padStateFromRaw(const std::vector<float>& axes, const std::vector<bool>& buttons);

// One of the library's sticks: its axes, and whether it is digital (a D-pad's hat).
struct PadStick {
    std::vector<float> axes;
    bool digital = false;
};

// The pad read stick by stick: the first digital stick is the D-pad's hat, the
// analogue axes are read as padStateFromRaw reads them.
PadState padStateFromSticks(const std::vector<PadStick>& sticks, const std::vector<bool>& buttons);

// ORs the pad's slots (INPUT_SLOT_PAD_UP and on) into a sample; nothing is released.
void mergePadSlots(const PadOutput& out, bool* slotDown);

// The aiming cursor. While the right stick is pushed the cursor sits round the
// tank in its direction; at rest it keeps its place beside the tank; a mouse
// movement takes the cursor back.
struct PadCursor {
    bool active = false;
    float offsetX = 0, offsetY = 0;  // from the tank, display pixels
    bool seenMouse = false;
    float lastMouseX = 0, lastMouseY = 0;
};

// Decides this tick's cursor position from the pad and the real mouse position;
// the tank's centre and the display size are in display pixels.
void steerPadCursor(PadCursor& cursor, const PadOutput& out, float mouseX, float mouseY,
                    float tankX, float tankY, float displayW, float displayH, float* cursorX,
                    float* cursorY, float aimFar = GAMEPAD_AIM_FAR);

// A joystick as the library lists it. `id` tells devices apart across
// reconfigurations (the library keeps a device's handle while it stays plugged).
struct PadDevice {
    const void* id = nullptr;
    std::string name;
    int axes = 0;
    int buttons = 0;
};

// Sticks without buttons (a laptop's motion sensor, for one) are no gamepads.
bool isGamepad(const PadDevice& device);

// The known devices and the one in use.
struct PadRoster {
    std::vector<PadDevice> devices;
    const void* active = nullptr;
};

// Takes the library's new device list: logs every gamepad that came or went,
// and picks the pad in use (the first gamepad). Returns true when the pad in
// use changed, so its last state must be dropped.
bool updatePadRoster(PadRoster& roster, const std::vector<PadDevice>& now);

// Process-wide pad state: readInput fills the slots, the command the cursor.
extern PadRoster padRoster;
extern PadState padState;
extern PadOutput padOutput;
// Counts changes of the pad in use, so a cursor the old pad placed is let go.
extern int padChanges;

// Installs the library's joystick support and looks for pads already plugged in.
// Without it the game simply has no pad.
void initGamepad();

// Once a tick, before the input sample: picks up plugged or unplugged pads and
// reads the pad in use into padState and padOutput.
void pollGamepad();

// Takes the new device list (the library's, or a test's): logs, and drops the
// state of a pad that went away.
void gamepadDevicesChanged(const std::vector<PadDevice>& now);

// Forgets pads and their state (tests).
void resetGamepad();
