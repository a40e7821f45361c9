// What every list screen shares: the row and page records the callers own,
// the stable selection sort, the move-to-front search, the pieces of the
// frame every list draws (window, row bands, paging bar), and the loop of the
// lists whose picks open a sheet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/list_row.h"
#include "world/person.h"

// Kept by the caller across calls, so a list reopened after a sheet shows
// the same page.
struct ListPage {
    int32_t page;      // 0-based
    int32_t lastPage;  // (rows - 1) / 20, 0 for an empty list
};

const int kListRowsPerPage = 20;
const int kListMovedInts = 10;  // sorting and searching move ints 0..9 only
const int kListFirstRowY = 40;
const int kListRowStep = 20;
const int kListBarY = 450;

// Row buffer sizes the screens and their sorts scan.
const int kPersonListRows = personLimit;
const int kCastleListRows = 350;
const int kHouseListRows = 400;
const int kLocalPowerListRows = 400;
const int kItemListRows = 200;
const int kTacticListRows = 300;
const int kFormationListRows = 50;
const int kBattleUnitListRows = 50;

// The last page of a list of n rows at perPage rows a page.
inline int LastListPage(int rowCount, int perPage = kListRowsPerPage) {
    return rowCount > 0 ? (rowCount - 1) / perPage : 0;
}

// Moves ints 0..9 of src onto dst and clears them in src.
void MoveListRow(ListRow& dst, ListRow& src);

// The stable selection sort of every list: once per slot the first remaining
// row that may lead is the candidate, and a remaining row that may challenge
// (with another id) replaces it only when strictly better. Winners fill the
// temporary buffer from the front; rows that never may lead follow in their
// previous order; the rest of the buffer is cleared (ints 0..9). Ties keep
// their order, so successive sorts combine with the last key as the main one.
// temp must hold count rows.
template <class CanLead, class CanChallenge, class Better>
void SortListRows(ListRow* rows, int count, ListRow* temp, CanLead canLead,
                  CanChallenge canChallenge, Better better) {
    for (int i = 0; i < count; ++i) temp[i] = ListRow{};
    int placed = 0;
    while (true) {
        int best = -1;
        for (int i = 0; i < count; ++i) {
            if (rows[i].id > 0 && canLead(rows[i])) {
                best = i;
                break;
            }
        }
        if (best < 0) break;
        for (int i = best + 1; i < count; ++i) {
            const ListRow& r = rows[i];
            if (r.id <= 0 || r.id == rows[best].id || !canChallenge(r)) continue;
            if (better(r, rows[best])) best = i;
        }
        MoveListRow(temp[placed++], rows[best]);
    }
    for (int i = 0; i < count; ++i) {
        if (rows[i].id > 0) MoveListRow(temp[placed++], rows[i]);
    }
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < kListMovedInts; ++k) (&rows[i].id)[k] = (&temp[i].id)[k];
    }
}

// The plain form: every row takes part.
template <class Better>
void SortListRows(ListRow* rows, int count, ListRow* temp, Better better) {
    auto any = [](const ListRow&) { return true; };
    SortListRows(rows, count, temp, any, any, better);
}

// Moves the rows with an id above 0 that match to the front, in their order;
// the others follow in theirs. temp must hold count rows.
template <class Matches>
void MoveMatchingRowsToFront(ListRow* rows, int count, ListRow* temp, Matches matches) {
    for (int i = 0; i < count; ++i) temp[i] = ListRow{};
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        if (rows[i].id > 0 && matches(rows[i])) MoveListRow(temp[placed++], rows[i]);
    }
    for (int i = 0; i < count; ++i) {
        if (rows[i].id > 0) MoveListRow(temp[placed++], rows[i]);
    }
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < kListMovedInts; ++k) (&rows[i].id)[k] = (&temp[i].id)[k];
    }
}

// Texts a list compares bytewise (32-byte Shift-JIS names); -1, 0, 1.
int CompareListNames(const char* a, const char* b);

// The entry of a name or word table (entry 0 included: an empty slot shows
// the table's own word for nothing), or nullptr when the id names no entry,
// so that a field whose id lies outside its table shows nothing.
template <size_t N, size_t M>
const char* ListTableText(const char (&table)[N][M], int id) {
    return id >= 0 && static_cast<size_t>(id) < N ? table[id] : nullptr;
}

