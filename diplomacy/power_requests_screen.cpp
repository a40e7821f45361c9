#include "diplomacy/power_requests.h"

// Not yet built: the local-power request screen.
void RunPowerRequestScreen() {}
