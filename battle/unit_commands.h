// The player's unit commands on the battle map, and the executors of
// retreat, removal from the map, retrieval into the base and recovery that
// the computer's units use too.
#pragma once

#include <cstdint>

#include "battle/movement_range.h"

// The unit menu's commands in their order; a flag of 1 greys one out.
enum UnitCommand : int32_t {
    commandTactic = 0,    // "戦術"
    commandPlunder = 1,   // "略奪"
    commandRetreat = 2,   // "退却"
    commandRetrieve = 3,  // "収容"
    commandFormation = 4, // "陣形"
    commandDelegate = 5,  // "委任"
};
const int kUnitCommands = 6;
const int kCommandFlags = 10;

// The entries of the menu of a clicked map cell, in their order.
enum CellAction : int32_t {
    cellMove = 1,          // "この場所に移動"
    cellAttack = 2,        // "攻撃"
    cellCastleAttack = 3,  // "城攻め"
    cellOwnUnit = 4,       // "自部隊情報"
    cellOtherUnit = 5,     // "部隊情報"
    cellBase = 6,          // "拠点情報"
    cellSwap = 7,          // "位置入替"
};
const int kCellActions = 7;

// unit_commands.cpp
// One day's recovery of a unit on a castle or base cell: wounded back to
// the ranks, fatigue and confusion gone, morale and stamina up, a routed
// officer back inside. passive 1 from the change of day; 0 when it is the
// unit's whole turn.
void RecoverUnitOnBase(int unit, int passive);
// Which of uiState.currentUnit's unit commands are greyed (1) today.
void ComputeCommandAvailability(int32_t flags[kCommandFlags]);
// "退却" of uiState.currentUnit: it leaves the battle, and a commander takes
// his whole side along; the turn ends.
void RetreatUnit();
// The unit (slot 0 on the field or inside) leaves the battle for good, every
// officer routed; silent 1 says nothing.
void RemoveUnitFromMap(int unit, int silent);
// The own side's base cell among uiState.currentUnit's cell and its four
// neighbours, or 0.
int FindOwnBaseCellNearUnit();
// "収容" of uiState.currentUnit into its side's neighbouring base; the turn ends.
void RetrieveUnit();
// The unit's turn is over for today; the schedule picks the next one.
void EndUnitTurn(int unit);

// unit_commands_screen.cpp
// Handler of the unit-action state for a unit the player commands.
void RunPlayerUnitCommand();
// The entries the cell menu offers the unit on the cell under its marks:
// offered[k - 1] is 1 for entry k. Returns how many.
int ListCellActions(int unit, int cell, const int32_t marks[kRangeMarks], int32_t offered[kCellActions]);
// The unit menu of uiState.currentUnit by the pointer.
void ShowUnitCommandMenu();
// Every marked cell on screen: a lit square to move to, a target sign, "替".
void DrawBattleMapCellMarks(const int32_t marks[kRangeMarks]);
// The acting unit's cell pulsing in its side's colour; returns the next phase.
int DrawActingUnitPulse(int phase);

// unit_actions.cpp
// The player's attack on uiState.targetUnit: which kind of engagement, or none.
void AskStartEngagement();
// "戦術" of the unit menu: the tactic, its target and its confirmation.
void ChooseMapTactic();
// Fills the context for uiState.currentSkill aimed at uiState.targetUnit or
// uiState.targetCell and stores the map-tactic state.
void StartMapTactic();
// "城攻め" on the castle at uiState.targetCell: the skill, or a plain attack.
void ChooseSkillToUse();
// Fills the context for the castle attack and stores the skill-use state.
void StartSkillUse();
// "略奪" by uiState.actingUnit of the land it stands on.
void PlunderArea();
// "委任": the unit goes to the computer until the player presses Z.
void AskDelegateUnit(int unit);
// The banner at the start of a delegated unit's turn; Z takes it back.
void ShowDelegatedBanner();
// "位置入替": the unit and its neighbour of the own side change cells.
void SwapUnitPositions(int unit, int other);
