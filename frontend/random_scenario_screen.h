// The random scenario's settings screen.
#pragma once

#include "world/random_scenario.h"

// Kept between visits of the settings screen; all 0 at start-up.
extern RandomScenarioSettings randomScenarioSettings;

// random_scenario_screen.cpp
// The settings screen; 1 when the player confirmed and the world was built,
// 0 when he backed out or a file the builder needs was missing.
int ShowRandomScenarioSettings();
