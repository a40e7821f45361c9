// The smaller pick lists: items, tactics (with the routine that decides which
// tactics a battle unit has and may use now), formations and battle units.
#pragma once

#include <cstdint>

#include "widgets/list_screen.h"

// Item rows: id, state (0 pickable, else greyed), values[0] a price or worth
// shown under "値", values[1] a count shown under "持数".
struct ItemListView {
    int32_t columnSet;  // 0 or 1
    int32_t pickedRow;  // set to the row index of the pick
    int32_t showMoney;  // 1: the acting person's gold in the bar
};

// Larger values first unless noted.
enum ItemSortKey : int32_t {
    itemSortName = 0,       // smaller first
    itemSortKind = 1,       // smaller first
    itemSortGrade = 2,
    itemSortStat = 3,
    itemSortEffect = 4,
    itemSortValue = 5,      // smaller first
    itemSortCount = 6,
    itemSortTactic = 7,
    itemSortSecretArt = 8,
    itemSortFormation = 9,
};

// Tactic rows: id a skill id, state 0 usable or 1 greyed.
struct TacticListView {
    int32_t unused;
    int32_t pickedRow;        // set to the row index of the pick
    int32_t strategyPoints;   // shown after "軍略"
};

enum TacticListKind : int32_t {
    tacticsEngagementUnit = 0,  // commands and tactics of the whole unit in an engagement
    tacticsEngagementSlot = 1,  // tactics of one officer slot in an engagement
    tacticsMapOnField = 2,      // map tactics of a unit standing on a cell
    tacticsSkillOnCell = 3,     // skills used on a target cell
    tacticsMapInBase = 4,       // map tactics of a unit inside a base or castle
};
const int kTacticRowsPerPage = 10;

// item_lists.cpp
// The item picked (pickedRow set), 0 on a right click or a closed window.
// rows holds kItemListRows rows.
int ShowItemList(ListRow* rows, ListPage* page, ItemListView* view);
void SortItemList(ListRow* rows, int key);

// tactic_list.cpp
// A window over the scene: the skill picked (pickedRow set), 0 on a right
// click or a closed window. rows holds kTacticListRows rows.
int ShowTacticList(ListRow* rows, ListPage* page, TacticListView* view);
// Fills the rows with the unit's tactics for the kind, greying those it
// cannot use now; returns the last page of the 10-row list. place: the
// engagement's terrain code, 99 elsewhere.
int ListUsableTactics(ListRow* rows, int unit, int slot, int place, int kind);
// Appends the person's qualifying tactics that are not listed yet; returns
// the new count (at most 299 rows).
int AddPersonTactics(ListRow* rows, int person, int kind, int count);

// formation_list_screen.cpp
// The formation picked, 0 on a right click or a closed window. rows holds
// kFormationListRows rows.
int ShowFormationList(ListRow* rows, ListPage* page);
// The unit picked, 0 on a right click or a closed window. view: the column
// set 0..2. rows holds kBattleUnitListRows rows.
int ShowBattleUnitList(ListRow* rows, ListPage* page, int32_t* view);
