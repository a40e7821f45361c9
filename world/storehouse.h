// The player's storehouse ("倉庫"): how many of each item he keeps without
// carrying it.
#pragma once

#include <cstdint>

#include "world/master_defs.h"

// The most the storehouse keeps of one item: a command that would add past
// it does not take the item in.
const int32_t kStorehouseCap = 99;

// One count per item id: ids 1 to 199 are used, words 0, 200 and 201 stay 0.
// A count is never negative. Saved and loaded raw in id order.
extern int32_t storehouse[kItemSlots];

// Only ids 1..199 have a storehouse count; anything else is never counted.
bool IsStorableItem(int item);
// The person's carried slot (0..4) takes the item out of the storehouse and
// the item it held goes back in; with item 0, or one the storehouse does not
// hold, the slot is left empty.
void EquipFromStorehouse(int person, int slot, int item);
