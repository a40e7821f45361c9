/*
 * Runs the item pick list, a paged window over ListRow slots filled by the caller, with two column
 * sets. Set 0 shows kind, grade, stat with its bonus, a price and a count; set 1 shows effect,
 * tactic, secret art and formation. Each frame, ShowItemList draws the headers of the current set
 * and the rows, and notes the hovered name, header and buttons. On a left click it returns the
 * picked item, steps the column set, or reorders the rows through SortItemList. The price and
 * count come from the row; the rest is read from itemDefs by the row's id.
 */
#include "widgets/item_lists.h"

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

const int kInk = 55;          // column values and headers
const int kItemColumnSets = 2;
// Marks a column drawn in both column sets, the name.
const int kBothSets = -1;

// The item list's words, by ItemDef.kind and ItemDef.stat.
const char* const kKindWords[] = {nullptr, "武器", "防具", "馬", "書物", "茶器", "他", "薬"};
const char* const kStatWords[] = {nullptr, "軍采", "武勇", "謀才", "政治", "足軽",
                                  "騎馬", "弓兵", "鉄砲", "水軍", "武芸", "体力"};
// Taken from the arrays, so the bounds tests below follow the tables' lengths.
const int kKindWordCount = sizeof kKindWords / sizeof kKindWords[0];
const int kStatWordCount = sizeof kStatWords / sizeof kStatWords[0];

struct ItemColumn {
    int set;  // kBothSets or the column set
    int x;
    const char* header;
    int key;  // ItemSortKey
};
// Sets 0 and 1 reuse x positions from 140 on; only the columns of the current set and the
// both-sets name are drawn.
const ItemColumn kItemColumns[] = {
    {kBothSets, 10, "名称", itemSortName},
    {0, 140, "種別", itemSortKind},
    {0, 190, "価値", itemSortGrade},
    {0, 240, "能力", itemSortStat},
    {0, 540, "値", itemSortValue},
    {0, 600, "持数", itemSortCount},
    {1, 140, "効果", itemSortEffect},
    {1, 355, "戦術", itemSortTactic},
    {1, 450, "秘技", itemSortSecretArt},
    {1, 545, "陣形", itemSortFormation},
};

// A row's item, or nullptr when its id names no slot of the item table.
const ItemDef* RowItem(const ListRow& row) {
    return row.id > 0 && IsValidItemId(row.id) ? &itemDefs[row.id] : nullptr;
}

// Rows without a valid item sort as the empty text.
const char* RowItemName(const ListRow& row) { return RowItem(row) != nullptr ? itemNames[row.id] : ""; }

int ItemSortValue(const ListRow& row, int key) {
    const ItemDef* def = RowItem(row);
    switch (key) {
        // The price and count come from the row and are read even when the row names no item.
        case itemSortValue: return row.values[0];
        case itemSortCount: return row.values[1];
        default: break;
    }
    // Every other key reads itemDefs and gives 0 when the row names no item.
    if (def == nullptr) return 0;
    switch (key) {
        case itemSortKind: return def->kind;
        case itemSortGrade: return def->grade;
        case itemSortStat: return def->stat;
        case itemSortEffect: return def->effect;
        case itemSortTactic: return def->tactic;
        case itemSortSecretArt: return def->secretArt;
        case itemSortFormation: return def->formation;
        default: return 0;
    }
}

void Value(int x, int y, const char* text) {
    if (text != nullptr) DrawTextAt(x, y, text, kInk, kInk, kInk, font14);
}

void Number(int x, int y, int value) { DrawNumber(x, y, value, kInk, kInk, kInk, font14); }

// The columns of one row after its name; names only for ids their tables hold.
void DrawItemValues(const ListRow& row, int y, int columnSet) {
    const ItemDef* def = RowItem(row);
    if (columnSet == 0) {
        if (def != nullptr) {
            if (def->kind > 0 && def->kind < kKindWordCount) Value(140, y, kKindWords[def->kind]);
            Number(195, y, def->grade);
            if (def->stat > 0 && def->stat < kStatWordCount) Value(240, y, kStatWords[def->stat]);
            // The bonus shows for any positive stat, even one past the word table; a stat of 12,
            // for example, shows "+" and the bonus without a word.
            if (def->stat > 0) {
                Value(280, y, "+");
                Number(290, y, def->bonus);
            }
        }
        // Drawn for every non-empty row, whether or not it names an item.
        Number(540, y, row.values[0]);
        Number(600, y, row.values[1]);
        return;
    }
    // Set 1 shows nothing after the name for a row that names no item.
    if (def == nullptr) return;
    Value(140, y, ListTableText(effectNames, def->effect));
    Value(355, y, ListTableText(skillNames, def->tactic));
    Value(450, y, ListTableText(skillNames, def->secretArt));
    Value(545, y, ListTableText(formationNames, def->formation));
}

}  // namespace

