/*
 * Shows a house's window over the strategy map. The window holds a clamped panel with the house's
 * name, head, fame, officers, castles, troops and target, plus its relation with the player's
 * house. Four buttons open sub-lists, each built on the stack and browsed through BrowseList:
 * members, castles held, and relations with every other headed house. The fourth button calls the
 * screen installed through SetHousePowersScreen. A house picked from the relations list reopens
 * this window with nested set, which hides the buttons.
 */
#include "widgets/house_window.h"

#include <cstdint>

#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "widgets/castle_windows.h"
#include "widgets/house_lists.h"
#include "widgets/list_screen.h"
#include "widgets/panel_fields.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kInk = 50;
// All four buttons share this row and size; only x differs, per kButtons.
const int kButtonY = 325;
const int kButtonW = 90;
const int kButtonH = 35;

enum HouseWindowButton : int32_t {
    // Returned when no button is hovered; it is also the only value in a nested window.
    buttonNone = -1,
    buttonMembers = 0,
    buttonCastles = 1,
    buttonDiplomacy = 2,
    buttonPowers = 3,
};
struct Button {
    const char* label;
    int x;
};
const Button kButtons[] = {
    {"所属武将", 130}, {"支配城", 225}, {"大名関係", 320}, {"諸勢力関係", 415},
};

// Stays nullptr until SetHousePowersScreen installs a screen; until then the fourth button does
// nothing.
HousePowersScreen housePowersScreen = nullptr;

// Nothing for an empty text, such as the name of an id outside its table.
void Text(int x, int y, const char* text) {
    // Skips nullptr as well as the empty text.
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, kInk, kInk, kInk, font14);
}

int DrawButtons() {
    int hovered = buttonNone;
    // 4 matches the length of kButtons. The index returned doubles as a HouseWindowButton value.
    for (int i = 0; i < 4; ++i) {
        const Button& b = kButtons[i];
        DrawWindowFrame(b.x, kButtonY, kButtonW, kButtonH, 255);
        // If two buttons report hover, the later one wins.
        if (DrawTextButton(b.x + 10, kButtonY + 10, b.label, kInk, kInk, kInk, font14)) hovered = i;
    }
    return hovered;
}

}  // namespace

void SetHousePowersScreen(HousePowersScreen screen) { housePowersScreen = screen; }

void ShowHouseWindow(int house, int nested) {
    // House 0 and ids outside the table open no window.
    if (house <= 0 || !IsValidHouseId(house)) return;
    while (BeginListFrame()) {
        // The map is redrawn under the panel every frame.
        sceneDrawers.strategyMap();
        DrawHousePanel(house, 185, 165);
        const int hovered = nested == 0 ? DrawButtons() : buttonNone;
        EndListFrame();
        // A right click closes the window. A sub-list opened below returns here, and the loop
        // redraws the window.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        switch (hovered) {
            case buttonMembers: ShowHouseMembers(house); break;
            case buttonCastles: ShowHouseCastles(house); break;
            case buttonDiplomacy: ShowHouseDiplomacy(house); break;
            case buttonPowers:
                if (housePowersScreen != nullptr) housePowersScreen(house, 1);
                break;
            default: break;
        }
    }
}

void DrawHousePanel(int house, int x, int y) {
    if (house <= 0 || !IsValidHouseId(house)) return;
    // Clamped so the 265x145 frame stays within x 0..375 and y 0..220; for example, x 500 becomes
    // 375.
    x = x < 0 ? 0 : (x > 375 ? 375 : x);
    y = y < 0 ? 0 : (y > 220 ? 220 : y);
    DrawWindowFrame(x, y, 265, 145, 255);
    const House& h = houses[house];
    Text(x + 10, y + 10, houseNames[house]);
    Text(x + 10, y + 30, "当主");
    Text(x + 50, y + 30, PersonName(h.head));

    // The relation is the player's house's with this one; his own house and a
    // masterless player have none.
    const int own = PlayerHouseInTable();
    // own 0 (the player has no house) and own == house (the player's own house) both leave r null.
    const HouseRelation* r = own != 0 && own != house ? &houseRelations[own][house] : nullptr;
    const PanelField left[] = {
        {"名声", 70, h.fame, nullptr, nullptr},
        {"配下数", 85, h.officerCount, nullptr, nullptr},
        {"関係", 100, 0, r != nullptr ? PanelWord(TreatyWord(r->treaty)) : "－－", nullptr},
        // No target (0) names house 0, whose name is the row of dashes.
        {"目標", 120, 0, HouseName(h.targetHouse), nullptr},
    };
    const PanelField right[] = {
        {"支配", 70, h.castleCount, nullptr, nullptr},
        {"総兵力", 85, h.totalTroops, nullptr, nullptr},
        {"友好", 100, r != nullptr ? r->friendship : 0, r != nullptr ? nullptr : "---", nullptr},
    };
    DrawPanelFields(x, y, 10, 60, left);
    DrawPanelFields(x, y, 140, 190, right);
}

void ShowHouseMembers(int house) {
    if (house <= 0 || !IsValidHouseId(house)) return;
    ListRow rows[kPersonListRows];
    // The filter keeps only persons whose house is this one; count is the number of rows filled.
    const int count = FillVisiblePersonRows(rows, uiState.actingPerson, 0,
                                            [house](int, const Person& p) { return p.house == house; });
    // Stable sorts: the location groups the list castle by castle, status
    // and grade order each group.
    SortPersonList(rows, personSortGrade);
    SortPersonList(rows, personSortStatus);
    SortPersonList(rows, personSortLocation);
    BrowseList(rows, count, PersonListView{personColumnsBasic, 0}, PickPersonFromList, ShowPersonSheet);
}

void ShowHouseCastles(int house) {
    if (house <= 0 || !IsValidHouseId(house)) return;
    ListRow rows[kCastleListRows];
    // Value-initialised, so every slot after count has id 0 and reads as empty.
    for (ListRow& r : rows) r = ListRow{};
    int count = 0;
    // Castle ids start at 1; the count test stops the filling at the array's size.
    for (int c = 1; c <= kLastCastle && count < kCastleListRows; ++c) {
        if (!IsCastleOnMap(c) || castles[c].house != house) continue;
        ListRow& row = rows[count++];
        row.id = c;
        CastleRowRing(row) = 1;  // white on the map picker
        CastleRowKnowledge(row) = GetPlayerKnowledgeOfCastle(c);
    }
    BrowseList(rows, count, CastleListView{castleColumnsRule, 0}, PickCastleInListOrMap, ShowCastleWindow);
}

void ShowHouseDiplomacy(int house) {
    if (house <= 0 || !IsValidHouseId(house)) return;
    ListRow rows[kHouseListRows];
    for (ListRow& r : rows) r = ListRow{};
    int count = 0;
    for (int other = 1; other <= kLastHouse && count < kHouseListRows; ++other) {
        // Skips the house itself and houses without a head. Relations are read from this house's
        // side, houseRelations[house][other].
        if (other == house || houses[other].head <= 0) continue;
        const HouseRelation& r = houseRelations[house][other];
        ListRow& row = rows[count++];
        row.id = other;
        HouseRowTreaty(row) = r.treaty;
        HouseRowMarried(row) = r.married;
        HouseRowFriendship(row) = r.friendship;
    }
    // The window of a house picked here shows no buttons: its lists stay one deep.
    BrowseList(rows, count, int32_t{houseColumnsRelations}, ShowHouseList,
               [](int other) { ShowHouseWindow(other, 1); });
}
