// The armory: one record per weapon slot, in slot order, and the slot handling.
#pragma once

#include "player/ammo.h"

struct Player;

struct WeaponInfo {
    int kind;                   // the item kind a crate names it by
    const char* icon;           // its picture in the HUD
    int pickupAmmo;             // rounds one crate adds
    const char* pickupMessage;  // null: no crate holds this weapon
    void (*fire)(Player*);
};

extern const WeaponInfo ARMORY[];
extern const int ARMORY_SLOTS;


// The slot a crate of this kind loads, or -1.
int armorySlotOfKind(int kind);

// Appends one empty slot per armory record to the World.
void addArmorySlots();

// What a collected crate gives: ammunition for its weapon (which is then
// selected) or a repair of the tank.
void grantPickup(int kind);
// The weapon of the selected slot, while the right button is held and the gun is ready.
void fireSelectedWeapon(Player* p);
void selectSlotStep(int direction);
void selectWeaponFromInput();  // wheel, Ctrl, Alt and the number keys from 1
