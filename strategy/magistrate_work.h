// The magistrates' monthly work: every duty with a budget raises its castle's
// development, security or production and rewards those who worked it.
#pragma once

#include <cstdint>

// magistrate_work.cpp
// Works every duty of the castle whose budget is above 0, in duty order.
void RunCastleMagistrates(int castle);
// One duty (index = duty - 1) worked by the three places of its roster row.
void RunDevelopmentMagistrate(int castle, int dutyIndex, const int32_t places[3]);
void RunSecurityMagistrate(int castle, int dutyIndex, const int32_t places[3]);
void RunProductionMagistrate(int castle, int dutyIndex, const int32_t places[3]);
