#include "strategy/stipends.h"

// Not yet built: the monthly upkeep of houses and local powers.
void ProcessHousesMonthly() {}

// Not yet built: the month-9 payment of every stipend.
void PayStipends() {}
