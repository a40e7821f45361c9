// Stipends and the monthly upkeep of houses and local powers.
#pragma once

#include <cstdint>

// stipends.cpp
// The monthly upkeep of houses and local powers: friendship and refusal
// counters run down, castle knowledge fades, envoys come closer, powers grow.
void ProcessHousesMonthly();
// The year's stipends in rice (month 9), paid down every chain of command.
void PayStipends();
// Pays the person's stipend, then everyone whose lord he is, depth first;
// visited holds a flag per person id (kPersonSlots of them), set for each one paid.
void PayStipend(int person, int32_t* visited);
