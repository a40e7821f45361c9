// What a unit on the battle map does to another unit or to the castle (an
// engagement, a map tactic, a castle attack with or without a skill), and
// the three small commands: plunder, delegation and the swap of places.
// The acting unit is uiState.currentUnit unless a routine names its own.
#pragma once

#include <cstdint>

#include "world/battle_map.h"

// unit_actions.cpp
// The skill's main effect, or -1 when the skill or its main effect lies
// outside its table: such a tactic has no target and cannot be started.
int GetTacticEffect(int skill);
// 1 when the tactic's effect is aimed at the acting unit itself: range 0,
// every unit of its house, or a tactic made for the unit itself.
int IsSelfTargetedEffect(int effect);
// Marks 2 on every cell that uiState.currentSkill may be aimed at from
// uiState.currentUnit (range in cells); sets uiState.currentEffect.
void MarkTacticTargetCells(int32_t marks[kBattleMapRecords]);
// The highest-numbered unit waiting inside the base on uiState.targetCell,
// or 0.
int FindUnitInBaseAtCell();
// Plunder of the land under the unit (terrain 10 or 11): the battle castle
// loses people, order, support and the land's development; the spoils go to
// the unit's own castle, or at half to its leader when that castle is not
// his house's. Spends the unit's action. 1 done, 0 nothing to plunder.
int ApplyPlunder(int unit);
// The unit goes to the computer (委任) and stays with it until taken back.
void DelegateUnit(int unit);
void TakeBackDelegatedUnit(int unit);
// Two neighbouring units of one side change cells; only the mover's move is
// spent, and a mover waiting inside steps out. 1 done, 0 not neighbours of
// one side.
int ExchangeUnitCells(int unit, int other);

// Distance in cells between two cells of the map.
int CellsBetween(int a, int b);
// 1 when a unit of otherSide may be aimed at by an effect of the targetSide
// word from a unit of ownSide.
int TacticAimSuits(int targetSide, int ownSide, int otherSide);

// The entry points the unit and cell menus call (StartMapTactic,
// StartSkillUse, AskStartEngagement, ChooseMapTactic, ChooseSkillToUse,
// PlunderArea, AskDelegateUnit, ShowDelegatedBanner, SwapUnitPositions) are
// declared with those menus in battle/unit_commands.h.

// unit_actions_screen.cpp
// The player's choices before the fight; each ends where the rule stores the
// next main state, or with nothing spent when the player backs out.
void ChooseTacticTarget();
void ConfirmMapTactic();
void ChooseCastleAttackSkill();
// The window before uiState.currentUnit fights uiState.targetUnit: which
// kind of engagement, 0 on a right click or when the turn is over.
enum EngagementKindChoice : int32_t { engagementDirected = 1, engagementAutomatic = 2 };
int AskEngagementKind();
// The unit inside the castle on uiState.targetCell that receives a castle
// attack: the defending player picks when the defence is his.
int ChooseUnitInBaseAtCell();
