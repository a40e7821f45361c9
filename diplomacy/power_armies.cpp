#include "diplomacy/power_armies.h"

// Not yet built: asks a local power to send its army to the side's battle (mode 1); mode 0 says whether one
// may be asked.
int AskPowerForReinforcements(int, int, int, int, int, int) { return 0; }

// Not yet built: hands a castle taken by a local power's army to the house that hired it, or to the power.
void SettleCastleTakenByPower() {}

// Not yet built: clears the temporary houses and persons of the local powers' armies after a war.
void DissolvePowerArmies() {}
