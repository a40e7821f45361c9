// Magistrates of a castle's development fields.
#pragma once

#include <cstdint>

#include "world/castle.h"
#include "world/effect_ids.h"

// Places a duty's window shows and the monthly work fills.
const int kMagistratePlaces = 3;
// The effect that makes a person good at each duty (index = duty - 1): the
// monthly work, the computer's choice and the duty's list all weigh it.
const int kMagistrateDutyEffects[kMagistrateDutyCount] = {
    kEffectAgriculture, kEffectCommerce,    kEffectFortification, kEffectSmithing,
    kEffectRanching,    kEffectAgriculture, kEffectGuarding,      kEffectScouting,
    kEffectSmithing,    kEffectSmithing,    kEffectSmithing,      kEffectSmithing,
};

// The magistrates of one castle by duty: row d - 1 for duty d, up to three
// person ids in id order, 0 for an empty place. Lives only as long as the
// screen or the monthly step that filled it.
struct MagistrateRoster {
    int32_t places[kMagistrateDutyCount][kMagistratePlaces];
};

// magistrates.cpp
// Fills the roster with the living persons of the castle's house standing in
// it who hold a duty, at most three per duty, in id order.
void CollectCastleMagistrates(MagistrateRoster& roster, int castle);

// Whether the duty (index = duty - 1) can be worked at the castle now: the
// developments while room is left, reclamation below the largest scale, the
// making of arms and ships once smithing is far enough along.
bool IsMagistrateDutyOpen(int castle, int dutyIndex);
// Takes the duty from the persons of the roster's row, gives it to the chosen
// (who give up any other duty) and fills the roster again.
void AppointMagistrates(MagistrateRoster& roster, int castle, int dutyIndex, const int32_t* chosen,
                        int count);
// Sets the duty's budget from an entered amount: whole hundreds, 0..10000.
void SetMagistrateBudget(int castle, int dutyIndex, int entered);
// The computer's choice of up to three magistrates and the budget for one
// duty of uiState.selectedCastle, among the lord and his retainers there.
void AutoAssignMagistrate(int dutyIndex);
// Takes every duty of the castle's own house at uiState.selectedCastle and
// every budget away, and fills the roster again.
void ClearMagistrates(MagistrateRoster& roster);

// magistrates_screen.cpp
// The magistrate screen of the selected castle.
void RunMagistrateScreen();
// The person list for one duty: the player ticks up to three magistrates.
void ChooseMagistrate(MagistrateRoster& roster, int dutyIndex);
