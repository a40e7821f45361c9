// The panels of a battle unit.
#pragma once

// unit_panels_screen.cpp
// The unit window until a right click.
void ShowBattleUnitWindow(int unit);
// 200 + k when the name of slot k's officer is under the pointer, else 0;
// (-1, -1) places it away from the pointer.
int DrawBattleUnitPanel(int unit, int x, int y);
void DrawUnitStaffPanel(int unit, int slot, int x, int y);
// (-1, -1) places it beside the unit's cell.
void DrawBattleUnitTooltip(int unit, int x, int y);
