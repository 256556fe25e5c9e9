// Projectiles in flight: launched, moved, hitting jeeps and the tank.
#pragma once

#include "world/projectile.h"

struct Jeep;

void initProjectile(Projectile* p, float x, float y, float angle, int kind, Jeep* target);
// A new projectile, initialised and appended to the World's projectiles.
Projectile* launchProjectile(float x, float y, float angle, int kind, Jeep* target);
void stepProjectiles();
void updateProjectile(Projectile* p);
void projectileBlast(Projectile* p);
void killProjectile(Projectile* p);
void purgeProjectiles();
