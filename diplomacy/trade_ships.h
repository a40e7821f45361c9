// The house's trade ship.
#pragma once

void SendTradeShip();
// A local power's trade voyage of the month.
void ProcessTradeShipVoyage(int power);
