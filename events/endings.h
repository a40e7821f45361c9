// The two endings, and the test for the realm's unification.
#pragma once

// endings.cpp
// The house that rules the realm: every castle on the map is owned and every
// other house still standing is its vassal. 0 while there is none.
int FindUnifyingHouse();

// endings_screen.cpp
void ShowDeathEnding();
void ShowUnificationEnding();
