#include "events/endings.h"

// Not yet built: shows the ending of the player's death and returns to the title.
void ShowDeathEnding() {}

// Not yet built: shows the unification ending and returns to the title.
void ShowUnificationEnding() {}
