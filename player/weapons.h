// The fire functions: the machine gun and the armory's weapons.
#pragma once

struct Player;

// The left button: the machine gun beside the turret ring, never out of ammunition.
void fireMachineGun(Player* p, bool triggerHeld);

void fireMissile(Player* p);
void fireHomingMissile(Player* p);
void fireFlame(Player* p);
void fireZapGun(Player* p);
void fireLaser(Player* p);
void fireNuke(Player* p);
