#include "world/world_queries.h"

// Not yet built: 1 when the battle unit is commanded by the player.
int IsUnitPlayerControlled(int) { return 0; }
