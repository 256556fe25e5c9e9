// Projectiles in flight: launched, moved, hitting jeeps and the tank.
#pragma once

#include "world/projectile.h"

void initProjectile(Projectile* p, float x, float y, float angle, int kind, int32_t targetId);
// A new projectile, initialised and appended to the World's projectiles.
Projectile* launchProjectile(float x, float y, float angle, int kind, int32_t targetId);
void stepProjectiles();
void updateProjectile(Projectile* p);
void projectileBlast(Projectile* p);
void killProjectile(Projectile* p);
void purgeProjectiles();
