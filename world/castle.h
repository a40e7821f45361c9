// The castles: the castle record and its table, the castle names, the roads
// between castles and what every house knows of every castle. All of them are
// raw file images in scenarios and saves, so every field keeps its index.
#pragma once

#include <cstdint>

#include "world/house.h"
#include "world/world_types.h"

// Slots 0 to 351: castles are 1 to 349, 0 is none, 350 and 351 stay unused.
const int kCastleSlots = 352;
const int kLastCastle = 349;
// castleKnowledge value of a castle revealed to everyone.
const int32_t kFullyKnown = 99;
// Garrison cap of each CastleScale; any other scale holds no garrison.
const int32_t kCastleTroopCaps[4] = {9000, 12000, 16000, 20000};
// Most gold, rice, people, horses or guns a castle holds.
const int32_t kCastleStockCap = 99999999;
// Most cannons, warships or iron ships a castle holds.
const int32_t kCastleShipCap = 999;
// One budget per magistrate duty, duty d at index d - 1.
const int kMagistrateDutyCount = 12;

// "兵強"
enum TroopQuality : int32_t { qualityNormal = 0, qualityWeak = 1, qualityStrong = 2 };
// "特性": the development a castle is known for.
enum CastleSpecialty : int32_t {
    specialtyNone = 0,         // "無し"
    specialtyAgriculture = 1,  // "農業"
    specialtyCommerce = 2,     // "商業"
    specialtyDefence = 3,      // "防御"
    specialtySmithing = 4,     // "鍛冶"
    specialtyPasture = 5,      // "放牧"
};
// "規模": sets the garrison cap and the room for development.
enum CastleScale : int32_t { scaleSmall = 0, scaleMedium = 1, scaleLarge = 2, scaleHuge = 3 };
// "方針": how the computer works a castle delegated to it.
enum CastlePolicy : int32_t {
    policyManual = 0,     // "手動"
    policyFree = 1,       // "自由"
    policyDefend = 2,     // "防衛"
    policyTransport = 3,  // "輸送"
};
// "凶豊"
enum HarvestState : int32_t { harvestNone = 0, harvestPoor = 1, harvestRich = 2 };

struct Castle {
    int32_t exists;              // 1 a castle on the map, 0 empty slot; ask IsCastleOnMap
    int32_t house;               // "所属" owning house, 0 unowned
    int32_t lord;                // "城主" person id, 0 none
    int32_t gold;                // "金" 0..99,999,999
    int32_t provisions;          // "兵糧" rice, 0..99,999,999
    int32_t troops;              // "城兵" garrison, 0..kCastleTroopCaps[scale]
    int32_t population;          // "人口" 0..99,999,999
    int32_t troopQuality;        // TroopQuality
    int32_t incomeRate;          // percent of the incomes paid; 40 after a change of hands, 100 once incomes are computed
    int32_t officerCount;        // active persons of a house standing here (recount)
    int32_t roninCount;          // "浪人" active masterless persons standing here (recount)
    int32_t mapX;                // strategy-map x
    int32_t mapY;                // strategy-map y
    int32_t horses;              // "軍馬" 0..99,999,999
    int32_t guns;                // "鉄砲" 0..99,999,999
    int32_t cannons;             // "大砲" 0..999
    int32_t warships;            // "船" 0..999
    int32_t ironShips;           // "鉄船" 0..999
    int32_t corpsCommander;      // "管轄" person id, 0 ruled directly by the house head ("直轄")
    int32_t totalTroops;         // "総兵" garrison plus the troops of the house persons standing here (recount)
    int32_t training;            // "錬度" of the garrison, 0..150; 0 while troops is 0
    int32_t specialty;           // CastleSpecialty; above 5 becomes 0
    int32_t publicOrder;         // "治安" 0..200
    int32_t scale;               // CastleScale
    int32_t popularSupport;      // "民衆" 0..200
    int32_t agriculture;         // "農業" 0..99999
    int32_t commerce;            // "商業" 0..99999
    int32_t defense;             // "防御" 0..99999
    int32_t smithing;            // "鍛冶" 0..99999
    int32_t ranch;               // "牧場" 0..99999
    int32_t developmentRoom;     // "開発" development still possible, from scale and the five developments, 0..99999
    int32_t gunWork;             // progress of the gun-making duty, a batch at 1000
    int32_t cannonWork;          // progress of the cannon-making duty
    int32_t warshipWork;         // progress of the warship-making duty
    int32_t ironShipWork;        // progress of the iron-ship-making duty
    int32_t unrestPending;       // 1: an uprising is settled at the next tactics phase
    int32_t reclamation;         // "開拓" progress; enough of it raises the scale
    int32_t reservedGold;        // gold a computer lord holds back for this turn's magistrate budgets
    int32_t reserved38[2];       // cleared when the owner house falls
    int32_t ricePrice;           // "米値" market price of rice
    int32_t riceStock;           // "米庫" rice for trade in the castle town, 0..9,999,999
    int32_t horsePrice;          // "馬値"
    int32_t horseStock;          // "馬庫" 0..99999
    int32_t gunPrice;            // "砲値"
    int32_t gunStock;            // "砲庫" 0..99999
    int32_t cannonPrice;         // "大値"
    int32_t cannonStock;         // "大庫" 0..99999
    int32_t guardWorked;         // 1: the guard duty worked this month
    int32_t intelligenceWorked;  // 1: the intelligence duty worked this month
    int32_t hasMine;             // 1: a mine ("鉱")
    int32_t hasTradePort;        // 1: a trade port ("貿")
    int32_t reserved52;
    int32_t guard;               // "警備" 0..100
    int32_t intelligence;        // "諜報" 0..100
    int32_t siegeMap;            // battle map NN for battles at the castle; 0 or below means 50
    int32_t magistrateBudget[kMagistrateDutyCount];  // gold per magistrate duty; duties 1..5 cleared while developmentRoom is 0
    int32_t reserved68[2];
    int32_t policy;              // CastlePolicy
    int32_t reserved71[3];       // cleared when the castle is captured
    int32_t harvest;             // HarvestState
    int32_t withdrawalAllowance; // gold the lord may still withdraw this month
    int32_t reserved76[4];
    int32_t reserved80[2];       // spare: only whole-table reads and writes carry them, a record clear leaves them
};
static_assert(sizeof(Castle) == 328, "Castle is a file layout");

extern Castle castles[kCastleSlots];
extern NameText castleNames[kCastleSlots];
// 0 no road, else the battle map NN of a field battle on the road; symmetric.
extern int32_t castleLinks[kCastleSlots][kCastleSlots];
// [house][castle]: month ends the house still knows the castle, 0 unknown,
// kFullyKnown after a reveal of all castles.
extern int32_t castleKnowledge[kHouseSlots][kCastleSlots];

inline bool IsValidCastleId(int id) { return id >= 0 && id < kCastleSlots; }

// castle.cpp
// Whether a castle stands on the map: false for castle 0, for the unused
// slots past kLastCastle and for an id outside the table. Every rule asks
// this rather than reading exists itself.
inline bool IsCastleOnMap(int castle) { return castle >= 1 && castle <= kLastCastle && castles[castle].exists != 0; }
// Leaves exists at 0 or 1 in a castle table just read from a file: any value
// but 0 becomes 1, the answer IsCastleOnMap gives. The scenario, saved-game
// and random-scenario loads call it before anything reads the castles.
void NormaliseCastleExistence();
