#include "diplomacy/trade_ships.h"

#include "world/house.h"

// Not yet built: sends the acting person's house's trade ship on its voyage.
void SendTradeShip() {}

// Not yet built: advances a local power's trade voyage by a month and brings its cargo home.
void ProcessTradeShipVoyage(int) {}

int GetCourtRankBonus(int house) {
    if (house < 0 || house > kLastHouse) return 0;
    return houses[house].courtRank * 100;
}
