/*
 * Paces the purges; a timer landing exactly on zero waits another step.
 */
#include "world/purge.h"

bool purgeDue(float& timer, double step) {
    timer -= step;
    if (timer < 0) {
        timer = PURGE_EVERY;
        return true;
    }
    return false;
}
