// What the losses of a fight do on the battle map: fallen and routed
// officers, broken ships and cannon, a unit leaving its cell when its leader
// falls, and the morale swing of both sides; and the enemies around a cell.
#pragma once

// rout.cpp
// After an engagement, automatic engagement, map tactic or skill use: the
// falls of the context's two units and every other unit, the rewards of the
// victors and the naval troop type undone.
void ApplyEngagementAftermath();
// Resolves falls in every present unit until a pass changes nothing.
void ResolveAllFallenMembers();
// 1 when anything fell or was routed in uiState.currentUnit.
int ResolveFallenMembers();
void RoutOfficer(int unit, int slot);
void ApplyFallMoraleSwing(int unit, int slot);
void RewardVictorsMorale(int unit);
// Parks the unit in its side's base cell, off the map.
void RemoveUnitFromCell(int unit);
// How many of the cell's four neighbours hold a unit of another side, 0..4;
// a neighbour off the map counts nothing.
int CountHostileNeighbours(int cell, int side);
// 1 while the fights of the battle are shown: not unseen, not hidden by the settings.
int IsBattleWatched();
