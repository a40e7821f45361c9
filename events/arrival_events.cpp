#include "events/arrival_events.h"

// Not yet built: the events tied to the castle where the player's person now stands.
void RunCastleArrivalEvents() {}
