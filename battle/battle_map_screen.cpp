/*
 * Draws the battle map and its panels and moves the view over it. Each cell has a map position,
 * and screen positions subtract uiState.mapScrollX and mapScrollY; both scrolling paths here pass
 * through ClampBattleScroll. DrawBattleMap paints the cells' tile layers, then the icons of units
 * on the field. PointCellUnderCursor then sets uiState.currentCell and draws the cursor and
 * panels. The draw tint is shared state: each method here that changes it sets it back to white
 * before returning, and callers may count on that.
 */
#include "battle/battle_map.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "widgets/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/weather.h"

// 0 once EndBattle has freed it; SetUpBattle deletes the old handle before loading a new one.
int mapTileSheet;

namespace {

const int kScreenW = 640;
const int kScreenH = 480;
// The map is square, so kMapColumns cells of kCellPixels give both its width and its height.
const int kMaxScrollX = kMapColumns * kCellPixels - kScreenW;  // 96
const int kMaxScrollY = kMapColumns * kCellPixels - kScreenH;  // 256
// Where the unit arrow sits in the UI sheet.
const int kUnitIconX = 0;
const int kUnitIconY = 352;
const int kFacingAngles[4] = {0, 180, 270, 90};  // up, down, left, right
// Indexed by warState.weather; DrawWeatherPanel maps values outside 0..3 to 0.
const char* const kWeatherWords[4] = {"晴れ", "雨", "雪", "曇り"};

// A tile number outside the table draws nothing; layers above the ground
// whose rectangle starts at (0, 0) are empty.
void DrawTile(int tile, int layer, int x, int y, int size) {
    if (!IsValidTileRectId(tile)) return;
    const TileRect& rect = mapTileRects[tile];
    if (layer > 0 && rect.srcX == 0 && rect.srcY == 0) return;
    // The ground is drawn opaque so it covers the black fill; upper layers let the ground show
    // through.
    const int kind = layer == 0 ? spritePlain : spriteTransparent;
    // Any other size, such as the minimap's, stretches the source cell to size x size.
    if (size == kCellPixels) {
        DrawSpritePart(kind, x, y, rect.srcX, rect.srcY, kCellPixels, kCellPixels, 255, mapTileSheet, 0);
    } else {
        DrawSpritePartStretched(kind, x, y, rect.srcX, rect.srcY, kCellPixels, kCellPixels, 255, mapTileSheet, 0,
                                size, size, 0);
    }
}

void DrawUnitIcon(int unit) {
    const OfficerSlot& lead = battleUnits[unit].slot[0];
    const BattleMapCell& cell = battleMap[ClampCellIndex(lead.cell)];
    const int x = cell.x - uiState.mapScrollX;
    const int y = cell.y - uiState.mapScrollY;
    // Example: 2000 soldiers give 2000 / 50 + 30 = 70, drawn at a scale of 0.70.
    DrawUnitArrow(unit, x, y, GetUnitIconScale(lead.totalSoldiers) / 100.0);
    // The number moves left as it gains digits: unit 7 at x + 12, 42 at x + 8, 123 at x + 4.
    const int numberX = unit < 10 ? x + 12 : (unit < 100 ? x + 8 : x + 4);
    DrawNumber(numberX, y + 9, unit, 250, 250, 250, font14);
}

// The panels sit at the bottom while the pointer is in the upper half.
int PanelY() { return uiState.pointerY < kScreenH / 2 ? 425 : 5; }

}  // namespace

// Examples: 0 soldiers give 30, 1500 give 60, and 4000 give 110, held to 100.
int GetUnitIconScale(int totalSoldiers) { return Clamp(totalSoldiers / 50 + 30, 30, 100); }