// --- the frame ---------------------------------------------------------------
// Puts the pointer on the name column (x 40 at its height) unless the
// settings forbid moving it.
void WarpPointerToListNames();
// Frame discipline of every list: waits for the frame, pumps messages,
// updates the play clock and polls input. false when the list must return
// because the window was closed or the game is quitting.
bool BeginListFrame();
// The menu font and colour of every list and the full-screen window.
void DrawListWindow();
// The green then the blue band under a row at y.
void DrawListRowBands(const ListRow& row, int y);
// "S" and the count at the row's left edge when above 0.
void DrawListSkillCount(const ListRow& row, int y);

// Hovered action of the paging buttons.
enum ListPagingHover : int32_t { listHoverNone = 0, listHoverPrevious = 1, listHoverNext = 2 };
// "前項" (left + 20) and "次項" (left + 70) as menu items on the bar at y,
// greyed when the list has one page; returns the hovered one. A full-screen
// list's bar starts at the screen's left edge; a window's at its own.
int DrawListPagingButtons(const ListPage& page, int left = 0, int y = kListBarY);
// "－" page + 1 "/" lastPage + 1 "－" from x (at x, +20, +40, +60, +80);
// withLast false leaves out "/" and the last page ("－" page + 1 "－" at x,
// x + 20, x + 40).
void DrawListPageNumber(const ListPage& page, int x, bool withLast, int y = kListBarY);
// A page below 0 becomes the last, one past the last becomes 0.
void WrapListPage(ListPage& page);
// A left click on "前項"/"次項" (the hover DrawListPagingButtons returned)
// or LEFT/RIGHT turns the page, which then wraps.
void TurnListPage(ListPage* page, int pagingHover, bool leftClick);
// Draws the cursor and presents the frame.
void EndListFrame();

// --- header line and bar, continued -------------------------------------------
const int kListHeaderY = 10;
// A sortable header: a grey text button on the header line; 1 while hovered.
int DrawListHeaderButton(int x, const char* label);
// "表示項目(Z)" as a menu item on the bar (x 110); 1 while hovered.
int DrawListColumnSetButton();
// A set below 0 becomes the last of setCount sets, one past the last becomes 0.
void WrapListColumnSet(int32_t& set, int setCount);

// --- the small pick lists (items, tactics, formations, battle units) ----------
// A row's name: a text button when the row can be picked (state 0), grey
// (105, 105, 105) text otherwise; 1 while it is hovered.
int DrawListPickName(int x, int y, const char* name, int state);
// Their column-set button: "表示項目" as a text button on the bar (x 120);
// 1 while it is hovered.
int DrawSmallListColumnSetButton();

// --- a list whose picks open a sheet ------------------------------------------
// false once the game is quitting: every list screen then returns.
bool ListScreensGoOn();
// After a sheet closes: false when the game is quitting, else a short pause
// so that the click that closed the sheet is not taken by the list.
bool PauseBeforeListReturns();
// The list screens whose every pick opens a sheet or window and comes back
// to the list: showList(rows, &page, &view) shows the rowCount rows and
// returns the id picked (0 or less when the player backs out), openSheet(id)
// opens its sheet, and the list comes back on the page and column set the
// player left it at, until he backs out or the game quits. Each call starts
// on the first page with its own page and view.
template <class View, class ShowList, class OpenSheet>
void BrowseList(ListRow* rows, int rowCount, View view, ShowList showList, OpenSheet openSheet) {
    ListPage page{0, LastListPage(rowCount)};
    while (ListScreensGoOn()) {
        const int picked = showList(rows, &page, &view);
        if (picked <= 0 || !ListScreensGoOn()) return;
        openSheet(picked);
        if (!PauseBeforeListReturns()) return;
    }
}

// --- multiple pick -----------------------------------------------------------
// Rows with an id above 0 that are ticked.
int CountTickedListRows(const ListRow* rows, int count);
// Ticks or unticks the row and keeps the running count in step.
void ToggleListTick(ListRow& row, int& tickedCount);
// "決定" (x 500), then "(" count "/" maxPick ")" at x 540, 550, 580, 590, 620:
// a text button while minPick <= count <= maxPick, else grey and inert.
// 1 while the active button is hovered.
int DrawListDecideButton(int tickedCount, int minPick, int maxPick);
