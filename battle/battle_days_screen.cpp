#include "battle/battle_days.h"

#include "battle/battle_map_view.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "strategy/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"

namespace {

const int kMiniMapX = 136;
const int kMiniMapY = 56;
const int kFacingAngles[4] = {0, 180, 270, 90};

}  // namespace

void DrawBattleMiniMap() {
    for (int i = 0; i < kMapCells; ++i) {
        const BattleMapCell& cell = battleMap[i];
        const int x = cell.x / 2 + kMiniMapX;
        const int y = cell.y / 2 + kMiniMapY;
        SetDrawTint(255, 255, 255);
        for (int layer = 0; layer < kCellTileLayers; ++layer) {
            const int tile = cell.tiles[layer];
            if (!IsValidTileRectId(tile)) continue;
            const TileRect& rect = mapTileRects[tile];
            if (layer > 0 && rect.srcX == 0 && rect.srcY == 0) continue;
            if (layer == 5 && i > 0 && i == warState.attackerBaseCell) SetDrawTint(250, 100, 100);
            if (layer == 5 && i > 0 && i == warState.defenderBaseCell) SetDrawTint(100, 100, 250);
            DrawSpritePartStretched(layer == 0 ? spritePlain : spriteTransparent, x, y, rect.srcX, rect.srcY,
                                    kCellPixels, kCellPixels, 255, mapTileSheet, 0, 16, 16, 0);
        }
    }
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if (lead.status != slotOnField) continue;
        const BattleMapCell& cell = battleMap[ClampCellIndex(lead.cell)];
        if (lead.side == sideAttacker) {
            SetDrawTint(255, 100, 100);
        } else {
            SetDrawTint(100, 100, 255);
        }
        const int facing = lead.facing >= 0 && lead.facing < 4 ? lead.facing : 0;
        DrawSpritePartRotated(spriteTransparent, cell.x / 2 - 8 + kMiniMapX, cell.y / 2 - 8 + kMiniMapY, 0, 352,
                              kCellPixels, kCellPixels, 255, uiSheet, 0, kFacingAngles[facing], 0.5);
    }
    SetDrawTint(255, 255, 255);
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
