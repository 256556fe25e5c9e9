// Destruction of a jeep and hits on the tank.
#pragma once

struct Jeep;
struct Player;

void explodeJeep(Jeep* jeep);
void hitPlayer(Player* player);
