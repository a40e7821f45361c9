// The random scenario: a world drawn from the base person data and the land
// of the strategy map picture.
#pragma once

// random_scenario.cpp
// The settings screen; 1 when the player confirmed and the world was built,
// 0 when he backed out.
int RunRandomScenarioSettings();
