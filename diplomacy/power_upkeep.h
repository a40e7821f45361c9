// The monthly upkeep of local powers.
#pragma once

// power_upkeep.cpp
// A local power's month: growth from its funds, the houses' goodwill sinking
// back towards 50, the fighters' troops regrowing, the rising flag cleared.
void UpdatePowerMonthly(int power);
