#include "combat/map_tactic.h"

// Not yet built: plays and applies a map tactic.
void RunMapTactic() {}
