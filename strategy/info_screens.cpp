/*
 * Builds the rows behind the system menu's information lists and hands each set to BrowseList,
 * together with a view, a list screen and the sheet or window that opens for a picked row. Every
 * builder fills rows up to a fixed capacity and returns how many it filled, and BrowseList uses
 * that count as the list length. Relation columns are read from the house-to-house or
 * house-to-power tables, and kNoRelation fills any column with no pair to read. The acting person
 * in uiState decides which house and castle come first and who counts as a subordinate.
 */
#include "strategy/info_screens.h"

#include <cstdint>

#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "widgets/castle_windows.h"
#include "widgets/house_lists.h"
#include "widgets/house_window.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// Relation columns that do not apply: the lists show them as dashes.
const int32_t kNoRelation = 999;

// A house counts as in play only when its id is in the table and it has a head, so slot 0 never
// counts.
bool HouseExists(int house) { return house > 0 && IsValidHouseId(house) && houses[house].head > 0; }

void SetRelationValues(ListRow& row, int32_t a, int32_t b, int32_t c, int32_t d) {
    row.values[0] = a;
    row.values[1] = b;
    row.values[2] = c;
    row.values[3] = d;
}

// The four first words of the house's stand towards the power, or dashes
// when either has no place in the relation table.
void SetPowerRelationValues(ListRow& row, int house, int power) {
    // House 0 or an id outside the tables would index powerRelations out of range, so such rows
    // get four dashes instead.
    if (house <= 0 || !IsValidHouseId(house) || !IsValidPowerId(power)) {
        SetRelationValues(row, kNoRelation, kNoRelation, kNoRelation, kNoRelation);
        return;
    }
    const PowerRelation& r = powerRelations[house][power];
    SetRelationValues(row, r.treaty, r.married, r.friendship, r.contribution);
}

void ClearRows(ListRow* rows, int count) {
    // Value-initialises each row so that stale ids and values from the stack array never reach the
    // list.
    for (int i = 0; i < count; ++i) rows[i] = ListRow{};
}

int BuildPersonInformationRows(ListRow* rows, int subordinatesOnly) {
    const int acting = uiState.actingPerson;
    const bool actingValid = IsValidPersonId(acting);
    // Person 0 is every unnamed officer at once and has no row of his own.
    return FillVisiblePersonRows(rows, acting, 0, [&](int, const Person& p) {
        // With subordinatesOnly other than 1, every visible person passes. With 1, a person passes
        // when the acting person is his superior or his dispatching master, and no one passes when
        // the acting id is invalid.
        return subordinatesOnly != 1 ||
               (actingValid && (p.superior == acting || p.dispatchingMaster == acting));
    });
}

void AddCastleRow(ListRow* rows, int& count, bool* listed, int castle) {
    // Castles beyond the list's capacity are dropped silently and stay unmarked in listed.
    if (count >= kCastleListRows) return;
    listed[castle] = true;
    ListRow& row = rows[count++];
    row.id = castle;
    CastleRowKnowledge(row) = GetPlayerKnowledgeOfCastle(castle);
}

int BuildCastleInformationRows(ListRow* rows) {
    ClearRows(rows, kCastleListRows);
    // listed keeps a castle from appearing twice, because the first passes overlap with the final
    // pass that takes every castle on the map.
    bool listed[kCastleSlots] = {};
    int count = 0;
    const int acting = uiState.actingPerson;
    if (IsValidPersonId(acting)) {
        const int here = persons[acting].location;
        // The castle the acting person stands in leads the list, whoever owns it.
        if (IsCastleOnMap(here)) AddCastleRow(rows, count, listed, here);
    }
    const int own = ActingPersonHouseInTable();
    auto addHouse = [&](int house) {
        for (int c = 1; c < kCastleSlots; ++c) {
            if (!listed[c] && IsCastleOnMap(c) && castles[c].house == house) AddCastleRow(rows, count, listed, c);
        }
    };
    // The own house's castles come before every other house's; when own is 0 or a house not in
    // play, this pass is skipped.
    if (HouseExists(own)) addHouse(own);
    for (int h = 1; h < kHouseSlots; ++h) {
        if (h != own && HouseExists(h)) addHouse(h);
    }
    // Whatever is left belongs to no house in play: unowned castles, and any
    // whose owner word names no existing house.
    for (int c = 1; c < kCastleSlots; ++c) {
        if (!listed[c] && IsCastleOnMap(c)) AddCastleRow(rows, count, listed, c);
    }
    return count;
}

