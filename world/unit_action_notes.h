// The working notes of the computer's unit turns on the battle map. The
// scenario clearing empties them.
#pragma once

#include <cstdint>

// The working notes of one computer unit's turn, all cleared at the start of
// every RunComputerUnitAction. Distances are in cells.
struct UnitActionNotes {
    int32_t goal;                  // battle-map cell the unit heads for
    int32_t avgWounded;            // wounded per present officer
    int32_t avgMoraleGap;          // morale below 100 per present officer
    int32_t avgFatigue;            // heavy fatigue per present officer
    int32_t nearestEnemy;          // battle unit id of the nearest enemy on the field, 0 none
    int32_t nearestEnemyDistance;  // 99 when there is none
    int32_t baseThreat;            // battle unit id of the enemy on the field nearest the own base, 0 none
    int32_t baseThreatDistance;    // its distance to the own base, 99 when there is none
    int32_t goalEnemy;             // battle unit id of the enemy the move goal was chosen for
    int32_t withdrawing;           // 1 = going back to its base this turn
    int32_t frontDistance;         // to the enemy base, or to the nearest enemy when nearer
    int32_t reserved11[19];
};
static_assert(sizeof(UnitActionNotes) == 120, "UnitActionNotes is 30 ints");

extern UnitActionNotes unitActionNotes;
