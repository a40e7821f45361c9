#include "domestic/trade.h"

// Not yet built: the trade screen at the selected castle.
void RunTradeScreen() {}
