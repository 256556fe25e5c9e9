// The armory table, stepping through its loaded slots, and spending a slot's ammunition.
#include "game_fixture.h"
#include "player/ammo.h"
#include "player/armory.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct ArmoryTest : GameTest {};

}  // namespace

TEST(ArmoryTable, WeaponsComeFirstAndTheCratesShareOneHundred) {
    // The loop tells weapons from other rows by position alone, so these bounds must hold before
    // it starts.
    ASSERT_GT(ARMORY_SLOTS, 0);
    ASSERT_LE(ARMORY_SLOTS, ARMORY_ITEMS);
    int weights = 0;
    std::set<int> crateKinds;
    for (int row = 0; row < ARMORY_ITEMS; row++) {
        const ArmoryItem& item = ARMORY[row];
        SCOPED_TRACE(row);
        // A slot is drawn with its icon and fires: only the weapon rows have them.
        const bool weapon = row < ARMORY_SLOTS;
        EXPECT_EQ(item.fire != nullptr, weapon);
        EXPECT_EQ(item.icon != nullptr, weapon);
        if (!weapon) {
            EXPECT_EQ(item.pickupAmmo, 0);
        }
        EXPECT_GE(item.repair, 0);
        EXPECT_GE(item.dropWeight, 0);
        // A row without a message cannot come out of a crate. Its weight must be 0, and the checks
        // of its kind are skipped.
        if (!item.pickupMessage) {
            EXPECT_EQ(item.dropWeight, 0) << "a weight no crate can hold";
            continue;
        }
        // The roll walks the item kinds up to the heal's, each once.
        EXPECT_GE(item.kind, 0);
        EXPECT_LE(item.kind, ITEM_HEAL);
        // insert gives false in second when an earlier row already has this kind.
        EXPECT_TRUE(crateKinds.insert(item.kind).second) << "kind " << item.kind << " twice";
        EXPECT_EQ(armoryRowOfKind(item.kind), row);
        weights += item.dropWeight;
    }
    // With a sum of 100, each weight is that item's chance in percent.
    EXPECT_EQ(weights, 100);
}

TEST_F(ArmoryTest, SelectSlotStep) {
    struct Case {
        const char* what;
        std::vector<int> ammo;
        int from;
        int direction;
        int expected;
    };
    // Slot 0 can be selected even when empty, so it is where both directions end up when no loaded
    // slot lies ahead. The last slot is the exception: stepping forward from a loaded 5 stays on
    // 5.
    const Case cases[] = {
        {"all empty, forward keeps 0", {0, 0, 0, 0, 0, 0}, 0, +1, 0},
        {"all empty, back keeps 0", {0, 0, 0, 0, 0, 0}, 0, -1, 0},
        {"2 and 4 loaded: 0 -> 2", {0, 0, 5, 0, 5, 0}, 0, +1, 2},
        {"2 and 4 loaded: 2 -> 4", {0, 0, 5, 0, 5, 0}, 2, +1, 4},
        {"2 and 4 loaded: past the last loaded back to 0", {0, 0, 5, 0, 5, 0}, 4, +1, 0},
        {"2 and 4 loaded: 4 -> 2", {0, 0, 5, 0, 5, 0}, 4, -1, 2},
        {"2 and 4 loaded: 2 -> 0", {0, 0, 5, 0, 5, 0}, 2, -1, 0},
        {"only 5 loaded: 0 -> 5", {0, 0, 0, 0, 0, 1}, 0, +1, 5},
        {"only 5 loaded: clamped on the loaded last slot", {0, 0, 0, 0, 0, 1}, 5, +1, 5},
        {"neighbour loaded", {0, 3, 0, 0, 0, 0}, 0, +1, 1},
        {"back from 1 always reaches 0", {0, 3, 0, 0, 0, 0}, 1, -1, 0},
        {"back skips empties to a loaded one", {0, 3, 0, 0, 0, 7}, 5, -1, 1},
    };
    for (const Case& c : cases) {
        // Each case sets the ammunition and the selected slot anew, so none depends on the one
        // before.
        setArmory(c.ammo, c.from);
        selectSlotStep(c.direction);
        EXPECT_EQ(world.selectedSlot, c.expected) << c.what;
    }
}

TEST_F(ArmoryTest, ConsumeAmmo) {
    struct Case {
        const char* what;
        int slot;
        int ammo;
        int amount;
        int expectedAmmo;
        int expectedSlot;
    };
    // Overdraw takes 5 from 2, which would leave -3, and must end at 0 on slot 0.
    const Case cases[] = {
        {"last round falls back to slot 0", 1, 1, 1, 0, 0},
        {"rounds left keep the slot", 2, 35, 1, 34, 2},
        {"overdraw is put back to 0", 3, 2, 5, 0, 0},
        {"slot 0 never goes negative", 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // The other slots are empty, so only the slot under test has rounds to spend.
        std::vector<int> ammo(6, 0);
        ammo[c.slot] = c.ammo;
        setArmory(ammo, c.slot);
        consumeAmmo(c.amount);
        // Reads the slot that fired, since the selection may have moved to 0 by now.
        EXPECT_EQ(world.weaponSlots[c.slot].ammo, c.expectedAmmo) << c.what;
        EXPECT_EQ(world.selectedSlot, c.expectedSlot) << c.what;
    }
}
