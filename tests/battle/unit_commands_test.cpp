// The player's unit commands on the battle map: what a clicked cell offers,
// which unit commands are open today, the retreat that takes a commander's
// side along, retrieval into the base and the day's recovery there, and the
// unit's turn on the headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_days.h"
#include "battle/battle_end.h"
#include "battle/movement_range.h"
#include "battle/unit_commands.h"
#include "battle/unit_formation.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/battle/battle_test_field.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/person.h"

namespace {

using testing_support::BattleFieldTest;
using testing_support::CellAt;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;

class UnitCommandsTest : public BattleFieldTest {
protected:
    // The player's unit 1 at (5, 5) leads the attack; the enemy's commander
    // waits far off.
    void SetUp() override {
        BattleFieldTest::SetUp();
        u_ = Place(1, sideAttacker, CellAt(5, 5));
        battleUnits[u_].slot[0].playerControlled = 1;
        enemy_ = Place(2, sideDefender, CellAt(20, 12));
        warState.attackerCommanderUnit = u_;
        warState.defenderCommanderUnit = enemy_;
        uiState.actingUnit = u_;
        uiState.currentUnit = u_;
        uiState.sceneKind = kSceneBattleMap;
        uiState.mapScrollX = 0;
        uiState.mapScrollY = 0;
    }
    std::vector<int> Offered(int cell) {
        int32_t marks[kRangeMarks];
        uiState.currentUnit = u_;
        MarkMovementRange(marks);
        int32_t offered[kCellActions];
        const int count = ListCellActions(u_, cell, marks, offered);
        std::vector<int> entries;
        for (int k = 0; k < kCellActions; ++k) {
            if (offered[k]) entries.push_back(k + 1);
        }
        EXPECT_EQ(count, static_cast<int>(entries.size()));
        return entries;
    }
    std::vector<int> Greyed() {
        int32_t flags[kCommandFlags];
        uiState.currentUnit = u_;
        ComputeCommandAvailability(flags);
        return std::vector<int>(flags, flags + kUnitCommands);
    }
    int u_ = 0, enemy_ = 0;
};

TEST_F(UnitCommandsTest, TheCellMenuOffersWhatTheMarksAndTheCellAllow) {
    Place(3, sideDefender, CellAt(6, 5));   // beside the unit
    Place(4, sideDefender, CellAt(9, 9));   // far off
    Place(5, sideAttacker, CellAt(5, 4));   // an own neighbour
    Place(6, sideAttacker, CellAt(5, 8));   // own, not adjacent
    SetCell(CellAt(4, 5), terrainCastle);
    SetCell(CellAt(3, 7), terrainBase);
    const struct {
        const char* what;
        int cell;
        std::vector<int> entries;
    } cases[] = {
        {"free cell in reach", CellAt(5, 6), {cellMove}},
        {"free cell out of reach", CellAt(15, 15), {}},
        {"enemy beside", CellAt(6, 5), {cellAttack}},
        {"enemy far off", CellAt(9, 9), {cellOtherUnit}},
        {"own cell", CellAt(5, 5), {cellOwnUnit}},
        {"castle beside an attacker", CellAt(4, 5), {cellCastleAttack, cellBase}},
        {"own unit beside", CellAt(5, 4), {cellOtherUnit, cellSwap}},
        {"own unit passed over", CellAt(5, 8), {cellOtherUnit}},
        {"empty base in reach", CellAt(3, 7), {cellMove, cellBase}},
    };
    for (const auto& c : cases) EXPECT_EQ(Offered(c.cell), c.entries) << c.what;
}

// A unit standing on the corner cell is attacked, looked at and traded
// places with as on any other cell.
TEST_F(UnitCommandsTest, TheCellMenuOffersAUnitOnTheCornerCellAsAnyOther) {
    const int kCorner = 0;
    const struct {
        const char* what;
        int own;          // the player's unit's cell
        int cornerSide;   // of unit 3 on the corner; -1: the player's unit stands there itself
        std::vector<int> entries;
    } cases[] = {
        {"enemy beside", CellAt(1, 0), sideDefender, {cellAttack}},
        {"enemy far off", CellAt(5, 5), sideDefender, {cellOtherUnit}},
        {"own unit beside", CellAt(0, 1), sideAttacker, {cellOtherUnit, cellSwap}},
        {"the unit itself", kCorner, -1, {cellOwnUnit}},
    };
    for (const auto& c : cases) {
        for (BattleMapCell& cell : battleMap) cell.occupant = 0;
        battleUnits[3] = BattleUnit{};
        battleUnits[u_].slot[0].cell = c.own;
        battleMap[c.own].occupant = u_;
        battleMap[battleUnits[enemy_].slot[0].cell].occupant = enemy_;
        if (c.cornerSide >= 0) Place(3, c.cornerSide, kCorner);
        EXPECT_EQ(Offered(kCorner), c.entries) << c.what;
    }
}

TEST_F(UnitCommandsTest, TheUnitMenuGreysWhatTheDayAndTheUnitRuleOut) {
    // 戦術 略奪 退却 収容 陣形 委任
    const int leader = battleUnits[u_].slot[0].officer;
    EXPECT_EQ(Greyed(), (std::vector<int>{0, 1, 0, 1, 1, 0})) << "level ground, no base near";
    SetCell(CellAt(5, 5), terrainTown);
    warState.attackerBaseCell = CellAt(5, 6);
    EXPECT_EQ(Greyed(), (std::vector<int>{0, 0, 0, 0, 1, 0})) << "a town beside the own base";
    battleUnits[u_].slot[0].movedToday = 1;
    EXPECT_EQ(Greyed(), (std::vector<int>{0, 0, 1, 0, 1, 0})) << "moved";
    battleUnits[u_].slot[0].tacticUsedToday = 1;
    AddOfficer(u_, 2, troopFoot);
    GiveEffect(battleUnits[u_].slot[2].officer, kEffectItemA, kEffectFreeFormation);
    EXPECT_EQ(Greyed(), (std::vector<int>{1, 1, 1, 1, 0, 0})) << "day spent, a free formation changer";
    battleUnits[u_].slot[0].movedToday = 0;
    battleUnits[u_].slot[0].tacticUsedToday = 0;
    GiveEffect(leader, kEffectItemB, kEffectStandFast);
    battleUnits[u_].slot[0].side = sideDefender;
    warState.defenderBaseCell = CellAt(5, 5);
    EXPECT_EQ(Greyed(), (std::vector<int>{0, 1, 1, 0, 0, 0})) << "a defender who never retreats, on his base";
    battleUnits[u_].slot[0].status = slotInBase;
    EXPECT_EQ(Greyed(), (std::vector<int>{0, 1, 1, 1, 0, 0})) << "inside the base";
}

TEST_F(UnitCommandsTest, TheAttackingCommandersRetreatTakesHisSideAndLosesTheBattle) {
    const int follower = Place(3, sideAttacker, CellAt(8, 8));
    const int inside = Place(4, sideAttacker, CellAt(2, 2));
    battleMap[CellAt(2, 2)].occupant = 0;
    battleUnits[inside].slot[0].status = slotInBase;
    AddOfficer(u_, 1, troopCavalry);
    const int defender = Place(5, sideDefender, CellAt(12, 12));

    // A unit that is not the commander leaves alone.
    uiState.currentUnit = follower;
    uiState.actingUnit = follower;
    RetreatUnit();
    EXPECT_EQ(battleUnits[follower].slot[0].status, slotRouted);
    EXPECT_EQ(battleUnits[u_].slot[0].status, slotOnField);
    EXPECT_EQ(battleUnits[follower].slot[0].actedToday, 1);
    EXPECT_EQ(uiState.mainState, GameState::battleSchedule);

    uiState.currentUnit = u_;
    uiState.actingUnit = u_;
    RetreatUnit();
    for (int unit : {u_, inside}) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        EXPECT_EQ(lead.status, slotRouted) << unit;
        EXPECT_EQ(lead.cell, 0) << unit;
        EXPECT_EQ(lead.daysToArrive, 99) << unit;
    }
    EXPECT_EQ(battleUnits[u_].slot[1].status, slotRouted);
    EXPECT_EQ(battleMap[CellAt(5, 5)].occupant, 0);
    EXPECT_EQ(battleUnits[defender].slot[0].status, slotOnField);
    CheckBattleEnd();
    EXPECT_EQ(warState.result, resultDefenderWon);
    EXPECT_EQ(uiState.mainState, GameState::battleEnd);
}

