// Everything that flies: bullets, missiles, homing missiles and flames.
#pragma once

#include <cstdint>

class GSprite;
struct Jeep;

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
    Jeep* target = nullptr;
    // Set when the jeeps' purge deleted the target: acts as a dead target.
    bool targetLost = false;
};
