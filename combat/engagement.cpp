#include "combat/engagement.h"

// Not yet built: plays out the engagement between the two units.
void RunEngagement() {}