TEST_F(UnitCommandsTest, RetrievalNeedsTheOwnBaseOnTheCellOrATrueNeighbour) {
    const struct {
        int base, found;
    } cases[] = {
        {CellAt(5, 5), CellAt(5, 5)}, {CellAt(4, 5), CellAt(4, 5)}, {CellAt(5, 6), CellAt(5, 6)},
        {CellAt(6, 6), 0},  // diagonal
        {0, 0},             // no base yet
    };
    for (const auto& c : cases) {
        warState.attackerBaseCell = c.base;
        EXPECT_EQ(FindOwnBaseCellNearUnit(), c.found) << c.base;
    }
    // A base at the far end of the next row is no neighbour.
    const int edge = Place(3, sideAttacker, CellAt(22, 5));
    uiState.currentUnit = edge;
    warState.attackerBaseCell = CellAt(0, 6);
    EXPECT_EQ(FindOwnBaseCellNearUnit(), 0);
    RetrieveUnit();
    EXPECT_EQ(battleUnits[edge].slot[0].status, slotOnField);

    uiState.currentUnit = u_;
    warState.attackerBaseCell = CellAt(5, 4);
    AddOfficer(u_, 1, troopFoot);
    RetrieveUnit();
    for (int s : {0, 1}) {
        EXPECT_EQ(battleUnits[u_].slot[s].status, slotInBase);
        EXPECT_EQ(battleUnits[u_].slot[s].cell, CellAt(5, 4));
    }
    EXPECT_EQ(battleMap[CellAt(5, 5)].occupant, 0);
    EXPECT_EQ(battleUnits[u_].slot[0].actedToday, 1);
    EXPECT_EQ(uiState.mainState, GameState::battleSchedule);
}

