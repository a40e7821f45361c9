// Standing orders for subordinates.
#pragma once

// standing_orders_screen.cpp
void RunStandingOrdersScreen();
