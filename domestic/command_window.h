// The pieces every castle command's window is made of: the frame over the
// strategy map, its captions, numbers and items. The pointer warps the
// settings allow are the shell's WarpPointer (shell/frame.h).
#pragma once

#include <cstdint>

#include "shell/frame.h"
#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/record_upkeep.h"

// command_window.cpp
// Waits for the frame, reads the input and draws the strategy map with the
// menu font and colour set; false when the screen must return because the
// window was closed or the game is quitting.
bool BeginCommandFrame();
// Draws the pointer and presents the frame.
void EndCommandFrame();
// false once the game is quitting or the player's death has ended it: every
// command window then returns.
bool CommandScreenGoesOn();
// Dark grey 14-pixel captions and numbers of a command window.
void DrawCommandText(int x, int y, const char* text);
void DrawCommandNumber(int x, int y, int value);
// One "label value" line in the windows' grey: the number at x + valueDx.
void DrawCommandValue(int x, int y, int valueDx, const char* label, int value);
// A menu item (state 0 active, -1 inert, else grey) that reports code while
// it is hovered; the other codes pass through.
int HoverCommandItem(int hovered, int x, int y, const char* label, int state, int code);

// A small menu window of entries 20 pixels apart from (x + 10, y + 10), each
// greyed where greyed[i] is 1; the hovered entry's index, -1 when none.
int DrawEntryMenu(int x, int y, int w, int h, const char* const* labels, const int32_t* greyed, int count);
// The price of a request in influence (発言力). With too little, the message
// lackHead + price + "必要です。(現発言力" + influence + ")" and 0; else the
// question askHead + price + askTail + influence + ")": 1 on yes.
int AskInfluencePrice(int person, int price, const char* lackHead, const char* askHead, const char* askTail);

// A castle choice: one row per castle on the map that listed(castle) admits,
// pickable with a white ring where pickable(castle) holds, else grey; the
// player's knowledge of each. Returns the row count.
template <class Listed, class Pickable>
int FillCastleChoice(ListRow* rows, Listed listed, Pickable pickable) {
    for (int i = 0; i < kCastleListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int c = 1; c <= kLastCastle && count < kCastleListRows; ++c) {
        if (!IsCastleOnMap(c) || !listed(c)) continue;
        ListRow& row = rows[count++];
        row.id = c;
        const bool can = pickable(c);
        row.state = can ? 0 : 1;
        CastleRowRing(row) = can ? 1 : 0;
        CastleRowKnowledge(row) = GetPlayerKnowledgeOfCastle(c);
    }
    return count;
}
// The same over every castle on the map.
template <class Pickable>
int FillCastleChoice(ListRow* rows, Pickable pickable) {
    return FillCastleChoice(rows, [](int) { return true; }, pickable);
}
// Where a castle choice stands between its showings: its page, its column
// set and whether the list or the map is current.
struct CastleChoicePlace {
    ListPage page;
    CastleListView view;
};
// A choice's first showing: its first page, on the map.
CastleChoicePlace MapFirstPlace(int count);
// The choice shown where place stands (and left standing where the player
// leaves it), until he takes a castle of a pickable row: its id, or 0 when he
// backs out or the game is quitting. A command that shows the choice again
// after a pick passes the same place, so it comes back where he left it.
int ChooseCastleOnMapFirst(ListRow* rows, int count, CastleChoicePlace* place);
// One showing of the choice, from its first page on the map.
int ChooseCastleOnMapFirst(ListRow* rows, int count);

// A command window's input after its frame: a right click closes it; a left
// click on an item (hovered not nothing) runs choose(hovered), and the pointer
// goes back where it was unless choose returns false to close the window.
// false when the window closes, also once the screens stop going on.
template <class Choose>
bool TakeCommandClick(int hovered, int nothing, Choose choose) {
    if (IsMouseButtonPressed(1, kPressEdge)) return false;
    if (IsMouseButtonPressed(0, kPressEdge) && hovered != nothing) {
        const int px = uiState.pointerX, py = uiState.pointerY;
        if (!choose(hovered)) return false;
        WarpPointer(px, py);
    }
    return CommandScreenGoesOn();
}

// A menu of entries run until it closes: greyed each frame as
// availability(person, greyed) says, a click on an entry taken as
// TakeCommandClick takes it, with choose(entry).
template <int N, class Choose>
void RunEntryMenu(int x, int y, int w, int h, const char* const (&labels)[N], int person,
                  void (*availability)(int person, int32_t* greyed), Choose choose) {
    while (BeginCommandFrame()) {
        int32_t greyed[N];
        availability(person, greyed);
        const int hovered = DrawEntryMenu(x, y, w, h, labels, greyed, N);
        EndCommandFrame();
        if (!TakeCommandClick(hovered, -1, choose)) return;
    }
}

// A person choice: the kPersonListRows rows cleared, then one row with the
// viewer's relations for every person 1..1999 keep(id) admits, in id order.
// Returns the row count.
template <class Keep>
int FillPersonChoice(ListRow* rows, int viewer, Keep keep) {
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        if (!keep(id)) continue;
        ListRow& row = rows[count++];
        row.id = id;
        SetPersonRowRelations(row, viewer);
    }
    return count;
}
// The list on its basic columns for one pick: the person picked, 0 when the
// player backs out.
int PickPersonChoice(ListRow* rows, int count);
// The same list where page and view stand, left where the player leaves it,
// so that a list shown again comes back there.
int PickPersonChoice(ListRow* rows, ListPage* page, PersonListView* view);
// Such a list's first showing: its first page, on the basic columns.
PersonListView CommandChoiceView();
