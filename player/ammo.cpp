/*
 * Spends the selected slot's ammo; taking 5 from 3 leaves 0, not -2.
 */
#include "player/ammo.h"

#include "world/world.h"

void consumeAmmo(int amount) {
    WeaponSlot& slot = world.weaponSlots[world.selectedSlot];
    slot.ammo -= amount;
    if (slot.ammo <= 0) {
        slot.ammo = 0;
        world.selectedSlot = UNLIMITED_SLOT;
    }
}
