// The player's side of a war, played through the main loop on the headless
// backend: from the war menu through the sortie screen to the battle map, a
// march up to the enemy, an engagement opened and fought, and the
// commander's "退却" back to the strategy map. The enemy's units only wait.
#include <gtest/gtest.h>

#include "battle/battle_days.h"
#include "battle/battle_map_view.h"
#include "battle/movement_range.h"
#include "battle/war_outcome.h"
#include "combat/auto_engagement.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Frames after a click before the screen has let the button go.
const int kSettle = 3;
// Frames a walk may take: one a step, at most 20 steps.
const int kWalkFrames = 30;

// The player's clicks for his unit's turn are laid out before it runs.
bool turnScripted = false;

bool IsFreshPlayerTurn(int u) {
    if (!IsValidBattleUnitId(u) || u == 0) return false;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    return lead.playerControlled == 1 && lead.actedToday == 0 && lead.movedToday == 0 &&
           lead.tacticUsedToday == 0;
}

// The enemy's units only wait; the player's run the game's own turn once the
// test has laid out his clicks.
void HoldTheEnemy() {
    const int u = uiState.actingUnit;
    if (!IsValidBattleUnitId(u)) {
        uiState.mainState = GameState::battleSchedule;
        return;
    }
    if (battleUnits[u].slot[0].playerControlled == 1) {
        if (IsFreshPlayerTurn(u) && !turnScripted) {
            CallStateAgain();
            return;
        }
        turnScripted = false;
        RunActingUnitTurn();
        return;
    }
    // Waiting inside the base would leave nothing to fight: the unit steps
    // out onto its free base cell first, as any unit may, and then waits.
    if (battleUnits[u].slot[0].status == slotInBase && battleMap[battleUnits[u].slot[0].cell].occupant == 0) {
        int32_t path[kRangeMarks];
        uiState.currentUnit = u;
        uiState.targetCell = battleUnits[u].slot[0].cell;
        MarkReachableCells(path);
        StepUnitAlongRange(path);
    }
    battleUnits[u].slot[0].actedToday = 1;
    uiState.mainState = GameState::battleSchedule;
}

int autoFights = 0;
int soldiersLost = 0;
int UnitSoldiers(int unit) {
    int n = 0;
    for (int s = 0; s < kUnitOfficers; ++s) n += battleUnits[unit].slot[s].soldiers;
    return n;
}
void CountAutoFight() {
    ++autoFights;
    const int a = engagementContext.attackerUnit, b = engagementContext.defenderUnit;
    const int before = UnitSoldiers(a) + UnitSoldiers(b);
    RunAutoEngagement();
    soldiersLost += before - UnitSoldiers(a) - UnitSoldiers(b);
}

int battleResult = -1;
void NoteOutcome() {
    battleResult = warState.result;
    ResolveWarOutcome();
}

int strategyTurns = 0;
void BackOnTheStrategyMap() {
    ++strategyTurns;
    CallStateAgain();
}

// One pass of the main loop under the script; messages close by themselves.
bool RunPassUnder(ScreenScript& script) {
    script.Start(20000);
    RunMainLoopPass();
    EXPECT_TRUE(script.Finished()) << script.Failure() << testing_support::DescribeShownTexts();
    script.Stop();
    return script.Finished();
}

// Clicks stay clear of the edges, where a held button scrolls the view.
bool IsClickable(int cell) {
    const int x = battleMap[cell].x - uiState.mapScrollX + 16;
    const int y = battleMap[cell].y - uiState.mapScrollY + 16;
    return x >= 40 && x < 600 && y >= 40 && y < 440;
}

// The view over both units, the player's and the enemy's.
void ViewBoth(int unit, int enemy) {
    const BattleMapCell& a = battleMap[ClampCellIndex(battleUnits[unit].slot[0].cell)];
    const BattleMapCell& b = battleMap[ClampCellIndex(battleUnits[enemy].slot[0].cell)];
    uiState.mapScrollX = (a.x < b.x ? a.x : b.x) - 64;
    uiState.mapScrollY = (a.y + b.y) / 2 - 224;
    ClampBattleScroll();
}

