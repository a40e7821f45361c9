#include "strategy/month_end_castles.h"

// Not yet built: every castle's month: incomes, yields, harvest, upkeep, markets, growth, unrest.
void ProcessCastlesMonthly() {}
