/*
 * Decides from each sample whether the player holds the pad or the keyboard and mouse.
 * noteDeviceSample runs noteDeviceTouches on the shared record that padInHand reads, and logs only
 * when the hand changes.
 */
#include "input/device_in_hand.h"

#include "core/log.h"

#include <cmath>

DeviceInHand deviceInHand;

unsigned padControlsOf(const PadState& pad) {
    const float dead = GAMEPAD_DEAD_ZONE, pull = GAMEPAD_TRIGGER_THRESHOLD;
    // An entry's place here is its bit number, and noteDeviceTouches compares the bits of two
    // samples, so the sixteen entries need a fixed order.
    const bool used[] = {
        pad.leftX < -dead,  pad.leftX > dead,  pad.leftY < -dead,  pad.leftY > dead,
        pad.rightX < -dead, pad.rightX > dead, pad.rightY < -dead, pad.rightY > dead,
        pad.leftTrigger > pull, pad.rightTrigger > pull,
        pad.a, pad.b, pad.leftShoulder, pad.rightShoulder, pad.back, pad.start,
    };
    unsigned bits = 0;
    for (unsigned i = 0; i < sizeof used / sizeof used[0]; ++i)
        if (used[i]) bits |= 1u << i;
    return bits;
}

bool noteDeviceTouches(DeviceInHand& hand, const DeviceTouches& touches) {
    // Bits 0b0011 now against 0b0001 before leave 0b0010, a new touch; a control merely held
    // leaves nothing.
    const bool padTouched = (touches.padControls & ~hand.padBefore) != 0;
    hand.padBefore = touches.padControls;
    // The distance runs from the resting point, so slow moves add up: four samples of 1 pixel the
    // same way reach 4.
    const bool mouseMoved = hand.pad && hand.seenMouse &&
                            std::hypot(touches.mouseX - hand.restX, touches.mouseY - hand.restY) >=
                                MOUSE_TOUCH_PIXELS;
    const bool wasPad = hand.pad;
    if (touches.keyOrButton || mouseMoved) hand.pad = false;
    else if (padTouched) hand.pad = true;
    // Where the mouse lies as the pad takes the hand is where it is measured from.
    if (!(wasPad && hand.pad) || !hand.seenMouse) {
        hand.restX = touches.mouseX;
        hand.restY = touches.mouseY;
    }
    hand.seenMouse = true;
    return hand.pad != wasPad;
}

bool padInHand() { return deviceInHand.pad; }

void noteDeviceSample(const DeviceTouches& touches) {
    if (noteDeviceTouches(deviceInHand, touches))
        logLine(deviceInHand.pad ? "In hand: the pad" : "In hand: the keyboard and mouse");
}
