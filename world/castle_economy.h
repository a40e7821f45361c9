// The castle economy's tables: the monthly incomes of every castle and the
// items each castle's shop offers.
#pragma once

#include <cstdint>

#include "world/castle.h"

struct Person;

// A castle's incomes as last computed: rebuilt from scratch each time, never
// saved. A row holds what the castle keeps of its own income plus the shares
// passed up to it by the castles below it.
struct CastleIncome {
    int32_t gold;                   // "金収入" per turn
    int32_t provisions;             // "糧収入" rice of the harvest, paid in month 9
    int32_t horses;                 // per turn
    int32_t guns;                   // per turn
    int32_t provisionsExpense;      // "糧支出" rice owed in fiefs
    int32_t provisionsConsumption;  // "糧消費" rice eaten per turn by the garrison and the lord's troops
};
static_assert(sizeof(CastleIncome) == 24, "CastleIncome is a row of int32");

// Words of a shop row: item ids on sale in the first ten (0 an empty place),
// the last two always 0.
const int kShopRowWords = 12;
const int kShopItemSlots = 10;

extern CastleIncome castleIncome[kCastleSlots];
// Saved and loaded raw as one block, castle by castle.
extern int32_t castleShopItems[kCastleSlots][kShopRowWords];

// castle_economy.cpp
// Clears every income row and computes the income of every castle on the map
// that a house owns; a castle without owner earns nothing.
void ComputeAllCastleIncomes();
// Adds one castle's income to its row and, for a castle not held by a corps
// commander or daimyo, a fifth of it to the row of the home castle of its
// corps commander (or of its house's head under direct rule). Rows
// accumulate: ComputeAllCastleIncomes clears them first.
void ComputeCastleIncome(int castle);
// Percent factor of a castle's yields from its population, its house's fame
// and court rank and its popular support: 30..300, 100 for an empty town of a
// house without fame or rank whose people are content (support 50).
int ComputeIncomeFactor(int population, int houseFame, int courtRank, int popularSupport);
// The lord a person serves: the one who dispatched him, or else his
// superior. His fief is among those that lord pays.
int ServedLord(const Person& p);
// Fiefs the lord pays: those he dispatched elsewhere and those serving him
// directly who were dispatched by nobody. 0 for person 0.
int SumSubordinateFiefs(int lord);
// The same, counting only those below corps commander. 0 for person 0.
int SumLowerRankFiefs(int daimyo);
// The person's expenses := the fiefs he pays (SumSubordinateFiefs); 0 for a
// daimyo, whose retainers are paid from his castles' incomes.
void RecountExpenses(int person);
// Rice a body of soldiers eats at each month end, that is once a turn: a
// fifth of its number. The garrison, a person's own soldiers and the castle's
// rice use shown to the player all count by it.
int RiceEatenPerTurn(int troops);
// Rice the castle will have left at the next harvest (month 9) after feeding
// its garrison every turn, from the last computed incomes.
int ProjectCastleRiceAtHarvest(int castle);
// Rice the person will have left at the next harvest after feeding his own
// soldiers and paying the fiefs of those who serve him every month.
int ProjectPersonRiceAtHarvest(int person);
// Room left for development: the capacity of the castle's scale less its five
// developments. Left negative when the developments exceed the capacity; the
// castle clamp holds it in range.
void UpdateCastleFreeCapacity(int castle);
// Opening stocks and prices of a castle's market, when a scenario is prepared.
void InitCastleMarket(int castle);
// The first merchants' local power standing at the castle: its merchant town. 0 when none.
int FindMerchantTown(int castle);
// How fine the goods of the castle's shop may be, 1..10: grows with commerce,
// a merchant town, the commerce specialty and a trade port.
int ComputeShopLevel(int castle);
// Chooses anew the items the castle's shop offers: 6 at most, 9 with a merchant town.
void StockCastleShop(int castle);
