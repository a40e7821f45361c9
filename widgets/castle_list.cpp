#include "widgets/castle_list.h"

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/strategy_map_view.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kCastleNameX = 15;
const int kMapButtonX = 190;
const int kPageNumberX = 270;
const int kSearchLimit = 10;
const int kValueGrey = 55;

// How a column's value is written.
enum ValueStyle : int32_t {
    styleNumber = 0,
    styleHasOrNot = 1,  // "有" / "無"
    styleHarvest = 2,   // "無" / "凶" / "豊"
};

struct CastleColumn {
    const char* header;
    int x;                   // the header's x; the value stands 5 px to its right
    int key;                 // CastleSortKey of the header
    int32_t Castle::*field;  // nullptr for the columns of the rule set
    int style;               // ValueStyle
    const char* unknown;     // what stands in for the value of a castle not surveyed
};

const CastleColumn kRuleColumns[] = {
    {"所属", 135, castleSortHouse, nullptr, styleNumber, nullptr},
    {"管轄", 260, castleSortCommanderName, nullptr, styleNumber, nullptr},
    {"城主", 410, castleSortLordName, nullptr, styleNumber, nullptr},
    {"諜報", 535, castleSortKnowledge, nullptr, styleNumber, nullptr},
};
const CastleColumn kForceColumns[] = {
    {"兵", 135, castleSortTroops, &Castle::troops, styleNumber, "??????"},
    {"金", 195, castleSortGold, &Castle::gold, styleNumber, "??????"},
    {"兵糧", 255, castleSortProvisions, &Castle::provisions, styleNumber, "??????"},
    {"軍馬", 315, castleSortHorses, &Castle::horses, styleNumber, "??????"},
    {"鉄砲", 375, castleSortGuns, &Castle::guns, styleNumber, "??????"},
    // Four signs: six would run into the 船 column 40 px on.
    {"大砲", 435, castleSortCannons, &Castle::cannons, styleNumber, "????"},
    {"船", 475, castleSortWarships, &Castle::warships, styleNumber, "????"},
    {"鉄船", 515, castleSortIronShips, &Castle::ironShips, styleNumber, "????"},
    {"錬度", 555, castleSortTraining, &Castle::training, styleNumber, "????"},
};
const CastleColumn kDevelopmentColumns[] = {
    {"人口", 135, castleSortPopulation, &Castle::population, styleNumber, "？"},
    {"開発", 195, castleSortDevelopmentRoom, &Castle::developmentRoom, styleNumber, "??????"},
    {"農業", 255, castleSortAgriculture, &Castle::agriculture, styleNumber, "????"},
    {"商業", 305, castleSortCommerce, &Castle::commerce, styleNumber, "????"},
    {"防御", 355, castleSortDefence, &Castle::defense, styleNumber, "????"},
    {"鍛冶", 405, castleSortSmithing, &Castle::smithing, styleNumber, "????"},
    {"牧場", 455, castleSortRanch, &Castle::ranch, styleNumber, "????"},
    {"仕官", 505, castleSortOfficerCount, &Castle::officerCount, styleNumber, "????"},
    {"浪人", 555, castleSortRoninCount, &Castle::roninCount, styleNumber, "????"},
};
const CastleColumn kPriceColumns[] = {
    {"米値", 135, castleSortRicePrice, &Castle::ricePrice, styleNumber, "????"},
    {"米庫", 185, castleSortRiceStock, &Castle::riceStock, styleNumber, "????"},
    {"馬値", 255, castleSortHorsePrice, &Castle::horsePrice, styleNumber, "????"},
    {"馬庫", 305, castleSortHorseStock, &Castle::horseStock, styleNumber, "????"},
    {"砲値", 355, castleSortGunPrice, &Castle::gunPrice, styleNumber, "????"},
    {"砲庫", 405, castleSortGunStock, &Castle::gunStock, styleNumber, "????"},
    {"大値", 455, castleSortCannonPrice, &Castle::cannonPrice, styleNumber, "????"},
    {"大庫", 505, castleSortCannonStock, &Castle::cannonStock, styleNumber, "????"},
};
const CastleColumn kAssetColumns[] = {
    {"鉱山", 135, castleSortHasMine, &Castle::hasMine, styleHasOrNot, "？"},
    {"貿易", 185, castleSortHasTradePort, &Castle::hasTradePort, styleHasOrNot, "？"},
    {"凶豊", 235, castleSortHarvest, &Castle::harvest, styleHarvest, "？"},
};

