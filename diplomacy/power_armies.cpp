#include "diplomacy/power_armies.h"

// Not yet built: asks a local power to send its army to the side's battle (mode 1); mode 0 says whether one
// may be asked.
int AskPowerForReinforcements(int, int, int, int, int, int) { return 0; }