TEST_F(UnitCommandsTest, ADayOnTheBaseHealsWoundedByTheCellsRate) {
    AddOfficer(u_, 1, troopFoot);
    AddOfficer(u_, 2, troopFoot);
    const struct {
        int terrain;
        int wounded[3];
    } cases[] = {{terrainBase, {200, 0, 0}}, {terrainCastle, {150, 0, 0}}};
    for (const auto& c : cases) {
        SetCell(CellAt(5, 5), c.terrain);
        const int before[3] = {300, 50, 0};
        for (int s = 0; s < 3; ++s) {
            battleUnits[u_].slot[s].wounded = before[s];
            battleUnits[u_].slot[s].soldiers = 300;
        }
        RecoverUnitOnBase(u_, 1);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(battleUnits[u_].slot[s].wounded, c.wounded[s]) << c.terrain << " slot " << s;
            EXPECT_EQ(battleUnits[u_].slot[s].soldiers, 300 + before[s] - c.wounded[s]) << c.terrain;
        }
    }
}

// The unit's turn on the screen, the kit started before the field is laid.
class UnitTurnScreenTest : public UnitCommandsTest {
protected:
    void SetUp() override {
        game_ = std::make_unique<HeadlessGame>();
        UnitCommandsTest::SetUp();
    }
    void TearDown() override {
        UnitCommandsTest::TearDown();
        game_.reset();
    }
    std::unique_ptr<HeadlessGame> game_;
};

// Cell (c, r) lies at (32c, 32r) with the view unscrolled.
int CellX(int column) { return column * kCellPixels + 16; }
int CellY(int row) { return row * kCellPixels + 16; }

bool FrameShows(const char* text) {
    for (const DrawnText& t : testing_support::LastFrame()) {
        if (std::strcmp(t.text, text) == 0) return true;
    }
    return false;
}

TEST_F(UnitTurnScreenTest, SwapMarksAreDrawnWhereTheirCellsShowAndNowhereElse) {
    int32_t marks[kRangeMarks] = {};
    marks[CellAt(3, 2)] = markSwap;
    marks[CellAt(0, 2)] = markSwap;   // scrolled off to the left
    marks[CellAt(5, 22)] = markSwap;  // below the screen
    uiState.mapScrollX = 32;
    SetDrawTarget(kDrawTargetBackScreen);
    DrawBattleMapCellMarks(marks);
    PresentScreen();
    int shown = 0;
    for (const DrawnText& t : testing_support::LastFrame()) shown += std::strcmp(t.text, "替") == 0;
    EXPECT_EQ(shown, 1);
    EXPECT_NE(testing_support::DrawnTextAt("替", 3 * 32 - 32 + 1, 2 * 32 + 1), nullptr);
}

TEST_F(UnitTurnScreenTest, ASingleCellEntryRunsWithoutAMenuAndTheMoveIsWalked) {
    ScreenScript script;
    bool menuShown = true, stayed = false;
    script.Frames(2)
        .ClickAt(CellX(7), CellY(5))
        .Frames(3)
        .Do([&] {
            menuShown = FrameShows("この場所に移動");
            stayed = battleUnits[u_].slot[0].cell == CellAt(5, 5);
        })
        .ClickAt(CellX(12), CellY(10))
        .Frames(3)
        .ClickAt(CellX(12), CellY(10), 1)
        .WaitText("はい")
        .Click("はい");
    testing_support::RunUnderScript(script, RunPlayerUnitCommand);
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(stayed) << "the route waits for a click";
    const OfficerSlot& lead = battleUnits[u_].slot[0];
    EXPECT_EQ(lead.cell, CellAt(7, 5));
    EXPECT_EQ(lead.movedToday, 1);
    EXPECT_EQ(lead.actedToday, 1);
    EXPECT_EQ(uiState.mainState, GameState::battleSchedule);
}

