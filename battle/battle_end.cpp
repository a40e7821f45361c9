#include "battle/battle_end.h"

// Not yet built: closes the battle map and settles the battle's end.
void EndBattle() {}
