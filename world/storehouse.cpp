/*
 * Defines the storehouse counts and swaps items between a person's carried slot and the
 * storehouse.
 */
#include "world/storehouse.h"

#include "world/person.h"
#include "world/world_queries.h"

int32_t storehouse[kItemSlots];

bool IsStorableItem(int item) { return item > 0 && item < kItemIdEnd; }

void EquipFromStorehouse(int person, int slot, int item) {
    int32_t& held = personItems[person].held[slot];
    // Returning the old item first lets re-equipping the same item succeed even when its count is
    // 0.
    if (IsStorableItem(held)) ++storehouse[held];
    held = 0;
    if (IsStorableItem(item) && storehouse[item] > 0) {
        held = item;
        --storehouse[item];
    }
    RecomputePersonAbilities(person);
}