struct ColumnSet {
    const CastleColumn* columns;
    int count;
};
template <int N> constexpr ColumnSet Set(const CastleColumn (&columns)[N]) { return {columns, N}; }
const ColumnSet kColumnSets[kCastleColumnSets] = {
    Set(kRuleColumns), Set(kForceColumns), Set(kDevelopmentColumns), Set(kPriceColumns),
    Set(kAssetColumns),
};

const char* const kHarvestWords[] = {"無", "凶", "豊"};

bool IsCastleRowInTable(const ListRow& row) { return row.id > 0 && IsValidCastleId(row.id); }

// The castle field a numeric key orders by, nullptr for the other keys.
int32_t Castle::*SortField(int key) {
    for (const ColumnSet& set : kColumnSets) {
        for (int i = 0; i < set.count; ++i) {
            if (set.columns[i].key == key && set.columns[i].field != nullptr) return set.columns[i].field;
        }
    }
    return nullptr;
}

// What a castle row orders by: a name, or a number (larger first unless the
// key says smaller). A castle outside the table counts as "" and 0.
const char* SortName(const ListRow& row, int key) {
    if (!IsCastleRowInTable(row)) return "";
    const Castle& c = castles[row.id];
    switch (key) {
        case castleSortName: return castleNames[row.id];
        case castleSortLordName: return PersonName(c.lord);
        case castleSortCommanderName: return PersonName(c.corpsCommander);
        default: return "";
    }
}

int32_t SortNumber(const ListRow& row, int key, int32_t Castle::*field) {
    if (key == castleSortKnowledge) return CastleRowKnowledge(row);
    if (!IsCastleRowInTable(row)) return 0;
    if (key == castleSortHouse) return castles[row.id].house;
    return field != nullptr ? castles[row.id].*field : 0;
}

// True when challenger a is strictly better than candidate b by the key.
bool IsBetterCastleRow(const ListRow& a, const ListRow& b, int key, int32_t Castle::*field) {
    switch (key) {
        case castleSortName:
        case castleSortLordName:
        case castleSortCommanderName:
            return CompareListNames(SortName(a, key), SortName(b, key)) < 0;
        case castleSortHouse:
            return SortNumber(a, key, field) < SortNumber(b, key, field);
        default:
            if (key != castleSortKnowledge && field == nullptr) return false;
            return SortNumber(a, key, field) > SortNumber(b, key, field);
    }
}

// The name a search looks in, nullptr for a search kind that does not exist.
const char* SearchedName(const ListRow& row, int kind) {
    if (!IsCastleRowInTable(row)) return nullptr;
    const Castle& c = castles[row.id];
    switch (kind) {
        case castleSearchHouse: return HouseName(c.house);
        case castleSearchCommander: return PersonName(c.corpsCommander);
        case castleSearchLord: return PersonName(c.lord);
        case castleSearchName: return castleNames[row.id];
        default: return nullptr;
    }
}

// The player needs no report on his own castles nor on where he stands.
bool IsKnownWithoutSurvey(int castle) {
    const int player = gameHeader.playerPerson;
    if (!IsValidPersonId(player)) return false;
    const int house = persons[player].house;
    if (house >= 1 && castles[castle].house == house) return true;
    return persons[player].location == castle;
}

void DrawValueText(int x, int y, const char* text) {
    DrawTextAt(x, y, text, kValueGrey, kValueGrey, kValueGrey, font14);
}

void DrawRuleValues(const ListRow& row, int y) {
    const Castle& c = castles[row.id];
    DrawValueText(135, y, HouseName(c.house));
    // A castle of no house is ruled by nobody, directly or through a corps.
    if (c.house > 0) DrawValueText(260, y, c.corpsCommander == 0 ? "直轄" : PersonName(c.corpsCommander));
    DrawValueText(410, y, PersonName(c.lord));
    if (IsKnownWithoutSurvey(row.id)) {
        DrawValueText(540, y, "－－－");
    } else if (CastleRowKnowledge(row) < 1) {
        DrawValueText(540, y, "未調査");
    } else {
        DrawNumber(540, y, CastleRowKnowledge(row), kValueGrey, kValueGrey, kValueGrey, font14);
        DrawValueText(555, y, "ヶ月");
    }
}

