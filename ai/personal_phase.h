// The computer persons' personal-phase turns, one per status.
#pragma once

void RunDaimyoPersonalTurn();
void RunCorpsCommanderPersonalTurn();
void RunCastleLordPersonalTurn();
void RunRetainerPersonalTurn();
void RunMasterlessPersonalTurn();
