#include "battle/unit_commands.h"

// Not yet built: runs the player's command menu for the acting unit.
void RunPlayerUnitCommand() {}
// Not yet built: the unit menu by the pointer.
void ShowUnitCommandMenu() {}
// Not yet built: draws the range marks on the map.
void DrawBattleMapCellMarks(const int32_t[kRangeMarks]) {}
// Not yet built: the acting unit's pulsing cell.
int DrawActingUnitPulse(int) { return 0; }