void DrawColumnValue(const CastleColumn& column, const ListRow& row, int y) {
    const int x = column.x + 5;
    if (CastleRowKnowledge(row) < 1) {
        DrawValueText(x, y, column.unknown);
        return;
    }
    const int32_t value = castles[row.id].*column.field;
    switch (column.style) {
        case styleHasOrNot:
            // As the castle panel reads it: any value above 0 is a mine or a port.
            DrawValueText(x, y, value > 0 ? "有" : "無");
            break;
        case styleHarvest:
            if (value >= harvestNone && value <= harvestRich) DrawValueText(x, y, kHarvestWords[value]);
            break;
        default:
            DrawNumber(x, y, value, kValueGrey, kValueGrey, kValueGrey, font14);
            break;
    }
}

// What a click or a key of this frame asks for.
enum CastleListAction : int32_t {
    actionNone = 0,
    actionPick,
    actionPrevious,
    actionNext,
    actionColumnSet,
    actionSort,
    actionMap,
    actionSearch,
};
struct PendingAction {
    int action;
    int argument;  // the row index, sort key or search kind
};

// At picture-only zoom the map picker would open wherever the view was last
// left; put it over the acting person's castle instead. The scroll counts in
// pixels of the zoom, half map units here, so the view is centred as on the
// half-scale map: the castle's full-scale position would leave it off screen.
void MoveMapToActingCastle() {
    const int acting = uiState.actingPerson;
    if (!IsValidPersonId(acting)) return;
    strategyMapView.centreOnCastle(persons[acting].location);
}

PendingAction DrawHeaders(const ColumnSet& set) {
    PendingAction pending{actionNone, 0};
    auto header = [&](const char* label, int x, int key) {
        if (DrawListHeaderButton(x, label)) pending = {actionSort, key};
    };
    header("城名", 10, castleSortName);
    for (int i = 0; i < set.count; ++i) header(set.columns[i].header, set.columns[i].x, set.columns[i].key);
    return pending;
}

// The rows of the page; the page ends at the first empty row after its first.
PendingAction DrawRows(const ListRow* rows, const ListPage& page, int columnSet) {
    PendingAction pending{actionNone, 0};
    const ColumnSet& set = kColumnSets[columnSet];
    for (int k = 0; k < kListRowsPerPage; ++k) {
        const int index = page.page * kListRowsPerPage + k;
        if (index < 0) continue;  // a page record with a negative last page
        if (index >= kCastleListRows) break;
        const ListRow& row = rows[index];
        if (row.id <= 0) {
            if (k == 0) continue;
            break;
        }
        const int y = kListFirstRowY + kListRowStep * k;
        // The bands of every list; the tick's word holds the knowledge here,
        // so a castle known for one more month is underlaid in blue.
        DrawListRowBands(row, y);
        DrawListSkillCount(row, y);
        if (!IsValidCastleId(row.id)) continue;
        if (DrawMenuItem(kCastleNameX, y, castleNames[row.id], row.state)) pending = {actionPick, index};
        if (columnSet == castleColumnsRule) {
            DrawRuleValues(row, y);
        } else {
            for (int i = 0; i < set.count; ++i) DrawColumnValue(set.columns[i], row, y);
        }
    }
    return pending;
}

PendingAction DrawBar(const ListPage& page) {
    PendingAction pending{actionNone, 0};
    const int paging = DrawListPagingButtons(page);
    if (paging == listHoverPrevious) pending = {actionPrevious, 0};
    if (paging == listHoverNext) pending = {actionNext, 0};
    if (DrawListColumnSetButton()) pending = {actionColumnSet, 0};
    if (DrawTextButton(kMapButtonX, kListBarY, "地図表示(X)", kValueGrey, kValueGrey, kValueGrey, font14)) {
        pending = {actionMap, 0};
    }
    DrawListPageNumber(page, kPageNumberX, true);
    struct SearchButton {
        const char* label;
        int x;
        int kind;
    };
    const SearchButton searches[] = {
        {"城名", 380, castleSearchName},
        {"大名", 420, castleSearchHouse},
        {"軍団", 460, castleSearchCommander},
        {"城主", 500, castleSearchLord},
    };
    for (const SearchButton& s : searches) {
        if (DrawMenuItem(s.x, kListBarY, s.label, 0)) pending = {actionSearch, s.kind};
    }
    return pending;
}

}  // namespace

