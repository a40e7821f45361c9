// The computer persons' personal-phase turns, one per status.
#pragma once

void RunDaimyoPersonalTurn();

struct ListRow;
// Ticks at most five guests of a computer host among the candidate rows.
void PickTeaPartyGuests(ListRow* rows);

void RunCorpsCommanderPersonalTurn();
void RunCastleLordPersonalTurn();
void RunRetainerPersonalTurn();
void RunMasterlessPersonalTurn();
