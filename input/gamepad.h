// Gamepad: read once a tick and turned into the same input slots the keyboard
// and mouse fill, so the game never looks at the pad itself.
#pragma once

#include "input/input.h"

#include <allegro5/allegro.h>

#include <string>
#include <vector>

// A resting stick reads a little off centre; below this it counts as centred.
const float GAMEPAD_DEAD_ZONE = 0.3f;
// Triggers rest at 0 or -1 depending on the driver; both stay below this.
const float GAMEPAD_TRIGGER_THRESHOLD = 0.3f;
// How far the aiming cursor goes from the tank, as parts of the display height,
// with the stick just past the dead zone and with the stick pushed fully.
const float GAMEPAD_AIM_NEAR = 0.12f;
const float GAMEPAD_AIM_FAR = 0.45f;

// The pad as read in one tick. Axes run from -1 to 1, y pointing down.
struct PadState {
    float leftX = 0, leftY = 0;
    float rightX = 0, rightY = 0;
    float leftTrigger = 0, rightTrigger = 0;
    bool a = false;
    bool leftShoulder = false, rightShoulder = false;
    bool start = false;
};

// What the pad asks for in one tick, in the game's terms.
struct PadOutput {
    bool throttle = false, reverse = false, steerLeft = false, steerRight = false;
    bool fireWeapon = false;      // right trigger
    bool fireMachineGun = false;  // left trigger or A
    bool previousWeapon = false, nextWeapon = false;
    bool start = false;
    // The right stick past the dead zone: a unit direction and how far it is
    // pushed beyond the dead zone, 0 to 1.
    bool aiming = false;
    float aimX = 0, aimY = 0, aimReach = 0;
};

PadOutput mapPadState(const PadState& pad);

// The library's flat view of a pad (every stick's axes in order, then the
// buttons) read with the layout of an Xbox-style pad under Linux: axes left X,
// left Y, left trigger, right X, right Y, right trigger; buttons A, B, X, Y,
// left and right shoulder, Back, Start. A pad with fewer than six axes has its
// right stick at axes 2 and 3 and no triggers. Missing axes and buttons read as rest.
PadState padStateFromRaw(const std::vector<float>& axes, const std::vector<bool>& buttons);

// The slots each pad action holds down. Start holds P (pause) and Enter
// (a new round after Game Over).
const int PAD_SLOT_THROTTLE = ALLEGRO_KEY_W;
const int PAD_SLOT_REVERSE = ALLEGRO_KEY_S;
const int PAD_SLOT_LEFT = ALLEGRO_KEY_A;
const int PAD_SLOT_RIGHT = ALLEGRO_KEY_D;
const int PAD_SLOT_WEAPON = INPUT_SLOT_MOUSE2;
const int PAD_SLOT_MACHINE_GUN = INPUT_SLOT_MOUSE1;
const int PAD_SLOT_PREVIOUS = ALLEGRO_KEY_LCTRL;
const int PAD_SLOT_NEXT = ALLEGRO_KEY_ALT;
const int PAD_SLOTS_START[2] = {ALLEGRO_KEY_P, ALLEGRO_KEY_ENTER};

// ORs the pad's slots into a keyboard and mouse sample; nothing is released.
void mergePadSlots(const PadOutput& out, bool slotDown[INPUT_SLOT_COUNT]);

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
                    float* cursorY);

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

// Process-wide pad state, read by readInput.
extern PadRoster padRoster;
extern PadState padState;
extern PadOutput padOutput;
extern PadCursor padCursor;

// Installs the library's joystick support and looks for pads already plugged in.
// Without it the game simply has no pad.
void initGamepad();

// Once a tick, before the input sample: picks up plugged or unplugged pads and
// reads the pad in use into padState and padOutput.
void pollGamepad();

// Takes the new device list (the library's, or a test's): logs, and drops the
// state of a pad that went away.
void gamepadDevicesChanged(const std::vector<PadDevice>& now);

// The tank's centre in display pixels; the aiming cursor circles round it.
// Until it is first set the display's centre is used.
void setGamepadAimCentre(float displayX, float displayY);

// The pad's share of readInput: its slots into the sample, the cursor into the
// mouse position. The display size is in pixels.
void applyGamepadToSample(bool slotDown[INPUT_SLOT_COUNT], float* mx, float* my, float displayW,
                          float displayH);

// Forgets pads, state and aim centre (tests).
void resetGamepad();
