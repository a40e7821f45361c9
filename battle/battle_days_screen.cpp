/*
 * Draws an unseen battle's progress as a half-scale mini-map over the strategy map. The ground is
 * drawn once into its own picture, and with it a copy of every input: cell positions, tile ids,
 * tile rects, the tile sheet and both base cells. Each frame compares that copy with the live data
 * and redraws the picture only on a change. A ground whose tiles leave gaps is drawn tile by tile
 * instead. FreeBattleMiniMap must release the picture at the battle's end.
 */
#include "battle/battle_days.h"

#include <cstdint>
#include <cstring>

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
// The side of the picture is the map's pixel width halved, and the picture is used as a square.
const int kMiniMapSide = kMapColumns * kCellPixels / 2;

// The ground of the mini-map, drawn once into a picture of its own and
// copied onto every day's frame while nothing it was drawn from changes: the
// ground is some three thousand tiles, the same from day to day.
struct MiniMapGround {
    int picture = 0;
    int sheet = 0;
    int attackerBase = 0, defenderBase = 0;
    // Copies of the data the picture was drawn from, which GroundIsCurrent compares against the
    // live map.
    int32_t x[kMapCells], y[kMapCells];
    int32_t tiles[kMapCells][kCellTileLayers];
    TileRect rects[kMapTileSlots];
};
MiniMapGround ground;

// Whether every cell's ground tile covers its square whole, so the copy
// hides what lies under the map as the tiles themselves would.
bool GroundCoversTheMap() {
    int sheetW = 0, sheetH = 0;
    if (GetImageSize(mapTileSheet, &sheetW, &sheetH) != 0) return false;
    for (int i = 0; i < kMapCells; ++i) {
        const BattleMapCell& c = battleMap[i];
        if (c.x < 0 || c.y < 0 || c.x / 2 + kCellPixels / 2 > kMiniMapSide || c.y / 2 + kCellPixels / 2 > kMiniMapSide) {
            return false;
        }
        if (!IsValidTileRectId(c.tiles[0])) return false;
        const TileRect& r = mapTileRects[c.tiles[0]];
        if (r.srcX < 0 || r.srcY < 0 || r.srcX > sheetW - kCellPixels || r.srcY > sheetH - kCellPixels) return false;
    }
    return true;
}

bool GroundIsCurrent() {
    int w = 0, h = 0;
    // The picture must exist and have exactly the mini-map's size.
    if (ground.picture == 0 || GetImageSize(ground.picture, &w, &h) != 0 || w != kMiniMapSide || h != kMiniMapSide) {
        return false;
    }
    if (ground.sheet != mapTileSheet || ground.attackerBase != warState.attackerBaseCell ||
        ground.defenderBase != warState.defenderBaseCell) {
        return false;
    }
    for (int i = 0; i < kMapCells; ++i) {
        const BattleMapCell& c = battleMap[i];
        if (ground.x[i] != c.x || ground.y[i] != c.y ||
            std::memcmp(ground.tiles[i], c.tiles, sizeof ground.tiles[i]) != 0) {
            return false;
        }
    }
    return std::memcmp(ground.rects, mapTileRects, sizeof ground.rects) == 0;
}

void DrawGroundInto() {
    if (ground.picture != 0) DeleteImage(ground.picture);
    ground.picture = CreateBlankImage(kMiniMapSide, kMiniMapSide);
    // If creating the picture fails, the picture is left at 0, so DrawBattleMiniMap falls back to
    // drawing tile by tile.
    if (ground.picture < 0) {
        ground.picture = 0;
        return;
    }
    SetDrawTarget(ground.picture);
    for (int i = 0; i < kMapCells; ++i) DrawCellTiles(i, battleMap[i].x / 2, battleMap[i].y / 2, kCellPixels / 2, 255);
    SetDrawTarget(kDrawTargetBackScreen);
    // The copy is taken only after a successful draw, so it always describes the picture that
    // exists.
    ground.sheet = mapTileSheet;
    ground.attackerBase = warState.attackerBaseCell;
    ground.defenderBase = warState.defenderBaseCell;
    for (int i = 0; i < kMapCells; ++i) {
        ground.x[i] = battleMap[i].x;
        ground.y[i] = battleMap[i].y;
        std::memcpy(ground.tiles[i], battleMap[i].tiles, sizeof ground.tiles[i]);
    }
    std::memcpy(ground.rects, mapTileRects, sizeof ground.rects);
}

}  // namespace

void FreeBattleMiniMap() {
    if (ground.picture != 0) DeleteImage(ground.picture);
    ground.picture = 0;
}

void DrawBattleMiniMap() {
    // Quitting, nothing is drawn; a ground with gaps is drawn tile by tile.
    // A ground still current was whole when it was drawn.
    if (uiState.quitFlag != 0) {
        FreeBattleMiniMap();
    } else if (!GroundIsCurrent()) {
        if (GroundCoversTheMap()) {
            DrawGroundInto();
        } else {
            FreeBattleMiniMap();
        }
    }
    if (ground.picture != 0) {
        SetDrawTint(255, 255, 255);
        DrawSpritePart(spritePlain, kMiniMapX, kMiniMapY, 0, 0, kMiniMapSide, kMiniMapSide, 255, ground.picture, 0);
    } else {
        for (int i = 0; i < kMapCells; ++i) {
            DrawCellTiles(i, battleMap[i].x / 2 + kMiniMapX, battleMap[i].y / 2 + kMiniMapY, kCellPixels / 2, 255);
        }
    }
    // Units move every day, so their arrows are drawn on every frame and never cached. Each arrow
    // is offset 8 pixels to centre it on its half-scale cell.
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if (lead.status != slotOnField) continue;
        const BattleMapCell& cell = battleMap[ClampCellIndex(lead.cell)];
        DrawUnitArrow(unit, cell.x / 2 - 8 + kMiniMapX, cell.y / 2 - 8 + kMiniMapY, 0.5);
    }
}

void ShowBattleDayScreen() {
    // A comBattleView of 2 or more hides computer battles entirely. When WaitForFrame reports
    // nonzero, no frame is drawn.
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
    // The panel goes to x 120 when the unit's on-screen x is at most 320, and to x 5 otherwise.
    // Its y is 330 or 5 by the same test against 240.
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
