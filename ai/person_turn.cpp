#include "ai/person_turn.h"

// Not yet built: runs the acting computer person's turn for the current phase.
void RunComputerPersonTurn() {}
