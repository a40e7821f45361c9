// The computer's army composition: an army formed from the persons, soldiers,
// horses, guns, cannon and ships of uiState.selectedCastle into a form, and,
// for the computer, launched. It serves the computer's own attacks and
// defences, the reinforcements, the war order and proposal, a masterless
// person's castle taking, and the sortie screen's "全自動編成" and "自動編成".
#pragma once

#include <cstdint>

#include "world/battle_unit.h"

// The four arms an officer is scored for.
enum ComposedArm : int32_t { armFoot = 0, armArchers = 1, armCavalry = 2, armGuns = 3 };

// ChooseTroopType's modes: the front row, the back row, or anywhere.
enum TroopChoiceMode : int32_t { troopChoiceFront = 0, troopChoiceBack = 1, troopChoiceAny = 2 };

// ScoreUnitLeader's modes.
enum LeaderScoreMode : int32_t { scoreAsLeader = 0, scoreAsMember = 1 };

// The horses and guns of the castle not yet given to castle soldiers, and
// the row being typed.
struct TroopStocks {
    int32_t horses;
    int32_t guns;
    int32_t soldiers;  // the row's
    int32_t leader;    // the unit's leader, 0 the nameless officer
};

// "All five units" for the steps that work on one unit or every one.
const int kAllUnits = 99;

// army_composition.cpp
// Composes an army of the SortieType from the selected castle and launches it
// for uiState.actingHouse on the BattleSide; the target goes into the totals
// of an attack and a castle taking. 1 when it marched, 0 when no army could
// be composed or launched, or an attack from a castle with under 1000 gold.
int ComposeAndLaunchArmy(int type, int side, int target);
// Fills the whole form; 1 when the army may go.
int ComposeArmyAutomatically(int type, int target, FormationBlock& form, SortieTotals& totals);
// Fills one unit (0..4) of the form, the others as they stand.
void ComposeArmyUnitAutomatically(int type, FormationBlock& form, SortieTotals& totals, int unit);
int ScoreUnitLeader(int person, int mode);
// 0, 3 or 6 by the person's skills for the ComposedArm.
int ScoreArmSkills(int person, int arm);
// The TroopType the person is best at: foot, archers, cavalry, guns or mounted guns.
int ClassifyBestArm(int person);
// The TroopType of a row: an officer by his aptitudes, skills, horses and
// guns; castle soldiers (officer 0) by what the stocks cover, which they then take.
int ChooseTroopType(int officer, TroopStocks& stocks, int mode);
// The formation the computer likes best among those the unit may take, its
// rows placed where their arms fit it and typed again for their places.
void ChooseComposedUnitFormation(FormationBlock& form, int unit, TroopStocks& stocks);
