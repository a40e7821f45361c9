#include "widgets/storehouse_screen.h"

#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "world/person.h"

namespace {

const int kCarriedSlots = 5;

// The storehouse list as the player sees it, the page at its start.
int PickFromStorehouse() {
    ListRow rows[kItemListRows];
    ListPage page{0, 0};
    BuildStorehouseItemList(rows, &page);
    ItemListView view{0, 0, 0};
    const int item = ShowItemList(rows, &page, &view);
    return IsStorableItem(item) ? item : 0;
}

}  // namespace

void BuildStorehouseItemList(ListRow* rows, ListPage* page) {
    for (int i = 0; i < kItemListRows; ++i) {
        for (int k = 0; k < kListMovedInts; ++k) (&rows[i].id)[k] = 0;
    }
    int count = 0;
    for (int item = 1; item < kItemIdEnd && count < kItemListRows; ++item) {
        if (storehouse[item] <= 0) continue;
        ListRow& row = rows[count++];
        row.id = item;
        row.values[0] = itemDefs[item].price;
        row.values[1] = storehouse[item];
    }
    page->lastPage = LastListPage(count);
}

int ChooseStorehouseItem() { return PickFromStorehouse(); }

void EquipItemFromStorehouse(int slot) {
    const int person = uiState.actingPerson;
    if (!IsValidPersonId(person) || slot < 0 || slot >= kCarriedSlots) return;
    const int picked = PickFromStorehouse();
    // A closed window is no choice: the game is ending, the slot stays.
    if (uiState.quitFlag != 0) return;
    EquipFromStorehouse(person, slot, picked);
}
