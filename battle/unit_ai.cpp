#include "battle/unit_ai.h"

UnitActionNotes unitActionNotes;

// Not yet built: moves and attacks with a computer-run, delegated or provoked unit.
void RunComputerUnitAction() {}
