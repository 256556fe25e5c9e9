#include "player/armory.h"

#include "core/translate.h"
#include "player/weapons.h"
#include "world/tank.h"
#include "world/world.h"

#include <algorithm>
#include <iterator>

// The zap gun comes before the laser, although its item kind is the higher.
// Drop weights are shares of 100 crates. The World keeps a pickup message in
// English; the HUD shows it in the player's language.
const ArmoryItem ARMORY[] = {
    {
        /* kind */          ITEM_MISSILE,
        /* icon */          "Data/Graphics/Weapons/Missile.png",
        /* pickupAmmo */    0,
        /* repair */        0,
        /* dropWeight */    0,
        /* pickupMessage */ nullptr,
        /* fire */          fireMissile,
    },
    {
        /* kind */          ITEM_HOMING,
        /* icon */          "Data/Graphics/Weapons/HomingMissile.png",
        /* pickupAmmo */    8,
        /* repair */        0,
        /* dropWeight */    25,
        /* pickupMessage */ N_("Received Homing Missiles!"),
        /* fire */          fireHomingMissile,
    },
    {
        /* kind */          ITEM_FLAMETHROWER,
        /* icon */          "Data/Graphics/Weapons/Flamethrower.png",
        /* pickupAmmo */    35,
        /* repair */        0,
        /* dropWeight */    25,
        /* pickupMessage */ N_("You got Flamethrower ammo!"),
        /* fire */          fireFlame,
    },
    {
        /* kind */          ITEM_ZAP,
        /* icon */          "Data/Graphics/Weapons/ZapGun.png",
        /* pickupAmmo */    40,
        /* repair */        0,
        /* dropWeight */    20,
        /* pickupMessage */ N_("Zap gun stashed in your armory!"),
        /* fire */          fireZapGun,
    },
    {
        /* kind */          ITEM_LASER,
        /* icon */          "Data/Graphics/Weapons/LaserGun.png",
        /* pickupAmmo */    90,
        /* repair */        0,
        /* dropWeight */    10,
        /* pickupMessage */ N_("Devastating Laser gun received!"),
        /* fire */          fireLaser,
    },
    {
        /* kind */          ITEM_NUKE,
        /* icon */          "Data/Graphics/Weapons/NuclearMissile.png",
        /* pickupAmmo */    1,
        /* repair */        0,
        /* dropWeight */    6,
        /* pickupMessage */ N_("ATTENTION: You have the Nuclear Missile!"),
        /* fire */          fireNuke,
    },
    // The crates that are no weapon repair the tank.
    {
        /* kind */          ITEM_HEAL,
        /* icon */          nullptr,
        /* pickupAmmo */    0,
        /* repair */        20,
        /* dropWeight */    14,
        /* pickupMessage */ N_("Healed!"),
        /* fire */          nullptr,
    },
};

const int ARMORY_ITEMS = static_cast<int>(std::size(ARMORY));
const int ARMORY_SLOTS = ARMORY_ITEMS - 1;  // all but the heal

int armoryRowOfKind(int kind) {
    for (int row = 0; row < ARMORY_ITEMS; row++) {
        if (ARMORY[row].pickupMessage && ARMORY[row].kind == kind) return row;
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

void selectWeapon(const PlayCommand& cmd) {
    // The wheel and its key are one binding each of the same action: both in one tick step once.
    if (cmd.previousWeapon) selectSlotStep(-1);
    if (cmd.nextWeapon) selectSlotStep(+1);

    // Weapon 1 picks slot 0, weapon 2 slot 1, and so on.
    for (int slot = 0; slot < ARMORY_SLOTS && slot < CHOOSABLE_WEAPONS; slot++) {
        if (!cmd.chooseWeapon[slot]) continue;
        if (slot == UNLIMITED_SLOT || world.weaponSlots[slot].ammo > 0) world.selectedSlot = slot;
    }
}

void grantPickup(int kind) {
    const int row = armoryRowOfKind(kind);
    if (row < 0) return;
    const ArmoryItem& item = ARMORY[row];
    if (row < ARMORY_SLOTS) {
        if (row >= static_cast<int>(world.weaponSlots.size())) return;
        world.weaponSlots[row].ammo += item.pickupAmmo;
        world.selectedSlot = row;
    }
    if (item.repair > 0 && world.player)
        world.player->life = std::min(world.player->life + item.repair, TANK_MAX_LIFE);
    world.pickupMessage = item.pickupMessage;
}

void fireSelectedWeapon(Player* p, bool triggerHeld) {
    // A machine-gun shot in this tick has already set the cool-down.
    if (p->fireCooldown != 0 || !triggerHeld) return;
    if (world.selectedSlot >= 0 && world.selectedSlot < ARMORY_SLOTS)
        ARMORY[world.selectedSlot].fire(p);
}
