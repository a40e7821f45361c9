// The political actors: daimyo houses, local powers, and the relations of
// every house with every other house and with every local power. All of
// them are raw file images in scenarios and saves, so every field keeps its
// index.
#pragma once

#include <cstdint>

#include "world/world_types.h"

// House slots 0 to 401; every house loop runs over 1 to kLastHouse.
const int kHouseSlots = 402;
const int kLastHouse = 399;
// Houses of the scenario and those founded in play.
const int kLastScenarioHouse = 349;
// A new house takes the first headless slot from 1 to this one.
const int kLastFoundableHouse = 359;
// Stands for every uprising army and every masterless person's castle-taking army.
const int kUprisingHouse = 350;
// Taken by a local power's army for one battle and cleared after it.
const int kFirstPowerArmyHouse = 351;
const int kLastPowerArmyHouse = 398;

// Local-power slots 0 to 401, powers 1 to kLastPower.
const int kPowerSlots = 402;
const int kLastPower = 399;

// "関係" of one house towards another; 2 on one side is 3 on the other.
enum Treaty : int32_t {
    treatyNone = 0,      // "無し"
    treatyAlliance = 1,  // "同盟"
    treatyVassal = 2,    // "従属": the other house is our vassal
    treatyLiege = 3,     // "隷属": we are the other house's vassal
};
// "種類"
enum PowerKind : int32_t {
    powerNone = 0,          // empty slot, shown "－－"
    powerCourt = 1,         // "朝廷"
    powerLocalSamurai = 2,  // "地侍"
    powerNinja = 3,         // "忍者"
    powerPirates = 4,       // "海賊"
    powerMerchants = 5,     // "商人"
    powerMonks = 6,         // "僧侶"
};
// "兵科" of a local power's army.
enum PowerUnitType : int32_t {
    powerUnitFoot = 0,            // "足軽"
    powerUnitArchers = 1,         // "弓兵"
    powerUnitCavalry = 2,         // "騎馬"
    powerUnitGunners = 3,         // "鉄砲"
    powerUnitMountedGunners = 4,  // "騎鉄"
};
// What a local power has been hired to do against a castle.
enum PowerOrderKind : int32_t {
    powerOrderAttack = 0,
    powerOrderSabotage = 1,  // arson, wall destruction or incitement
    powerOrderRaid = 2,
};

struct House {
    int32_t head;              // "当主" person id; above 0 = the house exists
    int32_t fame;              // "名声" 0..10000
    int32_t officerCount;      // persons whose house this is (recount)
    int32_t totalTroops;       // "総兵力" total troops of the owned castles (recount)
    int32_t castleCount;       // "支配" castles owned plus those of the vassal houses (recount)
    int32_t reserved5;
    int32_t established;       // 1 for a house in play; nothing reads it
    int32_t targetHouse;       // "目標" house the computer daimyo aims at
    int32_t reserved8[7];
    int32_t courtRank;         // "官位" level, index into courtTitleNames; one up per title granted
    int32_t reserved16;
    int32_t tradeShipCaptain;  // person sailing the house's trade ship, 0 no ship out
    int32_t tradeVoyageTurns;  // 6 when the ship sails; nothing reads it
    int32_t reserved19[2];
    int32_t sponsorPower;      // local power whose army this temporary house is
    int32_t envoyCooldown;     // month ends before another imperial envoy may come, 6 after a visit
    int32_t reserved23[9];
};
static_assert(sizeof(House) == 128, "House is a file layout");

struct LocalPower {
    int32_t reserved0[8];      // from the data files; no rule reads them
    int32_t kind;              // PowerKind, 0 empty slot
    int32_t scale;             // "規模" 1..10
    int32_t funds;             // money gathered towards the next growth
    int32_t location;          // "所在" castle id
    int32_t troops;            // "兵力"
    int32_t training;          // "錬度"
    int32_t unitType;          // PowerUnitType
    int32_t reserved15;
    int32_t orderTarget;       // castle the power is hired against, 0 none
    int32_t tradeShipCaptain;  // person the power's trade ship sails for, 0 no ship out
    int32_t voyageTurns;       // month ends left on the trade voyage, 6 at departure
    int32_t orderClient;       // person who placed the order
    int32_t orderKind;         // PowerOrderKind of the pending order
    int32_t strikesDone;       // strikes a hired plot or raid order has carried out, 0..3; 0 in older saves
    int32_t reserved22;
    int32_t actedThisMonth;    // 1 once the power has risen this turn
    int32_t reserved24[8];
};
static_assert(sizeof(LocalPower) == 128, "LocalPower is a file layout");

// The friendship every house starts at with another house or a local power,
// and the only one while dealings with them are forbidden.
const int32_t kNeutralFriendship = 50;

// What house a has towards house b, at houseRelations[a][b].
struct HouseRelation {
    int32_t treaty;           // Treaty
    int32_t married;          // "婚姻" 1: a marriage links the two houses
    int32_t friendship;       // "友好" 0..200
    int32_t debt;             // what a owes b for help, 0..9999; one-sided
    int32_t refusalCooldown;  // month ends before the computer proposes again, 2 after a refusal
    int32_t marriageMark;     // 6 after a refused marriage proposal, never counted down; computer proposals need 0
    int32_t reserved6[3];
};
static_assert(sizeof(HouseRelation) == 36, "HouseRelation is a file layout");

// What a house has towards a local power, at powerRelations[house][power].
struct PowerRelation {
    int32_t treaty;        // Treaty, from the scenario; shown only
    int32_t married;       // 0 "無し", 1 "有り", from the scenario; shown only
    int32_t friendship;    // "友好" 0..200
    int32_t contribution;  // "貢献" 0..1000
    int32_t reserved4[5];
};
static_assert(sizeof(PowerRelation) == 36, "PowerRelation is a file layout");

extern House houses[kHouseSlots];
extern NameText houseNames[kHouseSlots];
extern LocalPower localPowers[kPowerSlots];
extern NameText powerNames[kPowerSlots];
extern HouseRelation houseRelations[kHouseSlots][kHouseSlots];
extern PowerRelation powerRelations[kHouseSlots][kPowerSlots];

inline bool IsValidHouseId(int id) { return id >= 0 && id < kHouseSlots; }
inline bool IsValidPowerId(int id) { return id >= 0 && id < kPowerSlots; }
