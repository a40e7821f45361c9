// Trade ships: the house's own ship and the pirates' voyages.
#pragma once

// At the selected castle, the acting person sends his house's ship abroad for
// 20000 gold: refused without a trade port, with a ship out, or short of gold.
void SendTradeShip();
// A local power's trade voyage of the month.
void ProcessTradeShipVoyage(int power);
// The highest draw of 0..11999 a ship of a power of that scale survives in a month.
int ComputeWreckThreshold(int scale);
// The court rank's weight in a house's standing: a hundred per rank.
int GetCourtRankBonus(int house);
