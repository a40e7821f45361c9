#include "strategy/turn_engine.h"

// Not yet built: picks the next acting person, changes phase, runs the month end.
void AdvanceTurn() {}
