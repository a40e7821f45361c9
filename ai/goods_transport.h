// The computer's transports of goods and its supply requests. Goods are
// numbered as the transport order's rows (domestic/transport.h TransportGood).
#pragma once

// Up to ten rounds of sending the surplus of UiState.selectedCastle, good by
// good, to the castles of UiState.actingHouse that need it most; a round in
// which nothing leaves ends it.
void TransportSurplusAi();
// Up to five shipments of a tenth of the selected castle's stock of the good
// through the player's transport order, to the neediest castle of the house;
// they stop below a worthwhile load and once the castle holds keep or less.
// The shipments made.
int SendTransport(int good, int keep);
// Every castle of the acting person's house but a transport castle asks for
// gold, rice and soldiers while it holds under 5000 of them.
void RequestSuppliesAi();
// A castle near the enemy is supplied with gold, rice or soldiers until it
// holds 5000 (domestic/transport.h SupplyCastle). The transfers made.
int RequestSupplyForCastle(int castle, int good);
