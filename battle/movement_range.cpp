#include "battle/movement_range.h"

// Not yet built: the current unit's movement points for this turn.
int ComputeMovementPoints() { return 0; }
// Not yet built: fills the attack, move and swap marks of the current unit.
void MarkMovementRange(int32_t[kRangeMarks]) {}
// Not yet built: fills the shortest route to the target cell.
void MarkReachableCells(int32_t[kRangeMarks]) {}
// Not yet built: puts the current unit on the target cell.
void PlaceUnitOnTargetCell() {}
// Not yet built: whether an enemy unit stands next to the cell.
int IsNextToEnemy(int, int) { return 0; }
// Not yet built: the facing from one cell toward another.
int GetFacingTowards(int, int) { return 0; }
