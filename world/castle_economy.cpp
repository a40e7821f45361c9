#include "world/castle_economy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kit/kit.h"
#include "world/castle_market.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"

CastleIncome castleIncome[kCastleSlots];
int32_t castleShopItems[kCastleSlots][kShopRowWords];

namespace {

// How much a castle of each CastleScale can be developed in all.
const int32_t kDevelopmentCapacity[4] = {8000, 12000, 16000, 20000};

// Percent of a yield passed up to the superior castle, and kept.
const int32_t kSharePassedUp = 20;
const int32_t kShareKept = 80;
// Gold a beginner's home castle earns on top, kept whole.
const int32_t kBeginnerBonusGold = 5000;

// Soldiers eat a fifth of their number in rice at each month end.
const int32_t kSoldiersPerRiceEaten = 5;

// The rice harvest comes in month 9.
const int kHarvestMonth = 9;

// Shop goods: middle goods are grades 3 to 5, high goods 6 and above.
const int kFirstMiddleGrade = 3;
const int kFirstHighGrade = 6;
const int kHighestShopLevel = 10;
// The shop's draws of an item, and the places filled before it stops.
const int kShopDraws = 500;
const int kShopPlaces = 6;
const int kShopPlacesWithMerchantTown = 9;
// Rarity of each item grade in the shop: an item is stocked when a draw
// below this stays under 400 per shop level. Grade 0 is never stocked.
const int32_t kShopRarity[kHighestShopLevel + 1] = {1, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 10000, 15000, 20000};

void ClampTo(int32_t& value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
}

// Months left until the harvest: from month 9 on, the one of next year.
int MonthsToHarvest() {
    int month = gameHeader.month;
    return month >= kHarvestMonth ? 20 - month : kHarvestMonth - month;
}

// The castle that receives a fifth of this castle's yields: the home castle
// of its corps commander, or of its house's head under direct rule. 0 when
// that castle is not on the map: the share then goes nowhere.
int FindSuperiorCastle(const Castle& c) {
    int commander = IsValidPersonId(c.corpsCommander) ? c.corpsCommander : 0;
    int chief = commander;
    if (chief == 0) chief = IsValidPersonId(houses[c.house].head) ? houses[c.house].head : 0;
    if (chief == 0) return 0;
    int home = persons[chief].homeCastle;
    return IsCastleOnMap(home) ? home : 0;
}

bool IsBeginnersHomeCastle(int castle) {
    if (gameHeader.difficulty != difficultyBeginner) return false;
    int player = gameHeader.playerPerson;
    if (!IsValidPersonId(player)) return false;
    return persons[player].homeCastle == castle && persons[player].house > 0;
}

int SumFiefsOfServants(int lord, bool lowerRanksOnly) {
    if (lord <= 0 || !IsValidPersonId(lord)) return 0;
    int64_t sum = 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (ServedLord(p) != lord) continue;
        if (lowerRanksOnly && p.status >= statusCorpsCommander) continue;
        sum += p.fief;
    }
    return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

// SumLowerRankFiefs of every person at once, for a recompute of every
// castle: asked castle by castle, each daimyo's castle would read every
// person again.
int64_t lowerRankFiefsOf[personLimit];

void ComputeCastleIncomeOf(int castle, bool summed);

void SumEveryLowerRankFiefs() {
    std::memset(lowerRankFiefsOf, 0, sizeof lowerRankFiefsOf);
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.status >= statusCorpsCommander) continue;
        const int lord = ServedLord(p);
        if (lord > 0 && lord < personLimit) lowerRankFiefsOf[lord] += p.fief;
    }
}

int ClampToInt(int64_t value) {
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return static_cast<int>(value);
}

// A market stock scaled by a fresh draw of 70 to 130 %.
void SpreadStock(int32_t& stock) {
    const int64_t percent = KitRand() % 6001 / 100 + 70;
    stock = ClampToInt(stock * percent / 100);
}

}  // namespace

void ComputeAllCastleIncomes() {
    std::memset(castleIncome, 0, sizeof castleIncome);
    SumEveryLowerRankFiefs();
    for (int castle = 1; castle <= kLastCastle; ++castle) {
        const Castle& c = castles[castle];
        if (IsCastleOnMap(castle) && c.house > 0 && IsValidHouseId(c.house)) ComputeCastleIncomeOf(castle, true);
    }
}

