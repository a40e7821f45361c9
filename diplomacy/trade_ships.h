// The house's trade ship.
#pragma once

void SendTradeShip();
// A local power's trade voyage of the month.
void ProcessTradeShipVoyage(int power);
// The court rank's weight in a house's standing: a hundred per rank.
int GetCourtRankBonus(int house);
