#include "events/random_events.h"

// Not yet built: the month end's random world events.
void RunTurnRandomEvents() {}