int ComputeIncomeFactor(int population, int houseFame, int courtRank, int popularSupport) {
    int32_t factor = 100 + population / 5000 + houseFame / 400 + (courtRank * 100) / 400;
    ClampTo(factor, 30, 1000);
    factor += (popularSupport - 50) / 4;
    ClampTo(factor, 30, 300);
    return factor;
}

void ComputeCastleIncome(int castle) { ComputeCastleIncomeOf(castle, false); }

namespace {

// summed: lowerRankFiefsOf holds this moment's sums.
void ComputeCastleIncomeOf(int castle, bool summed) {
    if (!IsCastleOnMap(castle)) return;
    Castle& c = castles[castle];
    if (c.house <= 0 || !IsValidHouseId(c.house)) return;
    const House& house = houses[c.house];
    int lord = IsValidPersonId(c.lord) ? c.lord : 0;

    // The rate a change of hands lowered is restored before it is applied.
    c.incomeRate = 100;
    int32_t factor = ComputeIncomeFactor(c.population, house.fame, house.courtRank, c.popularSupport);

    int32_t gold = c.commerce * 140 / 100 + 1000;
    gold += (c.smithing + c.ranch) * 70 / 100;
    gold = gold * factor / 100;
    int32_t rice = c.agriculture * 10 * factor / 100 + 5000;
    int32_t horses = (c.ranch / 15) * factor / 100;
    int32_t guns = (c.smithing / 15) * factor / 100;
    gold += c.smithing / 30;
    gold += c.ranch / 50;

    int32_t consumption = RiceEatenPerTurn(c.troops);
    if (lord > 0) consumption += RiceEatenPerTurn(persons[lord].troops);

    switch (c.specialty) {
        case specialtyAgriculture: gold = gold * 130 / 100; break;
        case specialtyCommerce: rice = rice * 130 / 100; break;
        case specialtySmithing: guns = (guns + 400) * 125 / 100; break;
        case specialtyPasture: horses = (horses + 400) * 125 / 100; break;
        default: break;
    }

    gold = gold * c.incomeRate / 100;
    rice = rice * c.incomeRate / 100;
    horses = horses * c.incomeRate / 100;
    guns = guns * c.incomeRate / 100;

    int32_t fiefs = 0;
    if (lord > 0 && persons[lord].status == statusDaimyo) {
        fiefs = summed ? static_cast<int32_t>(std::min<int64_t>(lowerRankFiefsOf[lord], INT32_MAX))
                       : SumLowerRankFiefs(lord);
    } else if (lord > 0 && persons[lord].status == statusCorpsCommander) {
        fiefs = persons[lord].fief;
    }

    // A castle not held by a corps commander or daimyo serves the one above it.
    if (lord == 0 || persons[lord].status < statusCorpsCommander) {
        int superior = FindSuperiorCastle(c);
        if (superior > 0) {
            CastleIncome& up = castleIncome[superior];
            up.gold += gold * kSharePassedUp / 100;
            up.provisions += rice * kSharePassedUp / 100;
            up.horses += horses * kSharePassedUp / 100;
            up.guns += guns * kSharePassedUp / 100;
        }
        gold = gold * kShareKept / 100;
        rice = rice * kShareKept / 100;
        horses = horses * kShareKept / 100;
        guns = guns * kShareKept / 100;
    }

    if (IsBeginnersHomeCastle(castle)) gold += kBeginnerBonusGold;

    CastleIncome& row = castleIncome[castle];
    row.gold += gold;
    row.provisions += rice;
    row.horses += horses;
    row.guns += guns;
    row.provisionsExpense += fiefs;
    row.provisionsConsumption += consumption;
}

}  // namespace

int ServedLord(const Person& p) { return p.dispatchingMaster != 0 ? p.dispatchingMaster : p.superior; }

int RiceEatenPerTurn(int troops) { return troops / kSoldiersPerRiceEaten; }

int SumSubordinateFiefs(int lord) {
    return SumFiefsOfServants(lord, false);
}

int SumLowerRankFiefs(int daimyo) {
    return SumFiefsOfServants(daimyo, true);
}

void RecountExpenses(int person) {
    Person& p = persons[person];
    p.expenses = p.status < statusDaimyo ? SumSubordinateFiefs(person) : 0;
}

int ProjectCastleRiceAtHarvest(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return 0;
    int turns = MonthsToHarvest() / 2;
    int64_t left = castles[castle].provisions - int64_t{castleIncome[castle].provisionsConsumption} * turns;
    return ClampToInt(left);
}

