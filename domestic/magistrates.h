// Magistrates of a castle's development fields.
#pragma once

#include <cstdint>

#include "world/castle.h"

// Places a duty's window shows and the monthly work fills.
const int kMagistratePlaces = 3;

// The magistrates of one castle by duty: row d - 1 for duty d, up to three
// person ids in id order, 0 for an empty place. Lives only as long as the
// screen or the monthly step that filled it.
struct MagistrateRoster {
    int32_t places[kMagistrateDutyCount][kMagistratePlaces];
};

// magistrates.cpp
// Fills the roster with the living persons of the castle's house standing in
// it who hold a duty, at most three per duty, in id order.
void CollectCastleMagistrates(MagistrateRoster& roster, int castle);

// magistrates_screen.cpp
// The magistrate screen of the selected castle.
void RunMagistrateScreen();
