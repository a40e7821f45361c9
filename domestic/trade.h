// Buying and selling at a castle's market and shops.
#pragma once

// trade_screen.cpp
void RunTradeScreen();
