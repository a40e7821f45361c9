#include "domestic/patrol.h"

// Not yet built: the patrol screen of the selected castle.
void RunPatrolScreen() {}
