// The fire functions of the armory's weapons (the machine gun is in player.h).
#pragma once

struct Player;

void fireMissile(Player* p);
void fireHomingMissile(Player* p);
void fireFlame(Player* p);
void fireZapGun(Player* p);
void fireLaser(Player* p);
void fireNuke(Player* p);
