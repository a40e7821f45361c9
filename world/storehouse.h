// The player's storehouse ("倉庫"): how many of each item he keeps without
// carrying it.
#pragma once

#include <cstdint>

#include "world/master_defs.h"

// One count per item id: ids 1 to 199 are used, words 0, 200 and 201 stay 0.
// A count is never negative and has no cap of its own. Saved and loaded raw
// in id order.
extern int32_t storehouse[kItemSlots];

struct ListRow;
struct ListPage;

// storehouse.cpp
// One row for each item 1..199 the player keeps (id, price in values[0],
// count in values[1]) in id order over kItemListRows rows; the page's last
// page is set.
void BuildStorehouseItemList(ListRow* rows, ListPage* page);
// The item picked in the storehouse list, 0 when the player backs out.
int ChooseStorehouseItem();
// Equips the acting person's carried slot (0..4) from the storehouse: the
// picked item takes the slot and the one it held goes back; backing out
// puts the held item back and empties the slot.
void EquipItemFromStorehouse(int slot);