void DrawCellTiles(int cell, int x, int y, int size, int shade) {
    const BattleMapCell& c = battleMap[ClampCellIndex(cell)];
    // One shade for the ground layers; the minimap draws every cell of the
    // map each battle day, so the tint is not set again layer by layer.
    SetDrawTint(shade, shade, shade);
    for (int layer = 0; layer < kCellTileLayers; ++layer) {
        // The base flags, on the top layer, show their side's colour.
        if (layer == kCellTileLayers - 1 && cell > 0 && cell == warState.attackerBaseCell) {
            SetDrawTint(250, 100, 100);
        } else if (layer == kCellTileLayers - 1 && cell > 0 && cell == warState.defenderBaseCell) {
            SetDrawTint(100, 100, 250);
        }
        DrawTile(c.tiles[layer], layer, x, y, size);
    }
    SetDrawTint(255, 255, 255);
}

void DrawUnitArrow(int unit, int x, int y, double scale) {
    const OfficerSlot& lead = battleUnits[unit].slot[0];
    if (lead.side == sideAttacker) {
        SetDrawTint(255, 100, 100);
    } else {
        SetDrawTint(100, 100, 255);
    }
    // A facing outside 0..3 is drawn as up.
    const int facing = lead.facing >= 0 && lead.facing < 4 ? lead.facing : 0;
    DrawSpritePartRotated(spriteTransparent, x, y, kUnitIconX, kUnitIconY, kCellPixels, kCellPixels, 255, uiSheet,
                          0, kFacingAngles[facing], scale);
    SetDrawTint(255, 255, 255);
}

void DrawBattleMap() {
    DrawRectangle(0, 0, kScreenW, kScreenH, MakeScreenColor(0, 0, 0), 1);
    // Any sky but a clear one darkens the ground.
    const int shade = warState.weather != weatherClear ? 225 : 255;
    for (int i = 0; i < kMapCells; ++i) {
        const BattleMapCell& cell = battleMap[i];
        const int x = cell.x - uiState.mapScrollX;
        const int y = cell.y - uiState.mapScrollY;
        // Stops at the first cell below the screen, which relies on cells stored row by row with y
        // growing, as PointCellUnderCursor's column + row × kMapColumns indexing has them.
        if (y >= kScreenH) break;
        // Cells wholly off the left, right or top edge are skipped.
        if (x <= -kCellPixels || x >= kScreenW || y <= -kCellPixels) continue;
        DrawCellTiles(i, x, y, kCellPixels, shade);
    }
    // Icons go after all tiles so that no tile covers them; only units on the field are shown.
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        if (battleUnits[unit].slot[0].status == slotOnField) DrawUnitIcon(unit);
    }
    SetDrawTint(255, 255, 255);
}

void WaitBattleFrames(int n) {
    if (warState.background > 0) return;
    int drawn = 0;
    // At least one frame is drawn even when n is 0 or less; a nonzero WaitForFrame ends the wait
    // at once.
    do {
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawMouseCursor();
        PresentScreen();
        ++drawn;
    } while (drawn < n);
}

void ClampBattleScroll() {
    // Example: a scroll of (120, -32) becomes (96, 0).
    uiState.mapScrollX = Clamp(uiState.mapScrollX, 0, kMaxScrollX);
    uiState.mapScrollY = Clamp(uiState.mapScrollY, 0, kMaxScrollY);
}

void CentreViewOnUnit(int unit) {
    if (!IsValidBattleUnitId(unit)) return;
    const BattleMapCell& cell = battleMap[ClampCellIndex(battleUnits[unit].slot[0].cell)];
    // Example: a cell at (400, 600) gives a scroll of (80, 376), clamped to (80, 256).
    uiState.mapScrollX = cell.x - 320;
    uiState.mapScrollY = cell.y - 224;
    ClampBattleScroll();
}

