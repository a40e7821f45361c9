#include "battle/unit_ai.h"

// Not yet built: moves and attacks with a computer-run, delegated or provoked unit.
void RunComputerUnitAction() {}
