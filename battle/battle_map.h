// The battle map view: the tiles, bases and units, the cell under the
// pointer with its panels, the scrolling of the 736 x 736 map behind the
// 640 x 480 screen, and the short waits while something is announced.
#pragma once

// The map tile sheet gdata\map0.gdat; loaded by the set-up, freed by the end
// of the battle.
extern int mapTileSheet;

// battle_map_screen.cpp
void DrawBattleMap();
// Lets n frames of the battle map pass; nothing while the battle is unseen.
void WaitBattleFrames(int n);
// The view scroll kept within 0..96 and 0..256.
void ClampBattleScroll();
// Scrolls so that the unit's cell lies in the middle of the screen.
void CentreViewOnUnit(int unit);
// The unit's scale on the map in percent: its soldiers / 50 + 30, within 30..100.
int GetUnitIconScale(int totalSoldiers);
// The six tile layers of the cell at (x, y), each tile size x size: the
// ground always, the layers above where their tile is not empty, the base
// flags in their side's colour and the rest in grey shade (255 untinted).
void DrawCellTiles(int cell, int x, int y, int size, int shade);
// The unit's arrow at (x, y) in its side's colour, turned to its facing.
void DrawUnitArrow(int unit, int x, int y, double scale);
// The cell under the pointer into uiState.currentCell, with the cursor, the
// cell panel, the unit tooltip and the weather panel.
void PointCellUnderCursor();
// (-1, -1) places them by the pointer: at the bottom while it is in the
// upper half, else at the top.
void DrawWeatherPanel(int x, int y);
void DrawCellPanel(int cell, int x, int y);
// The units inside the base or castle at uiState.currentCell, each picked
// one's window shown, until the player backs out.
void ListUnitsOnCell();
// The left button held near an edge or the arrow keys scroll by a cell.
void ScrollBattleMap();
// The leader's line (in textLine) over the unit's cell, the view centred on
// it; nothing while the battle is unseen.
void ShowLineAboveUnit(int unit, const char* line);
