#include "diplomacy/covert.h"

// Not yet built: the covert operation screen of one kind against the selected castle.
void RunCovertOperationScreen(int) {}
