// The castle economy's tables: the monthly incomes of every castle and the
// items each castle's shop offers.
#pragma once

#include <cstdint>

#include "world/castle.h"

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
// Room left for development: the capacity of the castle's scale less its five
// developments. Left negative when the developments exceed the capacity; the
// castle clamp holds it in range.
void UpdateCastleFreeCapacity(int castle);
