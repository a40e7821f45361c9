#include "diplomacy/diplomacy.h"

// Not yet built: the diplomacy screen of one kind for the selected castle's house.
void RunDiplomacyScreen(int) {}
