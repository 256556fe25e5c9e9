/*
 * Turns presses of the fire actions into firing that lasts until the next press. latchFiring flips
 * the latches and writes them into the play command, while releaseFiring clears them all; both
 * switch off through letGo, which logs the length and resets the count.
 */
#include "input/firing.h"

#include "core/log.h"
#include "core/translate.h"

const FiringModeRow FIRING_MODES[FIRING_MODE_COUNT] = {
    {FIRING_HOLD, "hold", N_("Hold")},
    {FIRING_TOGGLE, "toggle", N_("Toggle")},
};

const LatchedFire LATCHED_FIRE[LATCHED_FIRE_COUNT] = {
    {ACTION_FIRE_GUN, &PlayCommand::fireGun, "machine gun"},
    {ACTION_FIRE_WEAPON, &PlayCommand::fireWeapon, "weapon"},
};

FiringMode firingMode = FIRING_HOLD;
FiringLatch firingLatch;

FiringMode firingModeNamed(const std::string& name) {
    for (const FiringModeRow& row : FIRING_MODES)
        if (name == row.name) return row.id;
    return FIRING_HOLD;
}

static void letGo(FiringLatch& latch, int i) {
    if (!latch.on[i]) return;
    latch.on[i] = false;
    logLine(std::string("Firing: ") + LATCHED_FIRE[i].logName + " off after " +
            std::to_string(latch.ticksOn[i]) + " ticks");
    latch.ticksOn[i] = 0;
}

void latchFiring(FiringMode mode, FiringLatch& latch, const TickCommand& cmd, PlayCommand& play) {
    if (mode != FIRING_TOGGLE) return;
    for (int i = 0; i < LATCHED_FIRE_COUNT; ++i) {
        const LatchedFire& row = LATCHED_FIRE[i];
        if (cmd.wentDown[row.action]) {
            if (latch.on[i]) {
                letGo(latch, i);
            } else {
                latch.on[i] = true;
                logLine(std::string("Firing: ") + row.logName + " on");
            }
        }
        // Counted after the flip, so the starting tick counts and the stopping one does not: on at
        // tick 10 and off at tick 15 logs 5.
        if (latch.on[i]) ++latch.ticksOn[i];
        // Assigned rather than ORed, so a button still held after the stopping press does not go
        // on firing.
        play.*row.field = latch.on[i];
    }
}

void releaseFiring(FiringLatch& latch) {
    for (int i = 0; i < LATCHED_FIRE_COUNT; ++i) letGo(latch, i);
}
