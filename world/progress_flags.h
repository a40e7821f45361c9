// The flags of one-time events, saved and loaded whole.
#pragma once

#include <cstdint>

const int kProgressFlags = 52;
const int kDojoTaleToldFlag = 20;       // 1 once the dojo master told of the sword tournament
const int kTournamentOfferedFlag = 21;  // 1 once this year's tournament was offered; cleared in every month but 7

// Flags of one-time events: 1..9 the historical events' done flags (0 not
// yet, 1 done), 20 and 21 as above, the rest unused. Saved and loaded whole:
// a loaded game takes its own; start-up and every new game clear them all.
extern int32_t progressFlags[kProgressFlags];

// progress_flags.cpp
void ClearProgressFlags();
