// Battle set-up and deployment: the map, both armies at their entries and
// bases, the officers' starting morale, the music and the first day.
#pragma once

// Entry cells at the four edges of the map.
const int kEntryTop = 80;
const int kEntryBottom = 448;
const int kEntryLeft = 256;
const int kEntryRight = 272;

// battle_setup.cpp
// Handler of the battle set-up state; ends in the acting order, or in the
// end of battle when the first day already decides it.
void SetUpBattle();
// The effect pictures the battle and its engagements draw (numbers 0-54).
const int kBattleEffectSheets = 55;
// The 55 effect pictures the battle and its engagements draw; the handles
// they displace are put back by the end of the battle.
void LoadEffectSheets();
// Frees the battle's effect pictures and puts back what they displaced.
void FreeEffectSheets();
// The road's map of a field battle taken from a friendly neighbour of the
// battle castle; 0 when none.
int FindFieldBattleMap();
// The map number for the battle: the castle's siege map (50 when unset), the
// road's map of a field battle, else a friendly neighbour's road, else map 1.
int ChooseBattleMapNumber();
// The castle cell, then every unit on time at its entry or base; late units march on.
void DeployBattleUnits();
// The unit's present slots into its side's base or onto its entry cell,
// founding the base for a commander's unit.
void PlaceUnitAtEntry(int unit);
// The unit onto uiState.currentCell or the nearest free passable cell that is
// neither terrain 5 nor 6 (lower index on ties). Returns the cell, or -1 when
// no cell is free: the unit then marches one day more and tries again.
int FindFreeDeployCell(int unit);
// The same, the barred cell never taken (-1 bars none): a unit leaving the
// base it waited in does not stand on that base's own cell.
int FindFreeDeployCellBesides(int unit, int barred);
// Every officer's starting morale and strategy points from his affinity to
// his leader (a unit leader: to his side's commander).
void ResetBattleSlots();
