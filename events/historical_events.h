// The scripted historical events' bookkeeping and the lookups every event's
// check shares.
#pragma once

#include <cstdint>

#include "world/person.h"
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

// The persons the events find at fixed ids of the scenarios, by their part
// in the stories.
namespace EventPerson {
const int kYoungDaimyo = 1;
const int kRisingRetainer = 2;
const int kFormerHostage = 3;
const int kLearnedRetainer = 6;
const int kSeniorGeneral = 7;
const int kWife = 19;
const int kOldDaimyo = 20;
const int kEstrangedSon = 21;
const int kLakeLord = 22;
const int kLakeLordsFather = 23;
const int kLakeLordsWife = 24;
const int kLearnedRetainersMan = 25;
const int kRiverBandLeader = 47;
const int kStrategist = 88;
const int kOldDaimyosRetainer = 99;
const int kHostagesSon = 101;
const int kYoungDaimyosDaughter = 102;
const int kHostagesRetainer = 109;
const int kLakeCouncillor1 = 193;
const int kLakeCouncillor2 = 195;
const int kInvader = 198;
const int kNorthernLord = 226;
const int kMessenger = 237;
const int kCapitalLord = 580;
}  // namespace EventPerson

// historical_events.cpp
// The house the person heads: houses 1 to 399 are scanned and the last match
// wins; 0 when he heads none (person 0 heads none).
int FindHouseHeadedBy(int person);
// The same, the first match (the lowest id) winning.
int FindFirstHouseHeadedBy(int person);
// The active person of 1..1999 whom keep(id) admits with the most lifetime
// merit, the lower id on a tie; 0 when it admits nobody.
template <class Keep>
int FindTopMeritPerson(Keep keep) {
    int top = 0;
    for (int p = 1; p < personLimit; ++p) {
        if (persons[p].state != personActive || !keep(p)) continue;
        if (top == 0 || persons[p].achievement > persons[top].achievement) top = p;
    }
    return top;
}
// The active person whose superior is the lord with the most lifetime merit,
// the lower id on a tie; 0 when nobody serves him.
int FindTopMeritRetainer(int lord);
// 1 when the person is in play.
int IsActivePerson(int person);

// The fixed names the historical events write or look for. The sample
// world's persons and houses are built to agree with them.
// The former vassal's new name after the alliance, and his house's.
inline constexpr char kAllianceNewFamilyName[] = "常葉";
inline constexpr char kAllianceNewGivenName[] = "家守";
inline constexpr char kAllianceNewHouseName[] = "常葉家";
// The rising retainer's family name before he takes a new one, and the
// given names he and his brother take with it.
inline constexpr char kRisingRetainerFamilyName[] = "宮路";
inline constexpr char kRisingRetainerNewGivenName[] = "吉晴";
inline constexpr char kRetainerBrotherNewGivenName[] = "吉長";
// The captured castle's old name and the one its conqueror gives it.
inline constexpr char kCapturedCastleOldName[] = "稲葉山城";
inline constexpr char kCapturedCastleNewName[] = "岐阜城";
