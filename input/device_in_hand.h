// The device in the player's hand: the pad, or the keyboard and mouse, whichever
// was touched last. The prompts on screen name its buttons. The World never hears
// of it, so a replay plays the same whatever was held while it was recorded.
#pragma once

#include "input/gamepad.h"

// A mouse that moved less than this from where it lay when the pad took the hand
// was only bumped.
const float MOUSE_TOUCH_PIXELS = 4;

// What one sample saw of the devices.
struct DeviceTouches {
    bool keyOrButton = false;  // a key or a mouse button went down, or the wheel turned
    float mouseX = 0, mouseY = 0;
    unsigned padControls = 0;  // padControlsOf: the pad's controls in use, one bit each
};

struct DeviceInHand {
    bool pad = false;  // else the keyboard and mouse, as at start
    unsigned padBefore = 0;  // the pad's controls in the sample before
    bool seenMouse = false;
    float restX = 0, restY = 0;  // the mouse where it lay when the pad took the hand
};

// The pad's controls in use, one bit each: a stick's four directions past the dead
// zone, a trigger past its threshold, a button down.
unsigned padControlsOf(const PadState& pad);

// Takes one sample's touches; true when the device in hand changed. A pad control
// counts as it comes into use, so a stick held while a key is pressed does not
// take the hand back at the next sample; a key and a pad control at once leave
// the hand to the keyboard.
bool noteDeviceTouches(DeviceInHand& hand, const DeviceTouches& touches);

// The process-wide record, fed by readInput (input/devices.cpp); screens read padInHand.
extern DeviceInHand deviceInHand;
bool padInHand();
// Feeds the process-wide record and logs each change of hand.
void noteDeviceSample(const DeviceTouches& touches);
