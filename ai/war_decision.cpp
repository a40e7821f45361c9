#include "ai/war_decision.h"

// Not yet built: whether the selected castle attacks a neighbour this turn, and the launch.
void DecideWarAi() {}

// Not yet built: the masterless person's tactics turn.
void RunRoninTacticsTurn() {}
