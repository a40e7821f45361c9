#include "strategy/strategy_map.h"

// Not yet built: draws the strategy map at the current view, roads and castle icons.
void DrawStrategyMap() {}
