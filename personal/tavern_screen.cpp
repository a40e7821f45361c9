#include "personal/tavern.h"

// Not yet built: the tavern at the selected castle.
void RunTavern() {}
