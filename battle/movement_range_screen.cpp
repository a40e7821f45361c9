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
    BattleUnit& b = battleUnits[u];
    if (b.slot[0].status == slotInBase) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            if (b.slot[s].status == slotInBase) b.slot[s].status = slotOnField;
        }
    }
    // Neighbours by index, in the order right, left, down, up.
    const int offsets[4] = {1, -1, kMapColumns, -kMapColumns};
    const int facings[4] = {facingRight, facingLeft, facingDown, facingUp};
    for (int step = 0; step < kWalkSteps; ++step) {
        const int cell = ClampCellIndex(b.slot[0].cell);
        uiState.currentCell = cell;
        if (cell == uiState.targetCell) break;
        int next = -1;
        for (int k = 0; k < 4 && next < 0; ++k) {
            const int n = ClampCellIndex(cell + offsets[k]);
            if (n > 0 && path[n] == markMove) next = k;
        }
        if (next < 0) break;
        const int n = ClampCellIndex(cell + offsets[next]);
        path[n] = markNone;
        b.slot[0].cell = n;
        if (battleMap[cell].occupant == u) battleMap[cell].occupant = 0;
        // A unit of the own side passed over keeps its cell.
        if (battleMap[n].occupant == 0) battleMap[n].occupant = u;
        b.slot[0].facing = facings[next];
        if (warState.background == 0) {
            DrawWalkStep(u);
            if (uiState.quitFlag != 0) break;
        }
    }
    PlaceUnitOnTargetCell();
    b.slot[0].movedToday = 1;
    uiState.currentCell = 0;
}