// Where the middle of the cell is on the screen now.
int CellScreenX(int cell) { return battleMap[ClampCellIndex(cell)].x - uiState.mapScrollX + 16; }
int CellScreenY(int cell) { return battleMap[ClampCellIndex(cell)].y - uiState.mapScrollY + 16; }

int CellDistance(int a, int b) {
    const BattleMapCell& p = battleMap[ClampCellIndex(a)];
    const BattleMapCell& q = battleMap[ClampCellIndex(b)];
    return ManhattanDistance(p.x, p.y, q.x, q.y);
}

// A click on the enemy: on his base cell the cell menu also offers the
// base's list, so "攻撃" is picked from it.
void ScriptAttack(ScreenScript& s, int enemyCell, int settle) {
    s.Frames(settle).ClickAt(CellScreenX(enemyCell), CellScreenY(enemyCell));
    const int terrain = battleMap[enemyCell].terrain;
    if (terrain == terrainBase || terrain == terrainCastle) s.WaitText("攻撃").Frames(kSettle).Click("攻撃");
    s.WaitText("戦闘開始(自動)").Frames(kSettle).Click("戦闘開始(自動)");
}

// A player's turn as the player plays it: walk to the free cell nearest the
// enemy, attack when that brings him alongside, else end the turn. Returns
// 1 when the attack is in the script.
int ScriptMarchAndAttack(ScreenScript& s, int unit, int enemy) {
    int32_t marks[kRangeMarks];
    uiState.currentUnit = unit;
    MarkMovementRange(marks);
    const int from = battleUnits[unit].slot[0].cell;
    const int enemyCell = battleUnits[enemy].slot[0].cell;
    if (marks[enemyCell] == markTarget) {
        ScriptAttack(s, enemyCell, kSettle);
        return 1;
    }
    int best = 0;
    for (int c = 1; c < kMapCells; ++c) {
        if (marks[c] != markMove || battleMap[c].occupant != 0 || !IsClickable(c)) continue;
        if (best == 0 || CellDistance(c, enemyCell) < CellDistance(best, enemyCell)) best = c;
    }
    EXPECT_GT(best, 0) << "no cell to move to from " << from;
    s.Frames(kSettle).ClickAt(CellScreenX(best), CellScreenY(best));
    s.Frames(kSettle).ClickAt(CellScreenX(best), CellScreenY(best));  // walks the route shown
    if (CellDistance(best, enemyCell) == kCellPixels) {
        ScriptAttack(s, enemyCell, kWalkFrames);
        return 1;
    }
    s.Frames(kWalkFrames).ClickAt(320, 240, 1).WaitText("行動を終了しますか？").Frames(kSettle).Click("はい");
    return 0;
}

void ScriptRetreat(ScreenScript& s, int unit) {
    const int cell = battleUnits[unit].slot[0].cell;
    s.Frames(kSettle)
        .ClickAt(CellScreenX(cell), CellScreenY(cell))
        .WaitText("退却")
        .Frames(kSettle)
        .Click("退却")
        .WaitText("この部隊を退却させますか？")
        .Frames(kSettle)
        .Click("はい");
}

