#include "diplomacy/trade_ships.h"

// Not yet built: sends the acting person's house's trade ship on its voyage.
void SendTradeShip() {}
