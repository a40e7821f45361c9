// How units move on the battle map: the movement points of a turn, the cells
// a unit can reach, attack or swap with, the route it walks to a chosen cell,
// the walk itself and where it ends. Every routine works on
// uiState.currentUnit. Mark arrays belong to the caller (on its stack), one
// value per map record.
#pragma once

#include <cstdint>

#include "world/battle_map.h"

// Values of a mark array.
enum RangeMark : int32_t {
    markNone = 0,
    markMove = 1,    // a move destination, or a cell of the route walked
    markTarget = 2,  // an enemy unit next to the mover, or the castle cell next to an attacker
    markSwap = 4,    // a neighbouring unit of the own side to change places with
};
const int kRangeMarks = kBattleMapRecords;

// movement_range.cpp
// The current unit's movement points for this turn; 0 when it cannot move.
int ComputeMovementPoints();
// Attack targets, reachable cells and swap partners of the current unit.
void MarkMovementRange(int32_t marks[kRangeMarks]);
// 1 on the cells of the shortest route from the current unit to
// uiState.targetCell (the target in, the start out); all 0 without a route.
void MarkReachableCells(int32_t marks[kRangeMarks]);
// Puts the current unit on uiState.targetCell at once, spends its move and
// checks whether that ended the battle.
void PlaceUnitOnTargetCell();
// 1 when a neighbour of the cell holds a unit of another side than the unit's.
int IsNextToEnemy(int unit, int cell);
// The Facing from one cell toward another; the vertical difference decides
// first. The same cell keeps the facing of the unit standing there.
int GetFacingTowards(int fromCell, int toCell);
// The unit turns from its cell towards the cell.
void TurnUnitTowards(int unit, int cell);
// A walk of the unit begins: when it stands in its base, every officer of
// it still inside steps out onto the field.
void BringUnitOutOfBase(int unit);
// One step of the unit's walk along a route from MarkReachableCells: onto
// the first marked neighbour of its cell (right, left, down, up), whose mark
// is spent, facing the way it went; it leaves its cell's occupant word and
// takes the new cell's unless a unit of its own side stands there. 0 when no
// marked neighbour is left, and the unit stays.
int StepUnitOnRoute(int unit, int32_t path[kRangeMarks]);
// The walk of the current unit ends on uiState.targetCell
// (PlaceUnitOnTargetCell); the unit has moved today.
void EndUnitWalk(int unit);

// movement_range_screen.cpp
// Walks the current unit cell by cell along a route from MarkReachableCells,
// drawing each step, then places it on uiState.targetCell.
void StepUnitAlongRange(int32_t path[kRangeMarks]);
