#include "events/uprisings.h"

// Not yet built: the uprisings and local powers' actions that open the tactics phase.
void ProcessUprisingsAndLocalPowers() {}

// Not yet built: a winning uprising founds a house in the castle or ransacks it; house 350 is cleared.
void ResolveUprisingOutcome() {}
