/*
 * Draws the panels for one castle (overview, income, policy, market, stock) and one person's
 * assets, and runs the castle window loop. A panel either takes its position or works it out from
 * the pointer or the castle's map position, then clamps it. Only the overview panel and the
 * window's persons button depend on what the player's house knows of the castle; the overview
 * panel masks the surveyed values through DrawPanelFields' hidden flag. The window computes
 * incomes once on entry, then each frame draws the overview and income panels over the map, and
 * can open the castle's persons list, built by filtering visible persons by location and sorting
 * it three times.
 */
#include "widgets/castle_windows.h"

#include <cstdint>

#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/panel_fields.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "widgets/strategy_map_view.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kInk = 50;    // grey of every panel text
const int kInert = 100; // grey of a button the player cannot use yet

// Each table is indexed by the stored value; WordOf guards the index.
const char* const kScaleWords[] = {"小", "中", "大", "巨"};
const char* const kSpecialtyWords[] = {"無し", "農業", "商業", "防御", "鍛冶", "放牧"};
const char* const kTroopQualityWords[] = {"普通", "弱い", "強い"};
const char* const kPolicyWords[] = {"手動", "自由", "防衛", "輸送"};

// The word of a value, or "" (nothing drawn) for a value the list has no word for.
template <int N>
const char* WordOf(const char* const (&words)[N], int value) {
    // For example a scale of 4 on the four-word table gives "", which Text then skips.
    return value >= 0 && value < N ? words[value] : "";
}

void Text(int x, int y, const char* text) {
    // Skips both a null and an empty text.
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, kInk, kInk, kInk, font14);
}
void Number(int x, int y, int value) { DrawNumber(x, y, value, kInk, kInk, kInk, font14); }

}  // namespace

void DrawCastlePanel(int castle, int x, int y, int mode) {
    if (!IsValidCastleId(castle)) return;
    // Knowledge below 1 means not surveyed; mode 1 shows every value anyway.
    const bool hidden = GetPlayerKnowledgeOfCastle(castle) < 1 && mode != 1;
    // Away from the pointer, so the panel never covers what is pointed at.
    if (x == -1 && y == -1) {
        // A pointer in the left half (x below 320) puts the panel at x 405, otherwise at 5; a
        // pointer in the upper half puts it at y 185, otherwise at 5.
        x = uiState.pointerX < 320 ? 405 : 5;
        y = uiState.pointerY < 240 ? 185 : 5;
    }
    // The frame is 230 by 290, so these bounds keep its right edge at most 640 and its bottom at
    // most 480.
    x = Clamp(x, 0, 410);
    y = Clamp(y, 0, 190);

    const Castle& c = castles[castle];
    DrawWindowFrame(x, y, 230, 290, 255);
    Text(x + 10, y + 10, castleNames[castle]);

    if (c.hasMine > 0) DrawTextAt(x + 180, y + 10, "鉱", kInk, kInk, kInk, font20);
    if (c.hasTradePort > 0) DrawTextAt(x + 205, y + 10, "貿", kInk, kInk, kInk, font20);
    // Only a poor or rich harvest has a mark; it shares x + 180 with the mine mark, so it moves
    // down one line when a mine is shown.
    const char* harvest = c.harvest == harvestPoor ? "凶" : (c.harvest == harvestRich ? "豊" : nullptr);
    if (harvest != nullptr) {
        DrawTextAt(x + 180, c.hasMine > 0 ? y + 30 : y + 10, harvest, kInk, kInk, kInk, font20);
    }

    // What a survey tells has a mask; the rest is seen from outside the walls.
    const PanelField left[] = {
        {"所属", 30, 0, HouseName(c.house), nullptr},
        {"管轄", 45, 0, c.corpsCommander == 0 ? "直轄" : PersonName(c.corpsCommander), nullptr},
        {"城主", 60, 0, c.lord == 0 ? "－－－－－－－" : PersonName(c.lord), nullptr},
        {"人口", 80, c.population, nullptr, "???????"},
        {"農業", 95, c.agriculture, nullptr, "?????"},
        {"鍛冶", 110, c.smithing, nullptr, "?????"},
        {"防御", 125, c.defense, nullptr, "?????"},
        {"治安", 140, c.publicOrder, nullptr, "?????"},
        {"警備", 155, c.guard, nullptr, "???"},
        {"特性", 170, c.specialty, WordOf(kSpecialtyWords, c.specialty), nullptr},
        {"金", 190, c.gold, nullptr, "???????"},
        {"軍馬", 205, c.horses, nullptr, "???????"},
        {"船", 220, c.warships, nullptr, "???????"},
        {"大砲", 235, c.cannons, nullptr, "???????"},
        {"城兵", 250, c.troops, nullptr, "???????"},
        {"錬度", 265, c.training, nullptr, "???"},
    };
    const PanelField right[] = {
        {"規模", 80, c.scale, WordOf(kScaleWords, c.scale), nullptr},
        {"商業", 95, c.commerce, nullptr, "????"},
        {"牧場", 110, c.ranch, nullptr, "????"},
        {"開発", 125, c.developmentRoom, nullptr, "?????"},
        {"民衆", 140, c.popularSupport, nullptr, "????"},
        {"諜報", 155, c.intelligence, nullptr, "???"},
        {"兵強", 170, c.troopQuality, WordOf(kTroopQualityWords, c.troopQuality), nullptr},
        {"兵糧", 190, c.provisions, nullptr, "???????"},
        {"鉄砲", 205, c.guns, nullptr, "???????"},
        {"鉄船", 220, c.ironShips, nullptr, "???????"},
        {"総兵", 250, c.totalTroops, nullptr, "???????"},
    };
    // Both columns get the same hidden flag, so the castle is masked as a whole, never one column
    // alone.
    DrawPanelFields(x, y, 10, 50, left, hidden);
    DrawPanelFields(x, y, 120, 160, right, hidden);
    Text(x + 120, y + 265, "在人");
    // The officer and ronin counts are masked together as one string.
    if (hidden) {
        Text(x + 160, y + 265, "????????");
    } else {
        Number(x + 160, y + 265, c.officerCount);
        Text(x + 185, y + 265, "/");
        Number(x + 195, y + 265, c.roninCount);
    }
}

