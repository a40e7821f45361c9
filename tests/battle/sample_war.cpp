/*
 * Helpers for battle tests on the sample scenario. FindSampleAttacker picks a daimyo, his castle
 * and a target. ActAsAttackerOnTheMap sets the UI state so the target's icon is on screen. The
 * script builders queue clicks that LaunchFromWarMenu and RunBattleUnderWatch then run. While
 * RunBattleUnderWatch runs, a file-level pointer holds its watch script so that RewatchBattle can
 * restart it; outside such a run the pointer is null and RewatchBattle does nothing. The cell
 * helpers turn battle-map cells into screen points at the present scroll.
 */
#include "tests/battle/sample_war.h"

#include <gtest/gtest.h>

#include "battle/movement_range.h"
#include "battle/unit_commands.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace testing_support {

// Houses are scanned from 1 upward, with castles from 1 in the inner loop, so the first pair in
// that order wins and a given scenario always yields the same attacker.
SampleAttacker FindSampleAttacker() {
    for (int h = 1; h <= kLastHouse; ++h) {
        const int d = houses[h].head;
        if (d <= 0 || !IsValidPersonId(d) || persons[d].state != personActive) continue;
        const int c = persons[d].location;
        // The head must stand in a castle that he is lord of, that belongs to his house, and that
        // has no corps commander.
        if (!IsCastleOnMap(c) || castles[c].lord != d || castles[c].house != h || castles[c].corpsCommander != 0)
            continue;
        if (castles[c].gold < 1000 || castles[c].troops < 600) continue;
        for (int e = 1; e <= kLastCastle; ++e) {
            const int owner = castles[e].house;
            // The target must be on the map, linked to the castle by a positive castleLinks entry,
            // held by another house, and have treatyNone with it.
            if (IsCastleOnMap(e) && castleLinks[c][e] > 0 && owner > 0 && owner != h &&
                houseRelations[h][owner].treaty == treatyNone) {
                return {d, c, e};
            }
        }
    }
    // This is the all-zero result; callers test daimyo > 0 to detect it.
    return {};
}

ScreenPoint ActAsAttackerOnTheMap(const SampleAttacker& a) {
    gameHeader.playerPerson = a.daimyo;
    persons[a.daimyo].actionPoints = 400;
    uiState.actingPerson = a.daimyo;
    uiState.selectedCastle = a.castle;
    uiState.mainState = GameState::strategyTurn;
    uiState.sceneKind = kSceneStrategyMap;
    uiState.strategyZoom = mapZoomFull;
    // The view is centred before the scroll is read below, so the returned point uses the new
    // scroll; for example mapX 300 with strategyScrollX 200 gives x 110.
    CentreViewOnCastle(a.target);
    return {castles[a.target].mapX - uiState.strategyScrollX + 10,
            castles[a.target].mapY - uiState.strategyScrollY + 10};
}

void ScriptComposeAndPickTarget(ScreenScript& script, const SampleAttacker& a, ScreenPoint icon) {
    // Composition comes before "目標"; the list-mode label is awaited as the sign that the map pick
    // is open, and the target's name as the sign that the pick took.
    script.Click("全自動編成")
        .Frames(3)
        .Click("目標")
        .WaitText("一覧表示（Ｘ）")
        .MoveTo(icon.x, icon.y)
        .Frames(2)
        .ClickAt(icon.x, icon.y)
        .WaitText(castleNames[a.target])
        .Frames(2);
}

bool LaunchFromWarMenu(const SampleAttacker& a) {
    // The phase is set before the attacker's map state, and the script first waits for "合戦" to be
    // drawn.
    gameHeader.phase = phaseTactics;
    const ScreenPoint icon = ActAsAttackerOnTheMap(a);
    ScreenScript script;
    script.WaitText("合戦")
        .Frames(2)
        .Click("合戦")
        .WaitText("全自動編成")
        .Frames(2);
    ScriptComposeAndPickTarget(script, a, icon);
    script.Click("出陣");
    RunUnderScript(script, RunWarMenu);
    // This is false when a wait in the script was never met.
    return script.Finished();
}

void ScriptTakingCommand(ScreenScript& script) {
    script.WaitText("援軍と参謀設定")
        .Frames(2)
        .Click("終了")
        .WaitText("直接采配を取りますか？", 2000)
        .Frames(3)
        .Click("はい");
}

namespace {
// This is non-null only while RunBattleUnderWatch runs.
ScreenScript* battleWatch = nullptr;
const int kWatchFrames = 200000;
}  // namespace

void RunBattleUnderWatch(int passes, const std::function<bool()>& going) {
    ScreenScript deploy;
    ScriptTakingCommand(deploy);
    ScreenScript watch;
    battleWatch = &watch;
    deploy.Start(kWatchFrames);
    // The conditions short-circuit, so going() is not called once the passes are spent or the quit
    // flag is raised.
    for (int pass = 0; pass < passes && uiState.quitFlag == 0 && going(); ++pass) RunMainLoopPass();
    // The pointer is cleared before the local watch goes out of scope, so a later RewatchBattle
    // cannot reach it.
    battleWatch = nullptr;
    EXPECT_TRUE(deploy.Finished()) << deploy.Failure();
    EXPECT_TRUE(watch.Finished()) << watch.Failure() << DescribeShownTexts();
    watch.Stop();
    deploy.Stop();
}

void RewatchBattle() {
    if (battleWatch == nullptr) return;
    // The watch is stopped and then started again with the full kWatchFrames budget.
    battleWatch->Stop();
    battleWatch->Start(kWatchFrames);
}

// The cell comes from the leading slot and is clamped to a valid index.
int UnitCellOf(int unit) { return ClampCellIndex(battleUnits[unit].slot[0].cell); }
int CellScreenX(int cell) { return battleMap[cell].x - uiState.mapScrollX + 16; }
int CellScreenY(int cell) { return battleMap[cell].y - uiState.mapScrollY + 16; }

// This is Manhattan distance in map pixels, so an orthogonal neighbour lies exactly one cell width
// away.
int CellPixelDistance(int a, int b) {
    return ManhattanDistance(battleMap[a].x, battleMap[a].y, battleMap[b].x, battleMap[b].y);
}

void ClickCellEntry(ScreenScript& script, int unit, int cell, int entry, const char* label) {
    int32_t marks[kRangeMarks];
    uiState.currentUnit = unit;
    // MarkMovementRange takes no unit, so currentUnit is set before it is called.
    MarkMovementRange(marks);
    int32_t offered[kCellActions];
    // The actions are listed when the script is built, from the positions at that moment, not when
    // the click is replayed.
    const int count = ListCellActions(unit, cell, marks, offered);
    script.ClickAt(CellScreenX(cell), CellScreenY(cell));
    // With a single action the click takes it directly and no menu opens.
    if (count > 1) script.WaitText(label).Frames(3).Click(label);
    // entry is 1-based: for example cellCastleAttack reads offered[cellCastleAttack - 1].
    EXPECT_EQ(offered[entry - 1], 1) << label;
}

}  // namespace testing_support
