// A computer-run side's requests for reinforcements, and the computer's
// choice of staff officers.
#pragma once

#include "world/list_row.h"

// reinforcement_requests.cpp
// The lord asks, one castle after another, the castles that may help the
// side (the nearer and not much weaker first, each with 2500 gold), until
// as many have sent armies as the "援軍数" rule allows or all were asked.
// The side's own castle may be asked again, less what already marched from it.
void RequestReinforcementsAutomatically(int house, int battleCastle, int ownCastle, int lord, int side);
// The castle's total troops less the soldiers of every unit that marched from it.
void DiscountMarchedTroops(int castle);
// Ticks the two candidates with the most leadership and valor, the earlier
// on ties; under "女区別" a woman weak in both is passed over.
void ChooseStaffAutomatically(ListRow* rows);