int ProjectPersonRiceAtHarvest(int person) {
    if (!IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    int32_t ownSoldiers = (p.grade >= 0 && p.grade < kClassLimitCount) ? classLimits[p.grade] / 10 : 0;
    int64_t monthly = int64_t{ownSoldiers} + SumSubordinateFiefs(person);
    return ClampToInt(p.provisions - monthly * MonthsToHarvest());
}

void UpdateCastleFreeCapacity(int castle) {
    Castle& c = castles[castle];
    // A scale outside the four has no room, as it has no garrison.
    int32_t capacity = (c.scale >= scaleSmall && c.scale <= scaleHuge) ? kDevelopmentCapacity[c.scale] : 0;
    c.developmentRoom = capacity - (c.agriculture + c.commerce + c.defense + c.smithing + c.ranch);
}

void InitCastleMarket(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return;
    Castle& c = castles[castle];
    c.riceStock = 50000;
    c.horseStock = c.ranch + 1000;
    c.gunStock = c.smithing + 300;
    c.cannonStock = 0;

    switch (c.specialty) {
        case specialtyAgriculture:
            c.riceStock = 100000;
            break;
        case specialtyCommerce:
            c.riceStock = 75000;
            c.horseStock += 1000;
            c.gunStock += 500;
            break;
        case specialtySmithing:
            c.gunStock += 1000;
            if (KitRand() % 1000 > 700) c.cannonStock += 1;
            break;
        case specialtyPasture:
            c.horseStock += 1500;
            break;
        default:
            break;
    }
    // A great smithy may have cast a cannon of its own.
    if (c.smithing > 5000 && KitRand() % 1000 > 700) c.cannonStock += 1;

    SetMarketPrices(castle);

    SpreadStock(c.riceStock);
    SpreadStock(c.horseStock);
    SpreadStock(c.gunStock);
    SpreadStock(c.cannonStock);
}

int FindMerchantTown(int castle) {
    for (int power = 1; power <= kLastPower; ++power) {
        const LocalPower& lp = localPowers[power];
        if (lp.kind == powerMerchants && lp.location == castle) return power;
    }
    return 0;
}

int ComputeShopLevel(int castle) {
    if (!IsValidCastleId(castle)) return 1;
    const Castle& c = castles[castle];
    int level = c.commerce / 1000 + 2;
    int town = castle > 0 ? FindMerchantTown(castle) : 0;
    if (town > 0) {
        level += localPowers[town].scale / 3;
        if (level < 5) level = 5;
    }
    if (level < 1) level = 1;
    if (c.specialty == specialtyCommerce) level += 1;
    if (c.hasTradePort > 0) level += 1;
    if (level < 1) level = 1;
    if (level > kHighestShopLevel) level = kHighestShopLevel;
    return level;
}

void StockCastleShop(int castle) {
    if (castle <= 0 || !IsValidCastleId(castle)) return;
    const Castle& c = castles[castle];
    int32_t* shelf = castleShopItems[castle];
    for (int word = 0; word < kShopRowWords; ++word) shelf[word] = 0;

    int level = ComputeShopLevel(castle);
    int places = FindMerchantTown(castle) > 0 ? kShopPlacesWithMerchantTown : kShopPlaces;
    // A finer shop may offer more of the middle and high goods.
    int middleQuota = 1;
    int highQuota = 0;
    if (level >= 10) {
        middleQuota = 4;
        highQuota = 2;
    } else if (level >= 7) {
        middleQuota = 3;
        highQuota = 1;
    } else if (level >= 4) {
        middleQuota = 2;
    }

    int filled = 0;
    for (int draw = 0; draw < kShopDraws && filled < places; ++draw) {
        int item = KitRand() % 1980 / 10 + 1;
        const ItemDef& def = itemDefs[item];
        int grade = def.grade;
        if (grade <= 0 || grade > level) continue;
        if (def.unsold != 0 || def.unique != 0) continue;
        bool middle = grade >= kFirstMiddleGrade && grade < kFirstHighGrade;
        bool high = grade >= kFirstHighGrade;
        if (middle && middleQuota <= 0) continue;
        if (high && highQuota <= 0) continue;

        int32_t rarity = KitRand() % kShopRarity[grade];
        // Foreign goods are hard to come by away from a trade port; a pasture
        // castle breeds horses.
        if (def.imported == 1 && c.hasTradePort <= 0) rarity *= 2;
        if (def.kind == itemHorse && c.specialty == specialtyPasture) rarity /= 2;
        if (rarity >= level * 400) continue;

        shelf[filled++] = item;
        if (middle) --middleQuota;
        if (high) --highQuota;
    }
}
