#include "domestic/levy.h"

// Not yet built: the levy at the selected castle.
void RunLevyCommand() {}
