// The scripted historical events' bookkeeping.
#pragma once

#include <cstdint>

#include "world/progress_flags.h"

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
