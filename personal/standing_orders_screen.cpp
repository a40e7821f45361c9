/*
 * Lists the acting person's direct subordinates a page at a time, with their standing orders,
 * beside a window of his own gold and stocks, and lets the player change those orders. Each frame
 * the list is rebuilt and the page clamped. DrawOrdersWindow then returns a hover code that packs
 * a row and column as row * 4 + column, or a page-turn code. The click callback decodes that code
 * into the person sheet, ChangeKind, ChangeTarget or ChangeAmount. Picking a kind goes straight on
 * to the target pop-up and, for supplies, the amount, unless the game is quitting.
 */
#include "personal/standing_orders.h"

#include <algorithm>
#include <cstdio>

#include "domestic/command_window.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "widgets/person_sheet.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace {

// Shown both for persons with no order and for targets that name nothing.
const char* const kNoOrder = "－－－－";
// Indexed by order kind, so index 2 is skill training.
const char* const kKindLabels[] = {kNoOrder, "能力修行", "技能修行", "物資購入", "物資売却", "物品購入", "偵察", "募兵"};
const char* const kAbilityLabels[] = {"体力", "軍才", "武勇", "謀才", "政治", "武芸",
                                      "足軽", "騎馬", "弓兵", "鉄砲", "水軍"};
const char* const kSupplyLabels[] = {"兵糧", "軍馬", "鉄砲"};
// ShowPopupMenu's mark of an entry left out.
const char* const kAbsent = "0";

const int kOrdersX = 110, kOrdersY = 10, kOrdersW = 390, kOrdersH = 460;
const int kOrdersPointerX = 120, kOrdersPointerY = 20;
const int kKindX = 160, kTargetX = 230, kAmountX = 330;
const int kBarY = 440, kNextX = 60, kPageNumberX = 310;
const int kStocksX = 510, kStocksY = 10, kStocksW = 120, kStocksH = 120, kStockValueDx = 40;
const int kLastItemKind = 10;

// What a click on the window means: a row's column, or a page turn.
enum OrdersColumn : int32_t { columnName = 0, columnKind = 1, columnTarget = 2, columnAmount = 3 };
const int kColumns = 4;
// The page codes are above any row code: the largest row code is 20 * 4 + 3 = 83.
const int kPreviousPage = 1000, kNextPage = 1001;

// Replaces hovered with code only when DrawMenuNumber returns 1.
int HoverNumber(int hovered, int x, int y, int value, int code) {
    return DrawMenuNumber(x, y, value, 0) == 1 ? code : hovered;
}

// Each cell's code is row * kColumns + column, so the kind cell on row 3 gets 13. The target cell
// appears only when the kind has a target label, and the amount cell only for supply orders. Cells
// that are not drawn can never be clicked.
int DrawOrderRow(int hovered, int row, int person) {
    const Person& p = persons[person];
    const int x = kOrdersX, y = kOrdersY + 10 + 20 * row;
    hovered = HoverCommandItem(hovered, x + 10, y, fullNames[person], 0, row * kColumns + columnName);
    hovered = HoverCommandItem(hovered, x + kKindX, y, StandingOrderKindLabel(p.standingOrder), 0,
                               row * kColumns + columnKind);
    const char* target = StandingOrderTargetLabel(p.standingOrder, p.standingOrderTarget);
    if (target != nullptr) hovered = HoverCommandItem(hovered, x + kTargetX, y, target, 0, row * kColumns + columnTarget);
    if (p.standingOrder == standingBuySupplies || p.standingOrder == standingSellSupplies) {
        hovered = HoverNumber(hovered, x + kAmountX, y, p.standingOrderAmount, row * kColumns + columnAmount);
    }
    return hovered;
}

void DrawStocks(int acting) {
    const Person& a = persons[acting];
    DrawWindowFrame(kStocksX, kStocksY, kStocksW, kStocksH, 255);
    const char* const labels[] = {"金", "兵糧", "軍馬", "鉄砲", "兵"};
    const int values[] = {a.gold, a.provisions, a.horses, a.guns, a.troops};
    for (int k = 0; k < 5; ++k) DrawCommandValue(kStocksX + 10, kStocksY + 10 + 20 * k, kStockValueDx, labels[k], values[k]);
}

int DrawOrdersWindow(const int32_t* ids, int count, int page) {
    const int x = kOrdersX, y = kOrdersY;
    DrawWindowFrame(x, y, kOrdersW, kOrdersH, 255);
    int hovered = -1;
    const int first = page * kOrdersRowsPerPage;
    for (int row = 0; row < kOrdersRowsPerPage && first + row < count; ++row) {
        hovered = DrawOrderRow(hovered, row, ids[first + row]);
    }
    // Both page buttons are disabled (flag 1) when LastListPage gives 0.
    const int turning = LastListPage(count, kOrdersRowsPerPage) > 0 ? 0 : 1;
    hovered = HoverCommandItem(hovered, x + 10, y + kBarY, "前頁", turning, kPreviousPage);
    hovered = HoverCommandItem(hovered, x + kNextX, y + kBarY, "次頁", turning, kNextPage);
    char number[16];
    // The page number is shown 1-based.
    std::snprintf(number, sizeof number, "-%d-", page + 1);
    DrawCommandText(x + kPageNumberX, y + kBarY, number);
    return hovered;
}

// A pop-up position 1..n as an index 0..n-1; a right click takes the first.
int PopupIndex(int position) { return std::max(position - 1, 0); }

// Whatever InputNumber returns is clamped to 100..10000 by SetStandingOrderAmount.
void ChangeAmount(int person) { SetStandingOrderAmount(person, InputNumber(1, 0)); }