// 鷲尾 marches on 葛城城 from due east; 葛城 meets it in the field.
TEST(WarRoad, ThePlayerMarchesFightsAndRetreatsBackToTheStrategyMap) {
    HeadlessGame game;
    game.LinkSampleWorld({"data", "gdata", "mdata", "music", "se"});
    LoadVocabularyTables();
    ASSERT_EQ(LoadMasterData(), 0);
    HeadlessSetRasterizing(0);
    KitSrand(11);
    TestWorld world;
    const int own = world.AddHouse("鷲尾"), rival = world.AddHouse("葛城");
    const int home = world.AddCastle(own, scaleLarge, 700, 200, "鷲尾城");
    const int target = world.AddCastle(rival, scaleLarge, 400, 200, "葛城城");
    world.Link(home, target, 1);
    for (int c : {home, target}) {
        castles[c].troops = 0;
        castles[c].provisions = 10000;
        castles[c].gold = 5000;
    }
    const int daimyo = world.AddPerson(own, home, statusDaimyo,
                                       {.martialArts = 90, .familyName = "鷲尾", .givenName = "元春"});
    const int rivalHead =
        world.AddPerson(rival, target, statusDaimyo, {.familyName = "葛城", .givenName = "忠長"});
    // A strong arm and a large following: he is never taken when he retreats.
    persons[daimyo].troops = 900;
    persons[rivalHead].troops = 600;
    for (int p : {daimyo, rivalHead}) {
        persons[p].actionPoints = 400;
        persons[p].training = 80;
    }
    world.SetPlayer(daimyo);
    gameHeader.phase = phaseTactics;
    uiState.actingPerson = daimyo;
    uiState.selectedCastle = home;
    uiState.mainState = GameState::strategyTurn;
    uiState.sceneKind = kSceneStrategyMap;
    uiState.strategyZoom = mapZoomFull;
    LoadStrategyMapPicture();
    CentreViewOnCastle(target);
    const int iconX = castles[target].mapX - uiState.strategyScrollX + 10;
    const int iconY = castles[target].mapY - uiState.strategyScrollY + 10;

    // The war menu, the sortie screen and the target.
    ScreenScript sortie;
    sortie.WaitText("合戦")
        .Frames(2)
        .Click("合戦")
        .WaitText("全自動編成")
        .Frames(2)
        .Click("全自動編成")
        .Frames(kSettle)
        .Click("目標")
        .WaitText("一覧表示（Ｘ）")
        .MoveTo(iconX, iconY)
        .Frames(2)
        .ClickAt(iconX, iconY)
        .WaitText(castleNames[target])
        .Frames(2)
        .Click("出陣");
    RunUnderScript(sortie, RunWarMenu);
    ASSERT_EQ(uiState.mainState, GameState::enemyAttack);
    ASSERT_EQ(warState.battleCastle, target);

    SetStateHandler(GameState::unitAction, HoldTheEnemy);
    SetStateHandler(GameState::autoEngagement, CountAutoFight);
    SetStateHandler(GameState::warOutcome, NoteOutcome);
    SetStateHandler(GameState::strategyTurn, BackOnTheStrategyMap);
    strategyTurns = 0;
    soldiersLost = 0;
    battleResult = -1;
    autoFights = 0;
    turnScripted = false;

    // The attack: no help asked for, and the player commands his army himself.
    ScreenScript command;
    command.WaitText("援軍と参謀設定")
        .Frames(kSettle)
        .Click("終了")
        .WaitText("直接采配を取りますか？")
        .Frames(kSettle)
        .Click("はい");
    ASSERT_TRUE(RunPassUnder(command));
    ASSERT_EQ(warState.background, 0);

    int ownUnit = 0, moves = 0, engagements = 0, retreats = 0;
    for (int pass = 0; pass < 400 && strategyTurns == 0 && uiState.quitFlag == 0; ++pass) {
        ScreenScript turn;
        const int u = uiState.actingUnit;
        if (uiState.mainState == GameState::unitAction && IsFreshPlayerTurn(u)) {
            ownUnit = u;
            ViewBoth(u, warState.defenderCommanderUnit);
            if (engagements > 0) {
                ScriptRetreat(turn, u);
                ++retreats;
            } else if (ScriptMarchAndAttack(turn, u, warState.defenderCommanderUnit) == 1) {
                ++engagements;
            } else {
                ++moves;
            }
            turnScripted = true;
        }
        if (!RunPassUnder(turn)) break;
    }
    EXPECT_EQ(strategyTurns, 1);
    EXPECT_GT(ownUnit, 0);
    EXPECT_GE(moves, 1);
    EXPECT_EQ(engagements, 1);
    EXPECT_EQ(autoFights, 1);
    EXPECT_GT(soldiersLost, 0);
    EXPECT_EQ(retreats, 1);
    // The commander's retreat took his side off the field and lost the battle;
    // the war is over, the armies went home and the castle stayed 葛城's.
    EXPECT_EQ(battleResult, resultDefenderWon);
    EXPECT_EQ(warState.battleCastle, 0);
    EXPECT_EQ(castles[target].house, rival);
    EXPECT_EQ(uiState.sceneKind, kSceneStrategyMap);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_GT(persons[daimyo].troops, 0);
    EXPECT_EQ(persons[daimyo].state, personActive);
}

}  // namespace
