// Buying and selling at a castle's market and shops.
#pragma once

void RunTradeScreen();