void PointCellUnderCursor() {
    const int mapX = (uiState.pointerX + uiState.mapScrollX) / kCellPixels;
    const int mapY = (uiState.pointerY + uiState.mapScrollY) / kCellPixels;
    // A column off either side gives -1; rows past the end are left to ClampCellIndex.
    const int index = mapX >= 0 && mapX < kMapColumns && mapY >= 0 ? mapX + mapY * kMapColumns : -1;
    uiState.currentCell = ClampCellIndex(index);
    const BattleMapCell& cell = battleMap[uiState.currentCell];
    // Cell 0 and impassable cells get no cursor or cell panel; the weather panel is drawn in
    // either case.
    if (uiState.currentCell > 0 && cell.terrain != terrainImpassable) {
        DrawSpritePart(spriteTransparent, cell.x - uiState.mapScrollX, cell.y - uiState.mapScrollY, 0, 0, kCellPixels,
                       kCellPixels, 255, uiSheet, 0);
        DrawCellPanel(uiState.currentCell, -1, -1);
        if (IsValidBattleUnitId(cell.occupant) && cell.occupant > 0) DrawBattleUnitTooltip(cell.occupant, -1, -1);
    }
    DrawWeatherPanel(-1, -1);
}

void DrawWeatherPanel(int x, int y) {
    if (x == -1 && y == -1) {
        // The two frames span 455 pixels, so x 160 puts the weather frame's right edge at 615.
        x = 160;
        y = PanelY();
    }
    const int grey = 50;
    DrawWindowFrame(x, y, 320, 50, 255);
    const int attackerUnit = warState.attackerCommanderUnit;
    const int defenderUnit = warState.defenderCommanderUnit;
    const int attackerHouse = IsValidBattleUnitId(attackerUnit) ? battleUnits[attackerUnit].slot[0].house : 0;
    const int defenderHouse = IsValidBattleUnitId(defenderUnit) ? battleUnits[defenderUnit].slot[0].house : 0;
    if (IsValidHouseId(attackerHouse)) DrawTextAt(x + 10, y + 8, houseNames[attackerHouse], grey, grey, grey, font14);
    DrawTextAt(x + 10, y + 28, "兵", grey, grey, grey, font14);
    DrawNumber(x + 28, y + 28, warState.attackerSoldiers, grey, grey, grey, font14);
    DrawTextAt(x + 80, y + 28, "糧", grey, grey, grey, font14);
    DrawNumber(x + 98, y + 28, warState.attackerProvisions, grey, grey, grey, font14);
    DrawTextAt(x + 150, y + 18, "対", grey, grey, grey, font14);
    if (IsValidHouseId(defenderHouse)) DrawTextAt(x + 175, y + 8, houseNames[defenderHouse], grey, grey, grey, font14);
    DrawTextAt(x + 175, y + 28, "兵", grey, grey, grey, font14);
    DrawNumber(x + 193, y + 28, warState.defenderSoldiers, grey, grey, grey, font14);
    DrawTextAt(x + 245, y + 28, "糧", grey, grey, grey, font14);
    DrawNumber(x + 263, y + 28, warState.defenderProvisions, grey, grey, grey, font14);
    DrawWindowFrame(x + 325, y, 130, 50, 255);
    DrawTextAt(x + 335, y + 8, "天候", grey, grey, grey, font14);
    const int weather = warState.weather >= 0 && warState.weather < 4 ? warState.weather : 0;
    DrawTextAt(x + 380, y + 8, kWeatherWords[weather], grey, grey, grey, font14);
    // battleDay counts from 0, so day 0 reads as day 1.
    DrawNumber(x + 335, y + 28, warState.battleDay + 1, grey, grey, grey, font14);
    DrawTextAt(x + 365, y + 28, "日目", grey, grey, grey, font14);
}