// A unit that used a map tactic and then moves has spent its day, yet the
// player keeps the map until he ends the turn himself: he may still look at
// units and cells before he lets the next unit act.
TEST_F(UnitTurnScreenTest, AfterTheTacticAndTheMoveThePlayerEndsTheTurnHimself) {
    OfficerSlot& lead = battleUnits[u_].slot[0];
    lead.tacticUsedToday = 1;
    ScreenScript script;
    bool stillHis = false;
    script.Frames(2)
        .ClickAt(CellX(7), CellY(5))
        .Frames(3)
        .ClickAt(CellX(12), CellY(10))
        .Frames(5)
        .Do([&] {
            stillHis = uiState.mainState == GameState::unitAction && lead.actedToday == 0 &&
                       lead.cell == CellAt(7, 5) && lead.movedToday == 1;
        })
        .ClickAt(CellX(12), CellY(10), 1)
        .WaitText("はい")
        .Click("はい");
    testing_support::RunUnderScript(script, RunPlayerUnitCommand);
    EXPECT_TRUE(stillHis) << "the turn waits for the player after the move";
    EXPECT_EQ(lead.actedToday, 1);
    EXPECT_EQ(uiState.mainState, GameState::battleSchedule);
}

TEST_F(UnitTurnScreenTest, ADistantEnemyOpensOnlyItsUnitWindow) {
    const int far = Place(3, sideDefender, CellAt(9, 8));
    const char* name = fullNames[battleUnits[far].slot[0].officer];
    ScreenScript script;
    bool windowShown = false, menuShown = true;
    script.Frames(2)
        .ClickAt(CellX(9), CellY(8))
        .MoveTo(CellX(14), CellY(3))
        .Frames(3)
        .Do([&] {
            windowShown = FrameShows(name);
            menuShown = FrameShows("部隊情報") || FrameShows("攻撃");
        })
        .ClickAt(CellX(14), CellY(3), 1)
        .Frames(2)
        .ClickAt(CellX(14), CellY(3), 1)
        .WaitText("はい")
        .Click("はい");
    testing_support::RunUnderScript(script, RunPlayerUnitCommand);
    EXPECT_TRUE(windowShown);
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(battleUnits[far].slot[0].status, slotOnField);
    EXPECT_EQ(battleUnits[u_].slot[0].movedToday, 0);
}

TEST_F(UnitTurnScreenTest, TheCommandersRetreatFromTheUnitMenuEndsTheTurn) {
    ScreenScript script;
    // A press is refused until the last one's hold-off has run out.
    script.Frames(2)
        .ClickAt(CellX(5), CellY(5))
        .WaitText("委任")
        .Frames(3)
        .Click("退却")
        .WaitText("はい")
        .Frames(3)
        .Click("はい");
    testing_support::RunUnderScript(script, RunPlayerUnitCommand);
    EXPECT_EQ(battleUnits[u_].slot[0].status, slotRouted);
    EXPECT_EQ(battleUnits[u_].slot[0].actedToday, 1);
    EXPECT_EQ(uiState.mainState, GameState::battleSchedule);
    CheckBattleEnd();
    EXPECT_EQ(warState.result, resultDefenderWon);
}

// After the day's action the unit menu shows what is ruled out as plain grey
// text that a click does not open; what is left stays a dark button.
TEST_F(UnitTurnScreenTest, TheUnitMenuDrawsRuledOutCommandsGreyAndIgnoresThem) {
    battleUnits[u_].slot[0].tacticUsedToday = 1;
    SetMousePosition(100, 100);
    uiState.pointerX = 100;
    uiState.pointerY = 100;
    bool asked = true;
    ScreenScript script;
    script.WaitText("委任")
        .Frames(3)
        .Do([] {
            testing_support::ExpectTexts(
                {{"戦術", 110, 110}, {"略奪", 110, 130}, {"退却", 110, 150}, {"収容", 110, 170}, {"陣形", 110, 190}},
                100, 100, 100, "ruled out");
            testing_support::ExpectTexts({{"委任", 110, 210}}, 50, 50, 50, "offered");
        })
        .Click("退却")
        .Frames(5)
        .Do([&] { asked = FrameShows("この部隊を退却させますか？"); })
        .ClickAt(600, 20, 1);
    testing_support::RunUnderScript(script, ShowUnitCommandMenu);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(asked);
    EXPECT_EQ(battleUnits[u_].slot[0].status, slotOnField);
    EXPECT_EQ(uiState.mainState, GameState::unitAction);
}

