// Dead records stay in their lists for a while and are cleared out now and then.
#pragma once

#include <deque>
#include <vector>

// The World's purge timers start here; after each purge they wind up to PURGE_EVERY.
const float FIRST_PURGE_AFTER = 50;
const float PURGE_EVERY = 60;

// Counts the timer down by one step; true, with the timer wound up again, when a purge is due.
bool purgeDue(float& timer, double step);

// Keeps the living records in their order and deletes the others, each after `farewell`
// has seen it (to let go of what still points at it).
template <class T, class IsAlive, class Farewell>
void purgeDead(std::deque<T*>& list, IsAlive isAlive, Farewell farewell) {
    std::deque<T*> living;
    std::vector<T*> dead;
    for (T* item : list) {
        if (isAlive(item)) living.push_back(item);
        else dead.push_back(item);
    }
    list.swap(living);
    for (T* item : dead) {
        farewell(item);
        delete item;
    }
}
