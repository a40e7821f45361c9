// The computer's unit actions on the battle map.
#pragma once

#include "world/list_row.h"
#include "world/unit_action_notes.h"

void RunComputerUnitAction();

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
// The cannon volley, only while it is a usable row of the list.
int TryCannonTactic(const ListRow* rows);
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