// A computer unit's turn opens with its panel on the far side of the screen:
// right of the unit in the left half, left of it in the right half, below it
// in the top half and above it in the bottom half.
TEST_F(UnitTurnScreenTest, AComputerUnitsPanelKeepsClearOfTheUnit) {
    warState.background = 0;
    const struct {
        int column, row, panelX, panelY;
    } cases[] = {{10, 7, 120, 330}, {11, 7, 5, 330}, {10, 8, 120, 5}, {11, 8, 5, 5}};
    int offsetX = 0, offsetY = 0;
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        const int unit = Place(10 + i, sideDefender, CellAt(c.column, c.row));
        uiState.actingUnit = unit;
        const int frames = HeadlessFrameCount();
        ShowComputerUnitPanel();
        EXPECT_EQ(HeadlessFrameCount() - frames, 5) << i;
        const std::vector<DrawnText> shown = testing_support::LastFrame();
        const DrawnText* name = nullptr;
        for (const DrawnText& t : shown) {
            if (std::strcmp(t.text, fullNames[battleUnits[unit].slot[0].officer]) == 0) name = &t;
        }
        ASSERT_NE(name, nullptr) << i;
        // The leader's name stands at the same place in the panel's main
        // window, which a panel in the lower half puts below its house window.
        const int top = c.panelY >= 240 ? c.panelY + 40 : c.panelY;
        if (i == 0) {
            offsetX = name->x - c.panelX;
            offsetY = name->y - top;
        }
        EXPECT_EQ(name->x - c.panelX, offsetX) << i;
        EXPECT_EQ(name->y - top, offsetY) << i;
    }
}

// The unit menu of a unit on the left half puts the unit's panel on the
// right; all of it, to the position column, stays on the screen.
TEST_F(UnitTurnScreenTest, TheUnitMenusPanelStaysWholeOnTheScreen) {
    ScreenScript script;
    int rightmost = 0, columns = 0;
    script.Frames(2).ClickAt(CellX(5), CellY(5)).WaitText("委任").Frames(2).Do([&] {
        for (const DrawnText& t : testing_support::LastFrame()) {
            if (std::strcmp(t.text, "状態") != 0 && std::strcmp(t.text, "位置") != 0) continue;
            ++columns;
            if (t.x + t.width > rightmost) rightmost = t.x + t.width;
        }
    });
    script.CloseWindow();
    testing_support::RunUnderScript(script, RunPlayerUnitCommand);
    EXPECT_EQ(columns, 2);
    EXPECT_LE(rightmost, 640);
}

// The unit's turn of the main loop: the player commands his own unit, but a
// provoked one acts on its own, without his screen, while the provocation
// lasts. The parameter is the leader's days of provocation.
class ProvokedUnitTurnTest : public UnitTurnScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProvokedUnitTurnTest, AProvokedPlayerUnitActsOnItsOwn) {
    const int provoked = GetParam();
    OfficerSlot& lead = battleUnits[u_].slot[0];
    lead.provokedDays = provoked;
    lead.provokedBy = provoked != 0 ? enemy_ : 0;
    ScreenScript script;
    if (provoked == 0) script.Frames(2).ClickAt(CellX(5), CellY(5)).WaitText("委任").CloseWindow();
    testing_support::RunUnderScript(script, RunActingUnitTurn);
    // The command screen waits for the player; the provoked unit's turn is over by itself.
    EXPECT_EQ(uiState.quitFlag, provoked == 0 ? 1 : 0);
    EXPECT_EQ(uiState.mainState == GameState::unitAction, provoked == 0);
    EXPECT_EQ(lead.movedToday, provoked == 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(ProvokedDays, ProvokedUnitTurnTest, ::testing::Values(0, 2));

TEST_F(UnitCommandsTest, AConfusedOrSpentUnitLosesItsTurnWithoutAScreen) {
    for (int confused : {1, 0}) {
        SetUp();
        OfficerSlot& lead = battleUnits[u_].slot[0];
        if (confused) {
            lead.confusionDays = 2;
        } else {
            lead.movedToday = 1;
            lead.tacticUsedToday = 1;
        }
        RunPlayerUnitCommand();
        EXPECT_EQ(lead.actedToday, 1);
        EXPECT_EQ(uiState.mainState, GameState::battleSchedule);
        TearDown();
    }
}

}  // namespace
