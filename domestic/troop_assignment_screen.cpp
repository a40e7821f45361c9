#include "domestic/troop_assignment.h"

// Not yet built: the troop assignment screen of the selected castle.
void RunTroopAssignmentScreen() {}
