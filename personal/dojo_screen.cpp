#include "personal/dojo.h"

// Not yet built: the dojo at the selected castle.
void RunDojo() {}
