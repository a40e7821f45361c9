#include "strategy/player_turn.h"

// Not yet built: runs the player's strategy-turn screen for the current phase.
void RunPlayerTurn() {}