void DrawCellPanel(int cellIndex, int x, int y) {
    if (x == -1 && y == -1) {
        x = 5;
        y = PanelY();
    }
    const BattleMapCell& cell = battleMap[ClampCellIndex(cellIndex)];
    const int grey = 50;
    DrawWindowFrame(x, y, 150, 50, 255);
    // A castle cell shows the castle's name and its defence; any other cell shows its terrain's
    // name.
    if (cell.castle == 0) {
        if (IsValidTerrainId(cell.terrain)) DrawTextAt(x + 10, y + 8, terrainNames[cell.terrain], grey, grey, grey, font14);
    } else if (IsValidCastleId(cell.castle)) {
        DrawTextAt(x + 10, y + 8, castleNames[cell.castle], grey, grey, grey, font14);
    }
    DrawTextAt(x + 10, y + 28, "効果", grey, grey, grey, font14);
    DrawNumber(x + 45, y + 28, cell.defencePercent, grey, grey, grey, font14);
    DrawTextAt(x + 75, y + 28, "%", grey, grey, grey, font14);
    if (cell.castle > 0) {
        DrawTextAt(x + 90, y + 8, "防御", grey, grey, grey, font14);
        DrawNumber(x + 90, y + 28, cell.castleDefence, grey, grey, grey, font14);
    }
}

void ListUnitsOnCell() {
    ListRow rows[kBattleUnitListRows];
    int count = 0;
    // At most kBattleUnitListRows - 1 units are taken, so the list always ends in at least one
    // zeroed row.
    for (int unit = 1; unit <= kLastBattleUnit && count < kBattleUnitListRows - 1; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if ((lead.status == slotInBase || lead.status == slotRouted) && lead.cell == uiState.currentCell) {
            rows[count] = ListRow{};
            rows[count].id = unit;
            ++count;
        }
    }
    for (int i = count; i < kBattleUnitListRows; ++i) rows[i] = ListRow{};
    // The second value is the last page at 20 rows a page: 45 units give 2, and none give 0.
    ListPage page = {0, count > 0 ? (count - 1) / 20 : 0};
    int32_t view = 0;
    // Each picked unit's window opens in turn until the list returns 0 or less or the game is
    // quitting.
    while (uiState.quitFlag == 0) {
        const int unit = ShowBattleUnitList(rows, &page, &view);
        if (unit <= 0) return;
        ShowBattleUnitWindow(unit);
    }
}

void ScrollBattleMap() {
    // The edge zones are 32 pixels deep, as 608 and 448 are 32 short of the screen's width and
    // height; mouse and keys add up, so one call can move the view two cells.
    if (IsMouseButtonPressed(0, kPressLevel) == 1) {
        if (uiState.pointerX < 32) uiState.mapScrollX -= kCellPixels;
        if (uiState.pointerX >= 608) uiState.mapScrollX += kCellPixels;
        if (uiState.pointerY < 32) uiState.mapScrollY -= kCellPixels;
        if (uiState.pointerY >= 448) uiState.mapScrollY += kCellPixels;
    }
    if (IsKeyPressed(keyLeft, kPressLevel) == 1) uiState.mapScrollX -= kCellPixels;
    if (IsKeyPressed(keyRight, kPressLevel) == 1) uiState.mapScrollX += kCellPixels;
    if (IsKeyPressed(keyUp, kPressLevel) == 1) uiState.mapScrollY -= kCellPixels;
    if (IsKeyPressed(keyDown, kPressLevel) == 1) uiState.mapScrollY += kCellPixels;
    ClampBattleScroll();
}

void ShowLineAboveUnit(int unit, const char* line) {
    if (warState.background != 0 || !IsValidBattleUnitId(unit)) return;
    // The view is centred and one frame drawn before the message, so the message opens over the
    // map as now placed, 20 pixels left of and 80 above the cell's screen position.
    CentreViewOnUnit(unit);
    WaitBattleFrames(1);
    const BattleMapCell& cell = battleMap[ClampCellIndex(battleUnits[unit].slot[0].cell)];
    ShowStyledMessage(line, cell.x - 20 - uiState.mapScrollX, cell.y - 80 - uiState.mapScrollY, 1);
}