// No knowledge check here; the values are those of the last income computation, which
// ShowCastleWindow makes on entry.
void DrawCastleIncomePanel(int castle, int x, int y) {
    if (!IsValidCastleId(castle)) return;
    const CastleIncome& in = castleIncome[castle];
    DrawWindowFrame(x, y, 135, 110, 255);
    const PanelField fields[] = {
        {"金収入", 10, in.gold, nullptr, nullptr},
        {"糧収入", 25, in.provisions, nullptr, nullptr},
        {"糧支出", 40, in.provisionsExpense, nullptr, nullptr},
        {"糧消費", 55, in.provisionsConsumption, nullptr, nullptr},
        {"馬入", 70, in.horses, nullptr, nullptr},
        {"砲入", 85, in.guns, nullptr, nullptr},
    };
    DrawPanelFields(x, y, 10, 60, fields);
}

void DrawCastlePolicyPanel(int castle, int x, int y) {
    if (!IsValidCastleId(castle)) return;
    // Pointing at a castle is enough to learn it when the acting person stands there.
    GetPlayerKnowledgeOfCastle(castle);
    const Castle& c = castles[castle];
    if (x == -1 && y == -1) {
        // At any zoom but full, the panel's corner sits on the castle's halved position with no
        // offset.
        if (uiState.strategyZoom != mapZoomFull) {
            x = c.mapX / 2 - uiState.strategyScrollX;
            y = c.mapY / 2 - uiState.strategyScrollY;
        } else {
            // Above the castle, or below it when the pointer is in the upper half.
            x = c.mapX - uiState.strategyScrollX - 85;
            y = c.mapY - uiState.strategyScrollY - 90;
            if (uiState.pointerY < 240) y += 120;
        }
    }
    // The frame is 170 by 80; the clamp keeps its right edge at most 640.
    x = Clamp(x, 0, 470);
    y = Clamp(y, 0, 390);

    DrawWindowFrame(x, y, 170, 80, 255);
    Text(x + 10, y + 10, castleNames[castle]);
    Text(x + 10, y + 25, HouseName(c.house));
    // A castle of no house shows no commander line.
    if (c.house > 0) {
        if (c.corpsCommander < 1) {
            Text(x + 10, y + 40, "直轄");
        } else {
            Text(x + 10, y + 40, "管轄");
            Text(x + 45, y + 40, PersonName(c.corpsCommander));
        }
    }
    Text(x + 130, y + 10, WordOf(kPolicyWords, c.policy));
    Text(x + 10, y + 55, "城主");
    Text(x + 45, y + 55, PersonName(c.lord));
}

