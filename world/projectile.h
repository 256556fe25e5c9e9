// Everything that flies: bullets, missiles, homing missiles and flames.
#pragma once

#include <cstdint>

class GSprite;

enum ProjectileKind {
    Missile = 0,
    Bullet = 1,
    HomingMissile = 2,
    Flame = 3,
};

struct Projectile {
    float x = 0, y = 0;
    float angle = 0;
    float speed = 16;
    GSprite* sprite = nullptr;
    float lifetime = 100;
    int32_t kind = 0;
    bool dead = false;
    // The jeep a homing missile steers to, by id (0: none); a jeep purged since
    // is not found and counts as dead.
    int32_t targetId = 0;
};
