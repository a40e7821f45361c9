#include "personal/standing_orders.h"

// Not yet built: the standing orders screen.
void RunStandingOrdersScreen() {}
