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

void initProjectile(Projectile* p, float x, float y, float angle, int kind, Jeep* target);
// A new projectile, initialised and appended to the World's projectiles.
Projectile* launchProjectile(float x, float y, float angle, int kind, Jeep* target);
void stepProjectiles();
void updateProjectile(Projectile* p);
void projectileBlast(Projectile* p);
void killProjectile(Projectile* p);
void purgeProjectiles();
