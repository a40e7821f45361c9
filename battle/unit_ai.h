// The computer's unit actions on the battle map: how a computer-run,
// delegated or provoked unit spends its turn through the same executors as
// the player's commands. Every routine works on uiState.actingUnit (also
// uiState.currentUnit during its turn) and the notes of unitActionNotes.
#pragma once

#include <cstdint>

#include "battle/movement_range.h"
#include "world/list_row.h"
#include "world/unit_action_notes.h"

// unit_ai.cpp
// Handler of the unit-action state for a unit the computer moves.
void RunComputerUnitAction();
// The nearest enemy on the field, the one nearest the own base and the
// distance to the front, into the notes.
void FindNearestThreat();
// The unit leaves the battle for good when its side's prospects say so.
void DecideComputerRetreat();
// A unit waiting inside its base steps out onto the free base cell, or stays
// inside to recover.
void DecideStayInBase();
// A unit holding the attackers' base keeps it; a weakened unit goes back.
void ManageBaseOccupation();
// Into the base when next to it, else a move toward it.
void WithdrawToBase();
// A move onto the own side's empty base cell.
void DefendOwnBase();
// The cell the unit heads for; 0 none.
int ChooseMoveGoal();
// The move toward unitActionNotes.goal, or onto the enemy base in reach.
void MoveComputerUnit();
// The cell of the marked range to go to for the goal, or 0.
int PickMoveCell(const int32_t marks[kRangeMarks], int goal);
// Plunder, else an attack on a neighbouring enemy, else on the castle.
void TryComputerAttack();
// The neighbouring enemy to attack, or 0.
int ChooseAdjacentAttackTarget();
// The castle cell when the unit attacks a castle and stands next to it, else 0.
int ChooseCastleAttackCell();
// The chance in 1501 that the unit plunders the land it stands on; 0 never.
int ComputerPlunderChance(int unit);
// The unit may plunder the town or fields under it.
void TryComputerPlunder();
// The skill for an attack on the castle, 0 a plain attack.
int ChooseComputerCastleSkill();

// unit_ai_screen.cpp
// The engagement with uiState.targetUnit: the player chooses how to fight
// when his unit is involved in a shown battle; otherwise it is automatic.
void StartComputerEngagement();
// The attack on the castle at uiState.targetCell, shown to the player when
// his unit is involved.
void TryComputerSkillUse();

// unit_ai_tactics.cpp
// The map tactics of a computer unit (uiState.currentUnit), chosen from the
// same tactic list the player sees (rows up to the first empty one, greyed
// rows skipped) and started as the player's are. The Try routines return 1
// when they started a tactic (main state 11).
void TryComputerTactic();
// Morale, confusion, wounds and damaged walls.
int TrySupportTactic(const ListRow* rows);
// The friendly unit on the field within the current effect's range whose
// officers carry the most wounded (500 or more), or 0.
int FindFriendToSupport();
// The cannon volley on 30 strategy points, at the first enemy in reach or
// a besieged castle.
int TryCannonTactic();
// Tactics the unit casts on itself: speed, attack, defence.
int TrySelfTactic(const ListRow* rows);
// Tactics against the strongest-led enemy in reach, about one turn in five.
int TryHarassTactic(const ListRow* rows);
// The enemy unit on the field within the current effect's range, with at
// least half the acting unit's soldiers and three clear-headed officers,
// whose officers lead and think best; 0 when none.
int FindTacticVictim();
// The unit turns toward uiState.targetUnit (or uiState.targetCell when it is
// 0) and starts uiState.currentSkill.
void StartComputerTactic();
