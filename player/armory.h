// The armory: one record per weapon slot, in slot order, and the slot handling.
#pragma once

#include "input/play_command.h"
#include "player/ammo.h"

struct Player;

struct WeaponInfo {
    int kind;                   // the item kind a crate names it by
    const char* icon;           // its picture in the HUD
    int pickupAmmo;             // rounds one crate adds
    int dropWeight;             // how many of 100 crates hold it
    const char* pickupMessage;  // null: no crate holds this weapon
    void (*fire)(Player*);
};

extern const WeaponInfo ARMORY[];
extern const int ARMORY_SLOTS;


// The crates that are no weapon repair the tank; their share of 100 crates.
const int HEAL_DROP_WEIGHT = 14;

// The slot a crate of this kind loads, or -1.
int armorySlotOfKind(int kind);

// Appends one empty slot per armory record to the World.
void addArmorySlots();

// What a collected crate gives: ammunition for its weapon (which is then
// selected) or a repair of the tank.
void grantPickup(int kind);
// The weapon of the selected slot, while the right button is held and the gun is ready.
void fireSelectedWeapon(Player* p, bool triggerHeld);
void selectSlotStep(int direction);
// Previous, next and the weapon keys of the command.
void selectWeapon(const PlayCommand& cmd);