// The pop-up offered follows the person's current kind. A pick that SetStandingOrderTarget refuses
// leaves the old target in place.
void ChangeTarget(int person) {
    switch (persons[person].standingOrder) {
    case standingAbilityTraining: {
        const char* const* a = kAbilityLabels;
        // Positions 1..11 map to abilities 0..10 in kAbilityLabels order.
        SetStandingOrderTarget(person, PopupIndex(ShowPopupMenu(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                                                                a[9], a[10])));
        break;
    }
    case standingBuySupplies:
    case standingSellSupplies: {
        const char* const* s = kSupplyLabels;
        // Only the three supplies are offered. After a pick the amount is asked for right away.
        SetStandingOrderTarget(person, PopupIndex(ShowPopupMenu(s[0], s[1], s[2], kAbsent, kAbsent, kAbsent,
                                                                kAbsent, kAbsent, kAbsent, kAbsent, kAbsent)));
        if (uiState.quitFlag == 0) ChangeAmount(person);
        break;
    }
    // A right click in the item list returns 0, which clears the goods item, since goods orders
    // accept 0.
    case standingBuyGoods: SetStandingOrderTarget(person, PickStandingOrderItem()); break;
    default: break;
    }
}

// The pop-up position is passed on unchanged as the kind, so positions 1 and 3..7 match the kind
// values. Scouting and recruiting have no target, so no target pop-up follows them.
void ChangeKind(int person) {
    // Skill training stays out of the menu: nothing here sets it.
    const int kind = ShowPopupMenu(kKindLabels[1], kAbsent, kKindLabels[3], kKindLabels[4], kKindLabels[5],
                                   kKindLabels[6], kKindLabels[7], kAbsent, kAbsent, kAbsent, kAbsent);
    SetStandingOrderKind(person, kind);
    if (kind != standingScouting && kind != standingRecruiting && uiState.quitFlag == 0) ChangeTarget(person);
}

}  // namespace

const char* StandingOrderKindLabel(int kind) {
    return kind > standingNone && kind <= standingRecruiting ? kKindLabels[kind] : kNoOrder;
}

// Returns nullptr for kinds outside ability training..buying goods, so DrawOrderRow draws no
// target cell for none, scouting or recruiting. The default branch covers both supply kinds, and
// the skill-training branch labels a target the person already holds.
const char* StandingOrderTargetLabel(int kind, int target) {
    if (kind < standingAbilityTraining || kind > standingBuyGoods) return nullptr;
    if (IsStandingOrderTargetValid(kind, target) == 0) return kNoOrder;
    switch (kind) {
    case standingAbilityTraining: return kAbilityLabels[target];
    case standingSkillTraining: return skillNames[target];
    case standingBuyGoods: return itemNames[target];
    default: return kSupplyLabels[target];
    }
}

// Clears every row, then fills them kind by kind from itemWeapon to kind 10, in id order within
// each kind. Items with grade 0 or below, or with the unsold flag, are skipped. values[0] is the
// price and values[1] the storehouse count. Once kItemListRows rows are filled, any further items
// are left out.
int BuildStandingOrderItemRows(ListRow* rows) {
    for (int i = 0; i < kItemListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int kind = itemWeapon; kind <= kLastItemKind; ++kind) {
        for (int item = 1; item < kItemIdEnd && count < kItemListRows; ++item) {
            const ItemDef& d = itemDefs[item];
            if (d.kind != kind || d.grade <= 0 || d.unsold != 0) continue;
            ListRow& row = rows[count++];
            row.id = item;
            row.values[0] = d.price;
            row.values[1] = storehouse[item];
        }
    }
    return count;
}

int PickStandingOrderItem() {
    ListRow rows[kItemListRows];
    const int count = BuildStandingOrderItemRows(rows);
    ListPage page{0, LastListPage(count)};
    ItemListView view{0, 0, 0};
    const int item = ShowItemList(rows, &page, &view);
    // A result outside 1..kItemIdEnd-1 becomes 0, which a goods order takes as having no item.
    return item > 0 && item < kItemIdEnd ? item : 0;
}

void RunStandingOrdersScreen() {
    const int acting = uiState.actingPerson;
    if (acting <= 0 || !IsValidPersonId(acting)) return;
    int32_t ids[personLimit];
    int page = 0;
    WarpPointer(kOrdersPointerX, kOrdersPointerY);
    while (BeginCommandFrame()) {
        const int count = ListOrderedSubordinates(acting, ids);
        const int lastPage = LastListPage(count, kOrdersRowsPerPage);
        // The list is rebuilt every frame, so if it shrinks the page is pulled back to the new
        // last page.
        page = std::min(page, lastPage);
        const int hovered = DrawOrdersWindow(ids, count, page);
        DrawStocks(acting);
        EndCommandFrame();
        const bool open = TakeCommandClick(hovered, -1, [&](int code) {
            if (code == kPreviousPage) {
                // Page turns wrap around: previous from the first page goes to the last page, and
                // next from the last page goes to the first.
                page = page > 0 ? page - 1 : lastPage;
            } else if (code == kNextPage) {
                page = page < lastPage ? page + 1 : 0;
            } else {
                // code / 4 is the row on the page and code % 4 the column. For example, code 13 on
                // page 1 (0-based) is ids[21 + 3] in the kind column.
                const int person = ids[page * kOrdersRowsPerPage + code / kColumns];
                switch (code % kColumns) {
                case columnName: ShowPersonSheet(person); break;
                case columnKind: ChangeKind(person); break;
                case columnTarget: ChangeTarget(person); break;
                default: ChangeAmount(person); break;
                }
            }
            // Every handled click keeps the screen open; the screen closes only when
            // TakeCommandClick itself returns false.
            return true;
        });
        if (!open) return;
    }
}
