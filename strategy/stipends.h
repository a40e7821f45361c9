// Stipends and the monthly upkeep of houses and local powers.
#pragma once

void ProcessHousesMonthly();
void PayStipends();
