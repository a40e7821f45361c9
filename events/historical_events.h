// The scripted historical events' bookkeeping.
#pragma once

#include <cstdint>

#include "world/progress_flags.h"

// The nine historical events, in the order the month end tests them; each
// event's value is the index of its done flag.
namespace HistoricalEvent {
enum : int32_t {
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
}  // namespace HistoricalEvent

// The fixed names the historical events write or look for. The sample
// world's persons and houses are built to agree with them.
// The former vassal's new name after the alliance, and his house's.
inline constexpr char kAllianceNewFamilyName[] = "榛名";
inline constexpr char kAllianceNewGivenName[] = "守恒";
inline constexpr char kAllianceNewHouseName[] = "榛名家";
// The rising retainer's family name before he takes a new one, and the
// given names he and his brother take with it.
inline constexpr char kRisingRetainerFamilyName[] = "宮路";
inline constexpr char kRisingRetainerNewGivenName[] = "吉晴";
inline constexpr char kRetainerBrotherNewGivenName[] = "吉長";
// The captured castle's old name and the one its conqueror gives it.
inline constexpr char kCapturedCastleOldName[] = "稲葉山城";
inline constexpr char kCapturedCastleNewName[] = "岐阜城";
