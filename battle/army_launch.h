// The launch of an army: one executor turns a filled army form into battle
// units, takes soldiers, horses, guns, ships, cannon, gold and provisions
// from the persons and the sortie castle (uiState.selectedCastle), charges
// action points and opens the campaign in warState. The sortie screen, the
// computer's composition, the local powers' and the uprisings' armies all
// launch through it. Also the arithmetic of a form that the sortie screen
// and the computer share.
#pragma once

#include <cstdint>

#include "world/battle_unit.h"
#include "world/list_row.h"

// Action points a marching officer pays for an attack, and what the one who
// orders it pays when he stays at home: standing in the sortie castle or elsewhere.
const int32_t kMarchActionPoints = 50;
const int32_t kOrderActionPointsHere = 20;
const int32_t kOrderActionPointsAway = 30;
// The strategy-map distance an army covers in one battle day, and the last
// day an attack may start on.
const int kMarchUnitsPerDay = 30;
const int kLastStartDay = 49;

// army_launch.cpp
// Launches the form for the house (the sortie castle's owner; 350 for an
// uprising or a castle taking; a power's temporary house) on the BattleSide.
// The groups in use beyond the free battle units stay at home, their rows
// taken from nobody. 1 when the army marched; 0, with nothing changed, when
// its first group has no row in use or no unit is free for it.
int LaunchArmy(FormationBlock& form, SortieTotals& totals, int type, int side, int house);
// LaunchArmy's first step: the castle's and the officers' figures taken, the
// units written and each row's unit noted. Groups for which no unit is free
// are skipped.
void CreateArmyRecord(FormationBlock& form, const SortieTotals& totals, int type, int side, int house);
// The sortie castle's stocks less what groups and rows 0..4 take, the cost
// and the soldiers into totals (provisions and target left as they are);
// each row's front or back from its group's formation, a group in use
// without a formation given formation 1.
void ComputeSortieTotals(FormationBlock& form, SortieTotals& totals, int type);
// Gold a row of soldiers of the TroopType costs for an attack.
int ComputeRowCost(int soldiers, int troopType);
// The soldiers a row's officer takes: all his troops that his horses and
// guns allow for the troop type. Rows of the nameless officer keep theirs.
void ClampUnitTroops(FormationRow& row);
// Appends value to a 50-row list unless a row already holds it; a full list
// stays as it is.
void AddUniqueToList(int value, ListRow* list);
