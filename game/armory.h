// The armory: one record per weapon slot, in slot order, and the slot handling.
#pragma once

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

// The missile: it never runs out, and an emptied weapon falls back to it.
const int UNLIMITED_SLOT = 0;

// The slot a crate of this kind loads, or -1.
int armorySlotOfKind(int kind);

// Appends one empty slot per armory record to the World.
void addArmorySlots();

void consumeAmmo(int amount);
void selectSlotStep(int direction);
void selectWeaponFromInput();  // wheel, Ctrl, Alt and the number keys from 1
