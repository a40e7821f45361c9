// Rewards a lord gives his retainers (論功行賞).
#pragma once

#include "world/person_names.h"

// rewards_screen.cpp
// The reward screen of the system menu ("論功行賞").
void RunRewardScreen();
