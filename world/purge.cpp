/*
 * Paces the purges; a timer at exactly 0 waits one more step.
 */
#include "world/purge.h"

#include "core/timestep.h"

bool purgeDue(float& timer) {
    timer -= timeStep;
    if (timer < 0) {
        timer = PURGE_EVERY;
        return true;
    }
    return false;
}
