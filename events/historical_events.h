// The scripted historical events' bookkeeping.
#pragma once

#include <cstdint>

// The nine historical events, in the order the month end tests them; each
// event's value is the index of its done flag.
enum HistoricalEvent : int32_t {
    invaderAmbushed = 1,
    formerVassalAlliance = 2,
    templeMeeting = 3,
    fatherSonWar = 4,
    brotherInLawBetrayal = 5,
    vassalRevoltAtTemple = 6,
    capturedCastleRenamed = 7,
    retainerSurnameChange = 8,
    headshipToYoungSon = 9,
};

const int kProgressFlags = 52;
const int kDojoTaleToldFlag = 20;       // 1 once the dojo master told of the sword tournament
const int kTournamentOfferedFlag = 21;  // 1 once this year's tournament was offered; cleared in every month but 7

// Flags of one-time events: 1..9 the historical events' done flags (0 not
// yet, 1 done), 20 and 21 as above, the rest unused. Saved and loaded whole;
// cleared only at program start.
extern int32_t progressFlags[kProgressFlags];
