// Reinforcements and staff officers. Before a battle begins each side's lord
// may ask castles of his own or friendly houses to send armies, and the
// officers of the side are given staff officers ("参謀"). A side is the
// house h, the battle castle A, the side's own castle B (the attackers'
// castle of origin; A itself for the defenders), the lord p who asks (0
// none) and the BattleSide.
#pragma once

#include <cstdint>

#include "world/list_row.h"

// How near a castle must lie to the battle castle to help without a road.
const int kReinforcementReach = 180;
// The day by which every army is in the field; a reinforcement that would
// come later arrives this many days before it.
const int kLastBattleDay = 60;
const int kLateArrivalMargin = 5;
const int kFirstArrivalDay = 3;
const int kLastArrivalDay = 49;
// A computer castle answers only with this much gold and this many soldiers.
const int32_t kReinforcementGold = 3000;
const int32_t kReinforcementTroops = 3000;

// reinforcements.cpp
// 1 when castle k may send help to the side: it stands, is owned and has
// soldiers; it has a road to A or B or lies within reach of A (any castle
// under the "援軍範囲" 全城 rule); and its owner is h, or bound to h by a
// treaty and to the enemy house by none.
int CanCastleReinforce(int k, int h, int A, int B, int side);
// Days a reinforcement from castle k needs to reach the battle at A: by the
// road's length, arriving before the battle's last days, 3 to 49.
int ComputeReinforcementMarch(int k, int A);
// 1 when the player's lord may choose castles to ask; a computer lord asks
// them here and now, and gets 0. 0 at once under "援軍" 無し and for a
// temporary house.
int HasReinforcementCastles(int h, int A, int B, int p, int side);
// Castle k is asked: its lord, the player or the computer, answers and
// sends his army. 1 when it marched; the units get their march, and the
// houses or persons their thanks or their grudge.
int HandleReinforcementRequest(int h, int A, int B, int p, int side, int k);
// A computer castle's answer to p's request: 1 yes, 0 no.
int DecideReinforcementAnswer(int p, int k);
// Fills rows (kPersonListRows, cleared first) with those who may go as
// staff officers with officer q: active men of q standing with him, not out
// of play and in no army. Returns the count.
int CollectStaffCandidates(int q, ListRow* rows);
// Staff officers for slot s of unit u. Mode 0 only asks whether the player's
// officer has anyone to choose (a computer officer chooses at once), mode 1
// chooses. 1 when chosen or, for the player in mode 0, choosable.
int ChooseUnitStaff(int unit, int slot, int mode);
// Staff officers for every officer of the side's units but p.
void AssignSideStaff(int p, int side);

// The answer of the player, lord of castle k, asked by p for reinforcements:
// 1 when he sent an army from the sortie screen. The question is installed at
// start-up; with none installed he sends none.
typedef int (*ReinforcementAnswer)(int h, int A, int B, int p, int side, int k);
void SetReinforcementAnswer(ReinforcementAnswer answer);

// reinforcements_screen.cpp
// The side's reinforcement and staff set-up: the "援軍と参謀設定" menu for
// the player's lord, the same steps on their own for a computer lord.
void RunReinforcementSetup(int h, int A, int B, int p, int side);
// The player picks castles to ask on the map or the castle list.
void ChooseReinforcementCastle(int h, int A, int B, int p, int side);
// The player, lord of castle k, is asked by p; 1 when he sent an army from
// the sortie screen.
int AnswerReinforcementRequest(int h, int A, int B, int p, int side, int k);
// The player picks up to two staff officers among the rows; 1 when he picked.
int PickStaffOfficers(ListRow* rows, int count);