bool IsCastleRowOnMap(const ListRow& row) {
    return IsCastleOnMap(row.id);
}

int ShowCastleList(ListRow* rows, ListPage* page, CastleListView* view) {
    RecountCastlePersonnel();
    if (uiState.strategyZoom == mapZoomPictureOnly) MoveMapToActingCastle();
    WarpPointerToListNames();
    WrapListPage(*page);
    WrapListColumnSet(view->columnSet, kCastleColumnSets);
    while (true) {
        if (!BeginListFrame()) return 0;
        DrawListWindow();
        PendingAction pending = DrawHeaders(kColumnSets[view->columnSet]);
        const PendingAction onRow = DrawRows(rows, *page, view->columnSet);
        if (onRow.action != actionNone) pending = onRow;
        const PendingAction onBar = DrawBar(*page);
        if (onBar.action != actionNone) pending = onBar;
        EndListFrame();

        if (IsMouseButtonPressed(1, kPressEdge)) {
            if (pending.action != actionColumnSet) return 0;
            --view->columnSet;
        } else if (IsMouseButtonPressed(0, kPressEdge)) {
            switch (pending.action) {
                case actionPick:
                    if (rows[pending.argument].state == 0) return rows[pending.argument].id;
                    break;
                case actionPrevious: --page->page; break;
                case actionNext: ++page->page; break;
                case actionColumnSet: ++view->columnSet; break;
                case actionSort: SortCastleList(rows, pending.argument); break;
                case actionMap:
                    view->mapMode = 1;
                    return kCastlePickSwitch;
                case actionSearch: FindInCastleList(rows, pending.argument); break;
                default: break;
            }
        }
        if (IsKeyPressed(keyLeft, kPressEdge)) --page->page;
        if (IsKeyPressed(keyRight, kPressEdge)) ++page->page;
        if (IsKeyPressed(keyZ, kPressEdge)) ++view->columnSet;
        if (IsKeyPressed(keyX, kPressEdge)) {
            view->mapMode = 1;
            return kCastlePickSwitch;
        }
        WrapListPage(*page);
        WrapListColumnSet(view->columnSet, kCastleColumnSets);
    }
}

int PickCastleInListOrMap(ListRow* rows, ListPage* page, CastleListView* view) {
    while (true) {
        const int picked =
            view->mapMode == 1 ? PickCastleOnMap(rows, page, view) : ShowCastleList(rows, page, view);
        if (picked != kCastlePickSwitch) return picked;
        if (!ListScreensGoOn()) return 0;
    }
}

// Only surveyed castles lead and challenge (a challenger must also still
// stand); the castles not surveyed follow in their order, so every sort
// sinks the "未調査" rows to the end.
void SortCastleList(ListRow* rows, int key) {
    ListRow temp[kCastleListRows];
    int32_t Castle::*const field = SortField(key);
    auto surveyed = [](const ListRow& r) { return CastleRowKnowledge(r) > 0; };
    auto mayChallenge = [](const ListRow& r) { return CastleRowKnowledge(r) > 0 && IsCastleRowOnMap(r); };
    auto better = [key, field](const ListRow& a, const ListRow& b) {
        return IsBetterCastleRow(a, b, key, field);
    };
    SortListRows(rows, kCastleListRows, temp, surveyed, mayChallenge, better);
}

void FindInCastleList(ListRow* rows, int kind) {
    char text[kSearchLimit + 1] = {};
    InputText(text, kSearchLimit);
    ListRow temp[kCastleListRows];
    // An empty text matches nothing: the order stays, empty rows squeezed out.
    auto matches = [&text, kind](const ListRow& r) {
        return text[0] != '\0' && ContainsText(text, SearchedName(r, kind)) == 1;
    };
    MoveMatchingRowsToFront(rows, kCastleListRows, temp, matches);
}
