#include "combat/rout.h"

// Not yet built: the officer flees (status -2); for the leader his line and the unit's removal, then his side's morale swing.
void RoutOfficer(int, int) {}

// Not yet built: counts the neighbours of the cell that hold a unit of another side.
int CountHostileNeighbours(int, int) { return 0; }
