// A game the turn benchmarks and the soak-like memory run play alike: the
// headless kit in a game folder with rasterising off, and a new game whose
// player is a masterless person who ends each of his turns at once, so that
// every other person of the scenario is run by the computer.
#pragma once

#include "tests/driver/computer_play.h"

// Starts the kit on the headless backend in the game folder with the shared
// fonts, the input tables and the program's wiring; false when it does not
// start.
bool StartHeadlessKit(const char* folder, bool rasterising);

// The vocabulary and the master data of the game folder the kit runs in.
void LoadWorldTables();

// The first masterless person in play; 0 when there is none.
int FindMasterlessPerson();

// A new game of the scenario at its first turn, the random generator seeded
// with 1 and the first masterless person its player; false when the
// scenario does not load or has nobody masterless.
bool StartMasterlessGame(int scenario);

// The acting person's turn, done as soon as it begins.
void EndTurnAtOnce();

// The strategy-turn handler of such a game, and the absent player who
// answers every question put to him as the soak runs do: the test driver's
// own (tests/driver/computer_play.h), so the benchmarks play as they play.
