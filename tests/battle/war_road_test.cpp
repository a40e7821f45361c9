// The player's side of a war on the headless screen: from the war menu
// through the sortie screen onto the battle map, his commander marching on
// the enemy day by day, an engagement opened from the map and fought, and
// the commander's retreat that ends the battle and brings the strategy map
// back. The enemy's units only wait.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "battle/movement_range.h"
#include "battle/unit_commands.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/battle/sample_war.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/world_queries.h"

namespace war_road_test {

using testing_support::CellPixelDistance;
using testing_support::CellScreenX;
using testing_support::CellScreenY;
using testing_support::ClickCellEntry;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::UnitCellOf;

int Soldiers(int unit) {
    int men = 0;
    for (int s = 0; s < kUnitOfficers; ++s) men += battleUnits[unit].slot[s].soldiers;
    return men;
}
bool OnScreen(int cell) {
    const int x = CellScreenX(cell), y = CellScreenY(cell);
    return x >= 48 && x < 592 && y >= 48 && y < 432;
}

// The nearest enemy unit standing on the field, 0 when none.
int NearestEnemy(int unit) {
    int best = 0;
    for (int e = 1; e <= kLastBattleUnit; ++e) {
        const OfficerSlot& lead = battleUnits[e].slot[0];
        if (lead.status != slotOnField || lead.side == battleUnits[unit].slot[0].side) continue;
        const int here = UnitCellOf(unit);
        if (best == 0 || CellPixelDistance(UnitCellOf(e), here) < CellPixelDistance(UnitCellOf(best), here)) best = e;
    }
    return best;
}

struct Road {
    int commander = 0;
    int days = 0;
    int engagements = 0;
    int retreats = 0;
    int moves = 0;
    int fighter = 0, foe = 0, menBefore = 0, menAfter = 0;  // the two units of the fight and their soldiers
    int result = 0;
    std::string failure;
} road;

// The commander's turn on the screen: he attacks a neighbour once, marches
// on the nearest enemy until then, and retreats after the fight.
void CommanderTurn(int u) {
    CentreViewOnUnit(u);
    ScreenScript script;
    const int enemy = NearestEnemy(u);
    const int here = UnitCellOf(u);
    if (road.engagements > 0) {
        ClickCellEntry(script, u, here, cellOwnUnit, "自部隊情報");
        script.WaitText("委任").Frames(3).Click("退却").WaitText("はい").Frames(3).Click("はい");
        ++road.retreats;
    } else if (enemy > 0 && CellPixelDistance(UnitCellOf(enemy), here) == kCellPixels && OnScreen(UnitCellOf(enemy))) {
        ClickCellEntry(script, u, UnitCellOf(enemy), cellAttack, "攻撃");
        road.fighter = u;
        road.foe = enemy;
        road.menBefore = Soldiers(u) + Soldiers(enemy);
        script.WaitText("戦闘開始(自動)").Frames(3).Click("戦闘開始(自動)");
        ++road.engagements;
    } else {
        // The free cell in reach nearest to the enemy, or to his base while
        // he waits inside.
        const int toward = enemy > 0 ? UnitCellOf(enemy) : ClampCellIndex(warState.defenderBaseCell);
        int32_t marks[kRangeMarks];
        uiState.currentUnit = u;
        MarkMovementRange(marks);
        int goal = 0;
        for (int c = 1; c < kMapCells; ++c) {
            if (marks[c] != markMove || battleMap[c].occupant != 0 || !OnScreen(c)) continue;
            if (goal == 0 || CellPixelDistance(c, toward) < CellPixelDistance(goal, toward)) goal = c;
        }
        if (goal == 0 || CellPixelDistance(goal, toward) >= CellPixelDistance(here, toward)) {
            road.failure = "the commander found no way toward the enemy";
            uiState.quitFlag = 1;
            return;
        }
        ClickCellEntry(script, u, goal, cellMove, "この場所に移動");
        ++road.moves;
        // Each step of the walk is a frame of its own.
        script.Frames(3).ClickAt(320, 240).Frames(30).ClickAt(320, 240, 1).WaitText("はい").Frames(3).Click("はい");
    }
    testing_support::RunUnderScript(script, RunPlayerUnitCommand);
}

// State 9 of the road: the player's commander on the screen; every other
// unit, the enemy's above all, only waits.
void RoadUnitTurn() {
    const int u = uiState.actingUnit;
    if (u <= 0 || u > kLastBattleUnit) {
        uiState.mainState = GameState::battleSchedule;
        return;
    }
    if (road.commander == 0 && u == warState.attackerCommanderUnit && IsUnitPlayerControlled(u) == 1) {
        road.commander = u;
    }
    const OfficerSlot& lead = battleUnits[u].slot[0];
    if (u == road.commander && lead.movedToday == 1 && lead.tacticUsedToday == 1) {
        // Back from the fight: the spent day ends without a screen.
        road.menAfter = Soldiers(road.fighter) + Soldiers(road.foe);
        RunPlayerUnitCommand();
        return;
    }
    if (u == road.commander && lead.actedToday == 0) {
        ++road.days;
        CommanderTurn(u);
        testing_support::RewatchBattle();
        return;
    }
    // The enemy's commander comes out onto his free base cell once, to be
    // met there; after that he, like every other unit, only waits.
    if (u == warState.defenderCommanderUnit && battleUnits[u].slot[0].status == slotInBase &&
        battleMap[UnitCellOf(u)].occupant == 0) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            if (battleUnits[u].slot[s].status == slotInBase) battleUnits[u].slot[s].status = slotOnField;
        }
        uiState.currentUnit = u;
        uiState.targetCell = UnitCellOf(u);
        PlaceUnitOnTargetCell();
    }
    battleUnits[u].slot[0].actedToday = 1;
    if (uiState.mainState == GameState::unitAction) uiState.mainState = GameState::battleSchedule;
}

void StopAtTheStrategyMap() { uiState.quitFlag = 1; }

void NoteTheResult() {
    road.result = warState.result;
    EndBattle();
}

TEST(WarRoad, FromTheWarMenuToTheFieldAFightAndARetreatHome) {
    HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built";
    const testing_support::SampleAttacker a = testing_support::FindSampleAttacker();
    ASSERT_GT(a.daimyo, 0) << "no daimyo of scenario 1 faces an enemy from his own castle";
    ASSERT_TRUE(testing_support::LaunchFromWarMenu(a));
    ASSERT_EQ(uiState.mainState, GameState::enemyAttack);

    road = Road{};
    SetStateHandler(GameState::unitAction, RoadUnitTurn);
    SetStateHandler(GameState::strategyTurn, StopAtTheStrategyMap);
    SetStateHandler(GameState::battleEnd, NoteTheResult);
    // Every unit's turn is announced, so the days take many frames.
    testing_support::RunBattleUnderWatch(5000, [] { return road.days < 40; });
    EXPECT_EQ(road.failure, "");
    EXPECT_GT(road.moves, 0);
    EXPECT_EQ(road.engagements, 1);
    EXPECT_LT(road.menAfter, road.menBefore) << "the fight cost soldiers";
    EXPECT_EQ(road.retreats, 1);
    EXPECT_EQ(road.result, resultDefenderWon);
    EXPECT_EQ(warState.battleCastle, 0) << "the war is over";
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(uiState.sceneKind, kSceneStrategyMap);
    EXPECT_EQ(testing_support::CheckWorldInvariants(), "");
}

}  // namespace war_road_test
