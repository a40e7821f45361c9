#include "battle/unit_ai.h"

// Not yet built: picks and starts a map tactic for the acting computer unit.
void TryComputerTactic() {}
