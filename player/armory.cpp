#include "player/armory.h"

#include "input/input.h"
#include "player/weapons.h"
#include "world/tank.h"
#include "world/world.h"

#include <algorithm>
#include <iterator>

// The zap gun comes before the laser, although its item kind is the higher.
const WeaponInfo ARMORY[] = {
    {ITEM_MISSILE, "Data/Graphics/Weapons/Missile.png", 0, nullptr, fireMissile},
    {ITEM_HOMING, "Data/Graphics/Weapons/HomingMissile.png", 8, "Received Homing Missiles!",
     fireHomingMissile},
    {ITEM_FLAMETHROWER, "Data/Graphics/Weapons/Flamethrower.png", 35,
     "You got Flamethrower ammo!", fireFlame},
    {ITEM_ZAP, "Data/Graphics/Weapons/ZapGun.png", 40, "Zap gun stashed in your armory!",
     fireZapGun},
    {ITEM_LASER, "Data/Graphics/Weapons/LaserGun.png", 90, "Devastating Laser gun received!",
     fireLaser},
    {ITEM_NUKE, "Data/Graphics/Weapons/NuclearMissile.png", 1,
     "ATTENTION: You have the Nuclear Missile!", fireNuke},
};

const int ARMORY_SLOTS = static_cast<int>(std::size(ARMORY));

int armorySlotOfKind(int kind) {
    for (int slot = 0; slot < ARMORY_SLOTS; slot++) {
        if (ARMORY[slot].pickupMessage && ARMORY[slot].kind == kind) return slot;
    }
    return -1;
}

void addArmorySlots() {
    for (int slot = 0; slot < ARMORY_SLOTS; slot++)
        world.weaponSlots.push_back(WeaponSlot{0, ARMORY[slot].kind});
}

void selectSlotStep(int direction) {
    const int count = (int)world.weaponSlots.size();
    int index = world.selectedSlot + direction;
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;

    for (;;) {
        const WeaponSlot& slot = world.weaponSlots[index];
        if (slot.ammo != 0 || index == UNLIMITED_SLOT) {
            world.selectedSlot = index;
            return;
        }
        // An empty limited weapon: keep looking in the same direction.
        const int next = index + direction;
        if (next >= count) {
            world.selectedSlot =
                world.weaponSlots[count - 1].ammo != 0 ? count - 1 : UNLIMITED_SLOT;
            return;
        }
        if (next < 0) {
            world.selectedSlot = UNLIMITED_SLOT;
            return;
        }
        index = next;
    }
}

void selectWeaponFromInput() {
    const float d = mousePrevWheel - mouseWheel;
    // The wheel and its key feed one call each, so both in one tick still step once.
    if (d > 0.9f || inputPressed[ALLEGRO_KEY_LCTRL]) selectSlotStep(-1);
    if (d < -0.9f || inputPressed[ALLEGRO_KEY_ALT]) selectSlotStep(+1);

    // Key 1 picks slot 0, key 2 slot 1, and so on.
    for (int slot = 0; slot < ARMORY_SLOTS; slot++) {
        if (!inputPressed[ALLEGRO_KEY_1 + slot]) continue;
        if (slot == UNLIMITED_SLOT || world.weaponSlots[slot].ammo > 0) world.selectedSlot = slot;
    }
}

static const float HEAL_AMOUNT = 20;

void grantPickup(int kind) {
    if (kind == ITEM_HEAL) {
        world.pickupMessage = "Healed!";
        if (world.player)
            world.player->life = std::min(world.player->life + HEAL_AMOUNT, TANK_MAX_LIFE);
        return;
    }
    const int slot = armorySlotOfKind(kind);
    if (slot < 0 || slot >= static_cast<int>(world.weaponSlots.size())) return;
    world.weaponSlots[slot].ammo += ARMORY[slot].pickupAmmo;
    world.selectedSlot = slot;
    world.pickupMessage = ARMORY[slot].pickupMessage;
}

void fireSelectedWeapon(Player* p) {
    // A machine-gun shot in this tick has already set the cool-down.
    if (p->fireCooldown != 0 || !inputDown[INPUT_SLOT_MOUSE2]) return;
    if (world.selectedSlot >= 0 && world.selectedSlot < ARMORY_SLOTS)
        ARMORY[world.selectedSlot].fire(p);
}
