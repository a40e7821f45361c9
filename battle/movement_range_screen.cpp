/*
 * Walks the current battle unit along a route one cell per step, for at most twenty steps.
 * StepUnitAlongRange runs the loop and moves the unit with StepUnitOnRoute. Unless the war runs in
 * the background, DrawWalkStep then paints one frame, waits and pumps messages, and a closed
 * window sets uiState.quitFlag, which stops the walk. Once the unit has left its base, EndUnitWalk
 * runs however the loop ended.
 */
#include "battle/movement_range.h"

#include "battle/battle_map.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "widgets/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"

namespace {

const int kWalkSteps = 20;
const int kStepMs = 30;

void DrawWalkStep(int u) {
    ClampBattleScroll();
    SetDrawTarget(kDrawTargetBackScreen);
    DrawSceneBackground();
    const BattleMapCell& cell = battleMap[ClampCellIndex(battleUnits[u].slot[0].cell)];
    // The panel keeps clear of the walking unit.
    const int x = cell.x - uiState.mapScrollX > 320 ? 5 : 120;
    const int y = cell.y - uiState.mapScrollY > 240 ? 5 : 330;
    DrawBattleUnitPanel(uiState.actingUnit, x, y);
    PresentScreen();
    Sleep(kStepMs);
    if (PumpMessages() == -1) uiState.quitFlag = 1;
}

}  // namespace

void StepUnitAlongRange(int32_t path[kRangeMarks]) {
    if (uiState.quitFlag != 0) return;
    const int u = uiState.currentUnit;
    if (u <= 0 || u > kLastBattleUnit) return;
    BringUnitOutOfBase(u);
    for (int step = 0; step < kWalkSteps; ++step) {
        const int cell = ClampCellIndex(battleUnits[u].slot[0].cell);
        uiState.currentCell = cell;
        // The check comes before the step, so a unit already standing on the target cell does not
        // move.
        if (cell == uiState.targetCell) break;
        if (StepUnitOnRoute(u, path) == 0) break;
        if (warState.background == 0) {
            DrawWalkStep(u);
            if (uiState.quitFlag != 0) break;
        }
    }
    EndUnitWalk(u);
    uiState.currentCell = 0;
}
