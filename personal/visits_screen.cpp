#include "personal/visits.h"

// Not yet built: the visit command at the selected castle.
void RunVisitCommand() {}
