// Standing orders for subordinates.
#pragma once

void RunStandingOrdersScreen();
