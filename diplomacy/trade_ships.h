// The house's trade ship.
#pragma once

void SendTradeShip();
