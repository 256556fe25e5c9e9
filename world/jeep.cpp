#include "world/jeep.h"

#include <iterator>

const EnemyKind ENEMY_KINDS[] = {
    // name, animation, body, hit, range, start speed, cruise speed, hit-point die, shot, score
    {"Jeep", "Data/Graphics/Jeep", 40, 15, 500, 5, 3, 12, "Data/Sounds/MachGun.ogg", 200},
};
const int ENEMY_KIND_COUNT = static_cast<int>(std::size(ENEMY_KINDS));

const EnemyKind& kindOf(const Jeep* jeep) {
    const int k = jeep->kind >= 0 && jeep->kind < ENEMY_KIND_COUNT ? jeep->kind : JEEP_KIND;
    return ENEMY_KINDS[k];
}
