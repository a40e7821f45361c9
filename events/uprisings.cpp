#include "events/uprisings.h"

// Not yet built: the uprisings and local powers' actions that open the tactics phase.
void ProcessUprisingsAndLocalPowers() {}
