#include "events/castle_taking.h"

// Not yet built: raises troops and marches on the castle where the masterless person stands; 0 when cancelled.
int StartCastleTaking() { return 0; }

// Not yet built: the taker founds a house in the won castle, or he and his followers are masterless again.
void ResolveCastleTaking() {}
