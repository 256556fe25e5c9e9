/*
 * Holds the table of enemy kinds and finds a jeep's row in it.
 */
#include "world/jeep.h"

#include <iterator>

const EnemyKind ENEMY_KINDS[] = {
    {
        /* name */         "Jeep",
        /* animation */    "Data/Graphics/Jeep",
        /* bodyRadius */   40,
        /* hitRadius */    15,
        /* firingRange */  500,
        /* startSpeed */   5,
        /* cruiseSpeed */  3,
        /* hitPointsDie */ 12,
        /* shotSound */    "Data/Sounds/MachGun.ogg",
        /* score */        200,
    },
};
const int ENEMY_KIND_COUNT = static_cast<int>(std::size(ENEMY_KINDS));

const EnemyKind& kindOf(const Jeep* jeep) {
    // A kind outside the table, such as -1, falls back to JEEP_KIND, so the index stays in range.
    const int k = jeep->kind >= 0 && jeep->kind < ENEMY_KIND_COUNT ? jeep->kind : JEEP_KIND;
    return ENEMY_KINDS[k];
}
