// What the World obeys in one tick: the pedals, the steering, the aim, the
// triggers and the weapon choice. This, with the step and the field's width, is
// all a replay stores of a tick.
#pragma once

// The number keys choose the first six weapon slots.
const int CHOOSABLE_WEAPONS = 6;

struct PlayCommand {
    // -1 to 1: full reverse to full ahead, full left to full right.
    float throttle = 0;
    float steer = 0;
    // Where the turret points, in field coordinates.
    float aimX = 0, aimY = 0;
    // Throttle and Reverse held together: the throttle reads 0, yet both pedals
    // pull and the tank creeps ahead, as it always has.
    bool bothPedals = false;
    bool boost = false;
    bool fireGun = false;     // held
    bool fireWeapon = false;  // held
    // Pressed this tick:
    bool previousWeapon = false;
    bool nextWeapon = false;
    bool chooseWeapon[CHOOSABLE_WEAPONS] = {};  // the key of weapon N + 1
};

// How a field is stored: a stick or pedal axis (-1 to 1), a place on the field,
// or one bit.
enum PlayFieldKind { PLAY_AXIS, PLAY_AIM, PLAY_BUTTON };

// Every field of the command, once, in the order a replay stores each kind: the
// replay's packer and unpacker and the quantizer walk this list, so a field
// added to the command and here is recorded, and the replay tests fail for one
// added to the command only. visit(kind, field) takes a float& or a bool&.
template <class Command, class Visit>
constexpr void forEachPlayField(Command& cmd, Visit&& visit) {
    visit(PLAY_AXIS, cmd.throttle);
    visit(PLAY_AXIS, cmd.steer);
    visit(PLAY_AIM, cmd.aimX);
    visit(PLAY_AIM, cmd.aimY);
    visit(PLAY_BUTTON, cmd.boost);
    visit(PLAY_BUTTON, cmd.fireGun);
    visit(PLAY_BUTTON, cmd.fireWeapon);
    visit(PLAY_BUTTON, cmd.previousWeapon);
    visit(PLAY_BUTTON, cmd.nextWeapon);
    visit(PLAY_BUTTON, cmd.bothPedals);
    for (int n = 0; n < CHOOSABLE_WEAPONS; ++n) visit(PLAY_BUTTON, cmd.chooseWeapon[n]);
}

// How many fields of each kind the list above holds.
struct PlayFieldCounts {
    int axes = 0, aims = 0, buttons = 0;
};

constexpr PlayFieldCounts playFieldCounts() {
    PlayCommand cmd;
    PlayFieldCounts n;
    forEachPlayField(cmd, [&n](PlayFieldKind kind, auto&) {
        if (kind == PLAY_AXIS) ++n.axes;
        else if (kind == PLAY_AIM) ++n.aims;
        else ++n.buttons;
    });
    return n;
}

const int PLAY_AXES = playFieldCounts().axes;
const int PLAY_AIMS = playFieldCounts().aims;
const int PLAY_BUTTONS = playFieldCounts().buttons;