void SortItemList(ListRow* rows, int key) {
    ListRow temp[kItemListRows];
    // Names ascending; the key's value plays no further part.
    if (key == itemSortName) {
        SortListRows(rows, kItemListRows, temp, [](const ListRow& a, const ListRow& b) {
            return CompareListNames(RowItemName(a), RowItemName(b)) < 0;
        });
        return;
    }
    if (key < itemSortName || key > itemSortFormation) {
        // No such key: the rows only close up.
        SortListRows(rows, kItemListRows, temp, [](const ListRow&, const ListRow&) { return false; });
        return;
    }
    // Kind and price sort ascending, every other key descending; prices 300 and 120, for example,
    // put 120 first.
    const bool smallerFirst = key == itemSortKind || key == itemSortValue;
    SortListRows(rows, kItemListRows, temp, [key, smallerFirst](const ListRow& a, const ListRow& b) {
        const int va = ItemSortValue(a, key);
        const int vb = ItemSortValue(b, key);
        return smallerFirst ? va < vb : va > vb;
    });
}

int ShowItemList(ListRow* rows, ListPage* page, ItemListView* view) {
    // A set word out of range falls back to 0 before the first draw.
    if (view->columnSet < 0 || view->columnSet >= kItemColumnSets) view->columnSet = 0;
    WarpPointerToListNames();
    while (BeginListFrame()) {
        // Wrapped at the top of each frame, so a page stepped by TurnListPage is back in range
        // before any row is read.
        WrapListPage(*page);
        DrawListWindow();

        int sortKey = -1;
        for (const ItemColumn& c : kItemColumns) {
            if (c.set != kBothSets && c.set != view->columnSet) continue;
            if (DrawListHeaderButton(c.x, c.header)) sortKey = c.key;
        }

        int pickedRow = -1;
        const int first = page->page * kListRowsPerPage;
        for (int i = 0; i < kListRowsPerPage; ++i) {
            const int index = first + i;
            // A negative or past-the-end index ends the page's rows here.
            if (index < 0 || index >= kItemListRows) break;
            const ListRow& row = rows[index];
            if (row.id <= 0) continue;
            const int y = kListFirstRowY + kListRowStep * i;
            DrawListRowBands(row, y);
            DrawListSkillCount(row, y);
            // Only rows that name a valid item can be picked; the others still draw their values.
            if (RowItem(row) != nullptr && DrawListPickName(15, y, itemNames[row.id], row.state)) {
                pickedRow = index;
            }
            DrawItemValues(row, y, view->columnSet);
        }

        const int paging = DrawListPagingButtons(*page);
        const int onColumnSet = DrawSmallListColumnSetButton();
        DrawListPageNumber(*page, 270, true);
        if (view->showMoney == 1) {
            DrawMenuItem(450, kListBarY, "所持金", -1);
            const int acting = uiState.actingPerson;
            if (IsValidPersonId(acting)) DrawMenuNumber(500, kListBarY, persons[acting].gold, -1);
        }
        EndListFrame();

        // The right click is checked first, so it closes the list even when a left click lands in
        // the same frame.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        const bool leftClick = IsMouseButtonPressed(0, kPressEdge) != 0;
        if (leftClick) {
            // A pick takes precedence over the column-set button and any header in the same click.
            if (pickedRow >= 0) {
                view->pickedRow = pickedRow;
                return rows[pickedRow].id;
            }
            // Stepping past set 1 is wrapped back into range on the next line.
            if (onColumnSet) ++view->columnSet;
            WrapListColumnSet(view->columnSet, kItemColumnSets);
            // The sort runs after the set change; the key was taken from the headers drawn this
            // frame.
            if (sortKey >= 0) SortItemList(rows, sortKey);
        }
        // The paging buttons act through TurnListPage with this frame's click state; the page is
        // wrapped at the start of the next frame.
        TurnListPage(page, paging, leftClick);
    }
    // Reached only when BeginListFrame reports that the window closed.
    return 0;
}
