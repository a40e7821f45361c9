// Castles are chosen on the castle list or on the map picker, the player
// switching between the two with X; local powers on their own list.
#pragma once

#include <cstdint>

#include "widgets/list_screen.h"

// Castle rows: id; state 0 choosable, 1 greyed (not pickable on the map);
// values[0] the ring on the map picker (0 none, 1 white, 2 green); ticked's
// place (int 9) the player's house's knowledge of the castle in months, 0 not
// surveyed.
inline int32_t& CastleRowRing(ListRow& row) { return row.values[0]; }
inline int32_t& CastleRowKnowledge(ListRow& row) { return row.ticked; }
inline int32_t CastleRowRing(const ListRow& row) { return row.values[0]; }
inline int32_t CastleRowKnowledge(const ListRow& row) { return row.ticked; }

enum CastleColumnSet : int32_t {
    castleColumnsRule = 0,
    castleColumnsForces = 1,
    castleColumnsDevelopment = 2,
    castleColumnsPrices = 3,
    castleColumnsAssets = 4,
};
const int kCastleColumnSets = 5;

struct CastleListView {
    int32_t columnSet;  // CastleColumnSet
    int32_t mapMode;    // 0 the list is current, 1 the map picker
};

// The other screen is wanted (the view's mode has been switched).
const int kCastlePickSwitch = 999;

// Larger values first unless noted.
enum CastleSortKey : int32_t {
    castleSortName = 0,           // smaller first
    castleSortHouse = 1,          // smaller first
    castleSortLordName = 2,       // smaller first
    castleSortOfficerCount = 3,
    castleSortTroops = 4,
    castleSortGold = 6,
    castleSortProvisions = 7,
    castleSortHorses = 8,
    castleSortGuns = 9,
    castleSortCannons = 10,
    castleSortWarships = 11,
    castleSortIronShips = 12,
    castleSortRoninCount = 13,
    castleSortDevelopmentRoom = 14,
    castleSortPopulation = 15,
    castleSortAgriculture = 16,
    castleSortCommerce = 17,
    castleSortDefence = 18,
    castleSortSmithing = 19,
    castleSortRanch = 20,
    castleSortCommanderName = 21,  // smaller first
    castleSortKnowledge = 22,
    castleSortRicePrice = 23,
    castleSortRiceStock = 24,
    castleSortHorsePrice = 25,
    castleSortHorseStock = 26,
    castleSortGunPrice = 27,
    castleSortGunStock = 28,
    castleSortCannonPrice = 29,
    castleSortCannonStock = 30,
    castleSortHasMine = 31,
    castleSortHasTradePort = 32,
    castleSortHarvest = 33,
    castleSortTraining = 34,
};

// FindInCastleList kinds: the text is looked for in the owner house's name,
// the corps commander's, the lord's or the castle's.
enum CastleSearchKind : int32_t {
    castleSearchHouse = 0,
    castleSearchCommander = 1,
    castleSearchLord = 2,
    castleSearchName = 3,
};

// Local-power rows: id; state; values[2] (int 4) friendship with the viewing
// house, values[3] (int 5) its contribution (999 none).
inline int32_t& PowerRowFriendship(ListRow& row) { return row.values[2]; }
inline int32_t& PowerRowContribution(ListRow& row) { return row.values[3]; }
inline int32_t PowerRowFriendship(const ListRow& row) { return row.values[2]; }
inline int32_t PowerRowContribution(const ListRow& row) { return row.values[3]; }
// A friendship or contribution that does not apply.
const int32_t kPowerRowNoValue = 999;

enum LocalPowerSortKey : int32_t {
    powerSortName = 0,           // smaller first
    powerSortFriendship = 4,
    powerSortKind = 8,           // smaller first
    powerSortScale = 9,
    powerSortTroops = 10,
    powerSortUnitType = 11,      // smaller first
    powerSortTraining = 12,
    powerSortLocation = 13,
    powerSortContribution = 14,
    powerSortState = 100,        // smaller first
};

// castle_list.cpp
// The castle picked; kCastlePickSwitch when the player asks for the map (the
// view's mode is then 1); 0 on a right click or a closed window. rows holds
// kCastleListRows rows.
int ShowCastleList(ListRow* rows, ListPage* page, CastleListView* view);
// The castle picked on the list or the map picker, whichever the view's mode
// names, going over to the other each time the player switches; 0 on a
// right click, a closed window or a game quitting at a switch.
int PickCastleInListOrMap(ListRow* rows, ListPage* page, CastleListView* view);
void SortCastleList(ListRow* rows, int key);
void FindInCastleList(ListRow* rows, int kind);
// The row names a castle of the table that still stands: only such a castle
// is drawn and picked on the map, and only it challenges in a sort.
bool IsCastleRowOnMap(const ListRow& row);

// castle_picker_screen.cpp
// The castle clicked on the map; kCastlePickSwitch when the player asks for
// the list (mode 0); -1 on a right click or a window closed during a frame;
// 0 when the game was already quitting.
int PickCastleOnMap(ListRow* rows, ListPage* ignored, CastleListView* view);

// local_power_list.cpp
// The power picked, 0 on a right click or a closed window. rows holds
// kLocalPowerListRows rows; the view is not used.
int ShowLocalPowerList(ListRow* rows, ListPage* page, int32_t* view);
void SortLocalPowerList(ListRow* rows, int key);
