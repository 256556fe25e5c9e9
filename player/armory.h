// The armory: one record per thing a crate can hold, the weapons first in slot
// order, and the slot handling.
#pragma once

#include "input/play_command.h"
#include "player/ammo.h"

struct Player;

struct ArmoryItem {
    int kind;                   // the item kind a crate names it by
    const char* icon;           // its picture in the HUD; null: no weapon, no slot
    int pickupAmmo;             // rounds one crate adds
    float repair;               // life one crate gives back to the tank
    int dropWeight;             // how many of 100 crates hold it
    const char* pickupMessage;  // null: no crate holds it
    void (*fire)(Player*);      // null: no weapon
};

extern const ArmoryItem ARMORY[];
extern const int ARMORY_ITEMS;
// The weapons: the first rows of ARMORY, one slot each.
extern const int ARMORY_SLOTS;

// The row of ARMORY a crate of this kind holds, or -1; a weapon's row is its slot.
int armoryRowOfKind(int kind);

// Appends one empty slot per armory record to the World.
void addArmorySlots();

// What a collected crate gives: ammunition for its weapon (which is then
// selected), a repair of the tank, and its message.
void grantPickup(int kind);
// The weapon of the selected slot, while the right button is held and the gun is ready.
void fireSelectedWeapon(Player* p, bool triggerHeld);
void selectSlotStep(int direction);
// Previous, next and the weapon keys of the command.
void selectWeapon(const PlayCommand& cmd);
