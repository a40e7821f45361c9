#include "domestic/magistrates.h"

// Not yet built: the magistrate screen of the selected castle.
void RunMagistrateScreen() {}
