#include "world/projectile.h"

#include <iterator>

// Flames are launched small and a little varied, and swell and fade as they burn.
const ProjectileKindInfo PROJECTILE_KINDS[] = {
    // name, speed, life, reach, hit, picture, count, scale, scale roll, grow to, over,
    // alpha, fade, blur, launch sound, gain, hit sound, count, gain
    {"Missile", 16, 100, REACH_HIT, HIT_BLAST, "Data/Graphics/Missile.png", 0, 2, 0, 0, 0, 1, 0,
     true, "Data/Sounds/ShootRocket.ogg", 1.0f, nullptr, 0, 0},
    {"Bullet", 16, 100, REACH_HIT, HIT_WEAR, "Data/Graphics/Missile.png", 0, 0.5f, 0, 0, 0, 1, 0,
     true, nullptr, 0, nullptr, 0, 0},
    {"HomingMissile", 16, 100, REACH_HIT, HIT_BLAST, "Data/Graphics/HomingMissile.png", 0, 2, 0,
     0, 0, 1, 0, true, "Data/Sounds/ShootRocket.ogg", 1.0f, nullptr, 0, 0},
    {"Flame", 3, 220, REACH_BODY, HIT_BURN, "Data/Graphics/Flame", 3, 0.1f, 50, 10, 200, 0.6f,
     200, false, "Data/Sounds/FlamethrowerLoop.ogg", 0.5f, "Data/Sounds/Soldier", 5, 0.7f},
};
const int PROJECTILE_KIND_COUNT = static_cast<int>(std::size(PROJECTILE_KINDS));

const ProjectileKindInfo& kindOf(const Projectile* p) {
    const int k = p->kind >= 0 && p->kind < PROJECTILE_KIND_COUNT ? p->kind : Missile;
    return PROJECTILE_KINDS[k];
}