int BuildDaimyoRows(ListRow* rows) {
    ClearRows(rows, kHouseListRows);
    const int own = ActingPersonHouseInTable();
    int count = 0;
    // The own house's row carries dashes, having no relation with itself.
    if (own > 0) {
        ListRow& row = rows[count++];
        row.id = own;
        SetRelationValues(row, kNoRelation, kNoRelation, kNoRelation, kNoRelation);
    }
    for (int h = 1; h < kHouseSlots && count < kHouseListRows; ++h) {
        if (h == own || !HouseExists(h)) continue;
        ListRow& row = rows[count++];
        row.id = h;
        // Example: with own house 3, the row of house 7 shows houseRelations[3][7] (treaty,
        // married, friendship and debt), the view from the acting side.
        if (own > 0) {
            const HouseRelation& r = houseRelations[own][h];
            SetRelationValues(row, r.treaty, r.married, r.friendship, r.debt);
        } else {
            SetRelationValues(row, kNoRelation, kNoRelation, kNoRelation, kNoRelation);
        }
    }
    return count;
}

}  // namespace

void ShowPersonInformation(int subordinatesOnly) {
    ListRow rows[kPersonListRows];
    const int count = BuildPersonInformationRows(rows, subordinatesOnly);
    // Stable sorts: the house, sorted last, groups the list; location,
    // status and grade order each group.
    SortPersonList(rows, personSortGrade);
    SortPersonList(rows, personSortStatus);
    SortPersonList(rows, personSortLocation);
    SortPersonList(rows, personSortHouse);
    // Opens on the basic person columns; picking a row opens that person's sheet, and closing it
    // returns to the list.
    BrowseList(rows, count, PersonListView{personColumnsBasic, 0}, PickPersonFromList, ShowPersonSheet);
}

void ShowCastleInformation() {
    ListRow rows[kCastleListRows];
    const int count = BuildCastleInformationRows(rows);
    BrowseList(rows, count, CastleListView{castleColumnsRule, 0}, PickCastleInListOrMap, ShowCastleWindow);
}

void ShowDaimyoInformation() {
    // The counts and totals shown in the house list are refreshed first, so they match the castles
    // and persons as they stand now.
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    ListRow rows[kHouseListRows];
    const int count = BuildDaimyoRows(rows);
    BrowseList(rows, count, int32_t{houseColumnsRelations}, ShowHouseList,
               [](int house) { ShowHouseWindow(house, 0); });
}

void ShowLocalPowerInformation(int house, int viewOnly) {
    ListRow rows[kLocalPowerListRows];
    ClearRows(rows, kLocalPowerListRows);
    int count = 0;
    for (int p = 1; p < kPowerSlots && count < kLocalPowerListRows; ++p) {
        // Slots whose kind is 0 or below hold no local power and get no row.
        if (localPowers[p].kind <= 0) continue;
        ListRow& row = rows[count++];
        row.id = p;
        // State -1 marks a row that cannot be picked; 0 leaves it choosable.
        row.state = viewOnly == 1 ? -1 : 0;
        SetPowerRelationValues(row, house, p);
    }
    SortLocalPowerList(rows, powerSortKind);
    BrowseList(rows, count, int32_t{0}, ShowLocalPowerList, ShowLocalPowerRelations);
}

int ShowLocalPowerRelations(int power) {
    ListRow rows[kHouseListRows];
    ClearRows(rows, kHouseListRows);
    int count = 0;
    for (int h = 1; h < kHouseSlots && count < kHouseListRows; ++h) {
        if (!HouseExists(h)) continue;
        ListRow& row = rows[count++];
        row.id = h;
        // Every row here is read-only: the screen only shows the power's relations.
        row.state = -1;
        SetPowerRelationValues(row, h, power);
    }
    // The page starts at the first page and ends at the last page that count rows fill.
    ListPage page{0, LastListPage(count)};
    int32_t view = 0;
    return ShowHouseList(rows, &page, &view);
}
