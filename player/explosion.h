// Destruction of a jeep and hits on the tank.
#pragma once

class GSprite;
struct Jeep;
struct Player;

// Missiles and the tank's own end destroy every jeep nearer than this.
const float BLAST_RADIUS = 250;

void explodeJeep(Jeep* jeep);
void hitPlayer(Player* player);

// The fireball shared by the blasts: grows fivefold over 100 ticks while it fades in 50.
GSprite* spawnFireball(float x, float y, float scale);
