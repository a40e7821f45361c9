#include "events/castle_taking.h"

// Not yet built: raises troops and marches on the castle where the masterless person stands; 0 when cancelled.
int StartCastleTaking() { return 0; }
