// The computer's choice of magistrates and their budgets at a castle; the
// player's magistrate screen asks it too, for one duty or for all.
#pragma once

#include <cstdint>

#include "world/castle.h"

// The duties decided in one assignment, by task (duty - 1).
struct MagistrateTaskFlags {
    int32_t decided[kMagistrateDutyCount];
};

// A castle with less gold names no magistrates and sets no budgets.
const int kMagistrateLeastGold = 1000;

// magistrate_assignment.cpp
// Names the magistrates of uiState.selectedCastle for uiState.actingPerson
// and sets every duty's budget from the castle's gold.
void AssignMagistrates();
// Decides one task (duty - 1): up to three magistrates from the candidates
// (person ids in list order, ended by 0) and the budget. single 1 when the
// player's screen asks for this duty alone: then only what can never be
// worked counts as needing no magistrate.
void ChooseMagistrateTask(int task, MagistrateTaskFlags& flags, const int32_t* candidates, int single);
