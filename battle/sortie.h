// Sorties: the army form the player edits on the sortie screen before he
// sends it out, and the rules of that editing which the computer's
// composition shares: who may lead or serve in which unit, which rows may
// stay, which formations a unit may take, and when the form may march.
#pragma once

#include <cstdint>

#include "world/battle_unit.h"
#include "world/list_row.h"

// The controls of a unit panel; DrawArmyUnit reports the one under the
// pointer as ArmyPanelHit(row, control).
enum ArmyPanelControl : int32_t {
    panelNothing = 0,
    panelOfficer = 1,   // the officer's name, or "未設定"
    panelSoldiers = 2,  // the nameless officer's soldiers
    panelTroopType = 3,
    panelShip = 4,
    panelCannon = 5,     // row 0 only
    panelFormation = 6,  // "陣形", counted as row 0
    panelCompose = 7,    // "自動編成", counted as row 0
};
inline int ArmyPanelHit(int row, int control) { return row * 16 + control; }
inline int ArmyPanelHitRow(int hit) { return hit / 16; }
inline int ArmyPanelHitControl(int hit) { return hit % 16; }

// The player's own sortie: he forms the army of uiState.selectedCastle for
// the SortieType and BattleSide on the sortie screen; 1 when it marched. The
// screen is installed at start-up; with none installed nothing marches, as
// when he backs out.
typedef int (*SortieScreen)(int type, int side);
void SetSortieScreen(SortieScreen screen);

// sortie.cpp
// The player's own sortie through the installed sortie screen: 1 when it
// marched, 0 when he backed out, the game is quitting or none is installed.
int LaunchPlayerSortie(int type, int side);
// The house the army fights for: the sortie castle's owner, 350 for a castle taking.
int GetSortieHouse(int type);
// The one the army is formed under: for a castle taking the acting person;
// else the sortie castle's lord, its corps commander, or its house's head.
int GetSortieChief(int type);
// The provisions the army takes along: all of the castle's for an attack or
// a defence, the acting person's for a castle taking, none otherwise.
int GetSortieProvisions(int type);
// Fills list (kPersonListRows rows, cleared first) with the persons of the
// sortie castle who may march for the sortie house (for a castle taking,
// the acting person and those under him two steps down), the acting
// person's relations towards each in values, a magistrate flagged. A row is
// greyed (state 1) without troops, without 50 action points for an attack,
// or when he already marches in another army. Returns the row count.
int BuildCommanderCandidates(int type, ListRow* list);
// Greys further candidates for row r of group g: the chief everywhere but
// at the head of the whole army; at a unit's head anyone but the chief's
// direct men (and the unit's present leader); as a member anyone not serving
// an officer of the unit; anyone placed in another unit. Those already in
// this unit are ticked.
void RestrictCommanderCandidates(ListRow* list, int count, const FormationBlock& form, int group, int row,
                                 int type);
// After every change of officers: a unit without its row 0 loses its rows,
// and a member serving nobody in his unit leaves it.
void PruneFormationRows(FormationBlock& form);
// Words 0..9 of the row to 0.
void ClearFormationRow(FormationRow& row);
// The whole form to 0.
void ClearFormationBlock(FormationBlock& form);
// The person leads row r of group g with all the troops he can take; he
// leaves any other row, and the form is pruned.
void AssignRowOfficer(FormationBlock& form, int group, int row, int person);
// Foot, archers, cavalry, guns, mounted guns and round again; mounted guns
// only where the row's officer or the unit's leader has the effect. The
// officer's soldiers follow what his horses and guns allow.
void StepRowTroopType(FormationBlock& form, int group, int row);
// None, war ship, iron ship and round again.
void StepRowShip(FormationRow& row);
void ToggleRowCannon(FormationRow& row);
// The nameless officer's castle soldiers, held to 0..600.
void SetNamelessRowSoldiers(FormationRow& row, int soldiers);
// A row of 600 castle foot under the nameless officer ("一般配属").
void MakeGarrisonRow(FormationRow& row);
// The formations group g may take, each once, into list (kFormationListRows
// rows, cleared first): formation 1; for a unit under the nameless officer
// those the "何某能力" rule allows; each officer's own and those of his items
// and of the formation effect by his leadership. Ids outside 1..49 are not
// offered. Returns the count.
int CollectFormationOffers(const FormationBlock& form, int group, ListRow* list);
// Adds the formations the person knows to list, each once: his own, his
// eight items', and with the formation effect those his leadership opens.
void OfferOfficerFormations(int person, ListRow* list);
// 1 when the form may march ("出陣" enabled): it has soldiers and its army
// commander's row, the castle has the gold and every stock it takes, and an
// attack has a target.
int IsSortieReady(const FormationBlock& form, const SortieTotals& totals, int type);

// sortie_screen.cpp
// The player forms the army of uiState.selectedCastle for the SortieType and
// BattleSide and sends it out; 1 when it marched, 0 when he backed out or the
// game is quitting.
int RunSortieScreen(int type, int side);
// The person the player picks for row r of group g, or 0.
int ChooseUnitCommander(int group, int row, int type, FormationBlock& form);
// The player picks group g's formation; a cancel leaves 0, which the next
// count turns into 1.
void ChooseFormation(FormationBlock& form, int group);
// Draws group g's panel; the control under the pointer as an ArmyPanelHit,
// 0 when none.
int DrawArmyUnit(const FormationBlock& form, int group);
