#include "battle/battle_days.h"

#include "battle/battle_map.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "widgets/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"

namespace {

const int kMiniMapX = 136;
const int kMiniMapY = 56;

}  // namespace

void DrawBattleMiniMap() {
    for (int i = 0; i < kMapCells; ++i) {
        DrawCellTiles(i, battleMap[i].x / 2 + kMiniMapX, battleMap[i].y / 2 + kMiniMapY, kCellPixels / 2, 255);
    }
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if (lead.status != slotOnField) continue;
        const BattleMapCell& cell = battleMap[ClampCellIndex(lead.cell)];
        DrawUnitArrow(unit, cell.x / 2 - 8 + kMiniMapX, cell.y / 2 - 8 + kMiniMapY, 0.5);
    }
}

void ShowBattleDayScreen() {
    if (settings.comBattleView >= 2) return;
    if (WaitForFrame(5) != 0) return;
    SetDrawTarget(kDrawTargetBackScreen);
    DrawStrategyMap();
    DrawBattleMiniMap();
    DrawWeatherPanel(-1, -1);
    DrawMouseCursor();
    PresentScreen();
}

void ShowComputerUnitPanel() {
    if (warState.background != 0) return;
    const int unit = uiState.actingUnit;
    if (!IsValidBattleUnitId(unit)) return;
    const BattleMapCell& cell = battleMap[ClampCellIndex(battleUnits[unit].slot[0].cell)];
    const int x = cell.x - uiState.mapScrollX <= 320 ? 120 : 5;
    const int y = cell.y - uiState.mapScrollY <= 240 ? 330 : 5;
    for (int frame = 0; frame < 5; ++frame) {
        if (WaitForFrame(5) != 0) return;
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawBattleUnitPanel(unit, x, y);
        DrawMouseCursor();
        PresentScreen();
    }
}
