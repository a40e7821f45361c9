#include "combat/effect_blocks.h"

// Not yet built: each standing figure of the combatant swings, shoots or lunges, repeats times in turn.
void QueueFigureLaunches(int, int, int, int, int, int) {}

// Not yet built: impact bursts scattered over the struck combatant's troops.
void QueueTargetImpacts(int, int, int, int) {}
