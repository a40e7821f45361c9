#include "world/random_scenario.h"

// Not yet built: shows the random scenario's settings and builds the world on "決定".
int RunRandomScenarioSettings() { return 0; }
