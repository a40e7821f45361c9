// The storehouse list: the player picks an item he keeps, or one to carry.
#pragma once

#include "world/storehouse.h"

struct ListRow;
struct ListPage;

// storehouse_screen.cpp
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
