// The house and corps lists.
#pragma once

#include <cstdint>

#include "widgets/list_screen.h"

// Corps rows: id the corps commander; values[0] (int 2) castles, values[1]
// subordinates, values[2] soldiers, values[3] loyalty (999 or more "---").
const int kCorpsListRows = 350;

// House rows: id; values[0] (int 2) the relation under "関係" (a Treaty, 999
// no viewing house), values[1] marriage (0 "無し", 1 "有り"), values[2]
// friendship (999 "---"), values[3] what some callers keep beside (the debt).
inline int32_t& HouseRowTreaty(ListRow& row) { return row.values[0]; }
inline int32_t& HouseRowMarried(ListRow& row) { return row.values[1]; }
inline int32_t& HouseRowFriendship(ListRow& row) { return row.values[2]; }
// A relation, marriage or friendship that does not apply.
const int32_t kHouseRowNoValue = 999;

// The house list's view word.
enum HouseColumnSet : int32_t {
    houseColumnsRelations = 0,
    houseColumnsStrength = 1,
};
const int kHouseColumnSets = 2;
const int kCorpsColumnSets = 1;

// Larger values first unless noted.
enum HouseSortKey : int32_t {
    houseSortName = 0,      // smaller first
    houseSortHeadName = 1,  // smaller first
    houseSortFame = 2,
    houseSortRelation = 3,
    houseSortFriendship = 4,
    houseSortOfficers = 5,
    houseSortTroops = 6,
    houseSortCastles = 7,
    houseSortMarriage = 8,
};

// Every key larger first, the commanders' names too.
enum CorpsSortKey : int32_t {
    corpsSortName = 0,
    corpsSortCastles = 1,
    corpsSortSubordinates = 2,
    corpsSortSoldiers = 3,
    corpsSortAchievement = 4,
    corpsSortLoyalty = 5,
    corpsSortPolicy = 6,
};

// house_lists.cpp
// The house picked, 0 on a right click or a closed window. rows holds
// kHouseListRows rows; view: the caller's HouseColumnSet. Refreshes the
// houses' totals on entry.
int ShowHouseList(ListRow* rows, ListPage* page, int32_t* view);
void SortHouseList(ListRow* rows, int key);
// The corps commander picked, 0 on a right click or a closed window. rows
// holds kCorpsListRows rows; view: the caller's column set (nullptr: the
// list keeps its own). The corps list has one set, which its "表示項目(Z)"
// steps round to itself.
int ShowCorpsList(ListRow* rows, ListPage* page, int32_t* view);
void SortCorpsList(ListRow* rows, int key);
// "無し", "同盟", "従属", "隷属" for a Treaty; nullptr for any other value.
const char* TreatyWord(int32_t treaty);