// Market, stock and person assets panels show raw values with no knowledge check.
void DrawMarketPanel(int castle, int x, int y) {
    if (!IsValidCastleId(castle)) return;
    const Castle& c = castles[castle];
    DrawWindowFrame(x, y, 150, 155, 255);
    const PanelField fields[] = {
        {"米相場", 10, c.ricePrice, nullptr, nullptr},
        {"米在庫", 25, c.riceStock, nullptr, nullptr},
        {"馬相場", 45, c.horsePrice, nullptr, nullptr},
        {"馬在庫", 60, c.horseStock, nullptr, nullptr},
        {"鉄砲相場", 80, c.gunPrice, nullptr, nullptr},
        {"鉄砲在庫", 95, c.gunStock, nullptr, nullptr},
        {"大砲相場", 115, c.cannonPrice, nullptr, nullptr},
        {"大砲在庫", 130, c.cannonStock, nullptr, nullptr},
    };
    DrawPanelFields(x, y, 10, 80, fields);
}

void DrawCastleStockPanel(int castle, int x, int y) {
    if (!IsValidCastleId(castle)) return;
    const Castle& c = castles[castle];
    DrawWindowFrame(x, y, 150, 140, 255);
    const PanelField fields[] = {
        {"金", 10, c.gold, nullptr, nullptr},
        {"兵糧", 25, c.provisions, nullptr, nullptr},
        {"兵", 40, c.troops, nullptr, nullptr},
        {"馬", 55, c.horses, nullptr, nullptr},
        {"鉄砲", 70, c.guns, nullptr, nullptr},
        {"大砲", 85, c.cannons, nullptr, nullptr},
        {"船", 100, c.warships, nullptr, nullptr},
        {"鉄船", 115, c.ironShips, nullptr, nullptr},
    };
    DrawPanelFields(x, y, 10, 50, fields);
}

void DrawPersonAssetsPanel(int person, int x, int y) {
    if (!IsValidPersonId(person)) return;
    const Person& p = persons[person];
    DrawWindowFrame(x, y, 150, 95, 255);
    const PanelField fields[] = {
        {"金", 10, p.gold, nullptr, nullptr},
        {"兵糧", 25, p.provisions, nullptr, nullptr},
        {"兵", 40, p.troops, nullptr, nullptr},
        {"馬", 55, p.horses, nullptr, nullptr},
        {"鉄砲", 70, p.guns, nullptr, nullptr},
    };
    DrawPanelFields(x, y, 10, 50, fields);
}

void ShowCastleWindow(int castle) {
    if (!IsValidCastleId(castle)) return;
    // Computed once, so the income panel keeps the same values for the life of the window.
    ComputeAllCastleIncomes();
    while (BeginListFrame()) {
        sceneDrawers.strategyMap();
        DrawCastlePanel(castle, 90, 60, 0);
        DrawCastleIncomePanel(castle, 340, 60);
        DrawWindowFrame(90, 360, 80, 40, 255);
        // Who stands in a castle is learned with the castle itself.
        int onButton = 0;
        // Knowledge is checked every frame; when unknown the label is drawn grey as plain text, so
        // onButton stays 0 and clicks do nothing.
        if (GetPlayerKnowledgeOfCastle(castle) > 0) {
            onButton = DrawTextButton(100, 370, "所在武将", kInk, kInk, kInk, font14);
        } else {
            DrawTextAt(100, 370, "所在武将", kInert, kInert, kInert, font14);
        }
        EndListFrame();
        // A right click closes the window before any left click is looked at.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        // The persons list runs its own loop; the window carries on when it returns.
        if (IsMouseButtonPressed(0, kPressEdge) && onButton) ShowCastlePersonsList(castle);
    }
}

int BuildCastlePersonRows(int castle, ListRow* rows) {
    // An invalid castle still leaves a cleared table, so callers always read defined rows.
    if (!IsValidCastleId(castle)) {
        for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
        return 0;
    }
    // Only the location filter is given here; the visibility rules and the acting person's values
    // in ints 2..4 come from FillVisiblePersonRows.
    return FillVisiblePersonRows(rows, uiState.actingPerson, 0,
                                 [castle](int, const Person& p) { return p.location == castle; });
}

void ShowCastlePersonsList(int castle) {
    ListRow rows[kPersonListRows];
    const int count = BuildCastlePersonRows(castle, rows);
    // Sorted by grade, then status, then house: the sorts are stable, so the
    // house groups the list and the earlier keys order each group.
    SortPersonList(rows, personSortGrade);
    SortPersonList(rows, personSortStatus);
    SortPersonList(rows, personSortHouse);
    // Only the count of filled rows is browsed; picking a person opens the person sheet.
    BrowseList(rows, count, PersonListView{personColumnsBasic, 0}, PickPersonFromList, ShowPersonSheet);
}
