#include "domestic/trade.h"

#include <cstdint>

#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"

namespace {

// "倹約": buys cheaper and sells dearer.
const int kThriftBuyPercent = 90;
const int kThriftSellPercent = 110;
const int kThriftTreasureBuyPercent = 80;
const int kThriftTreasureSellPercent = 60;

// What a person's horses and guns come to at the most (the clamp's limit).
const int32_t kPersonArmsMost = 10000;

const int kBuyerPoliticsExperience = 12;
const int kBuyerWage = 100;

const int kGoods = 4;  // rice, horses, guns, cannons

bool IsPersonalPhase() { return gameHeader.phase == phasePersonal; }

// The trading person of the personal phase, or -1 when there is none.
int PersonalTrader() {
    const int b = uiState.currentOfficer;
    return b > 0 && b < personLimit ? b : -1;
}

int32_t* Amount(GoodsTradeAmounts& a, int good) {
    switch (good) {
        case 0: return &a.rice;
        case 1: return &a.horses;
        case 2: return &a.guns;
        default: return &a.cannons;
    }
}

int32_t Room(int32_t most, int32_t held) { return held >= most ? 0 : most - (held < 0 ? 0 : held); }
int32_t AtLeastZero(int32_t v) { return v < 0 ? 0 : v; }
// A sum that stops at the 32-bit limit; the clamps then bring it within its
// record's range.
int32_t Plus(int32_t held, int64_t added) {
    const int64_t sum = held + added;
    return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
}

// Where the goods of a trade come from and go to.
struct TradeSides {
    int32_t* stores[kGoods];    // the trader's or the castle's; nullptr: cannot trade it
    int32_t storeMost[kGoods];  // a trading person's limits, in the personal phase
    int32_t* market[kGoods];
    int32_t* purse;
    int32_t price[kGoods];  // rice, horses and guns per 100, cannons per piece
    int trader;             // whose skills count, 0 for nobody
};

bool ReadSides(TradeSides& s) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return false;
    Castle& c = castles[castle];
    s.market[0] = &c.riceStock;
    s.market[1] = &c.horseStock;
    s.market[2] = &c.gunStock;
    s.market[3] = &c.cannonStock;
    s.price[0] = AtLeastZero(c.ricePrice);
    s.price[1] = AtLeastZero(c.horsePrice);
    s.price[2] = AtLeastZero(c.gunPrice);
    s.price[3] = AtLeastZero(c.cannonPrice);
    if (IsPersonalPhase()) {
        const int b = PersonalTrader();
        if (b < 0) return false;
        Person& p = persons[b];
        s.trader = b;
        s.stores[0] = &p.provisions;
        s.stores[1] = &p.horses;
        s.stores[2] = &p.guns;
        s.stores[3] = nullptr;
        s.storeMost[0] = kPersonPurseCap;
        s.storeMost[1] = s.storeMost[2] = kPersonArmsMost;
        s.storeMost[3] = 0;
        s.purse = &p.gold;
        return true;
    }
    const int b = uiState.currentOfficer;
    s.trader = b > 0 && b < personLimit ? b : 0;
    s.stores[0] = &c.provisions;
    s.stores[1] = &c.horses;
    s.stores[2] = &c.guns;
    s.stores[3] = &c.cannons;
    s.purse = &c.gold;
    return true;
}

// The price of the amounts, each good priced and, for a sale, halved on its own.
int64_t PriceOf(const GoodsTradeAmounts& a, const TradeSides& s, int direction) {
    const int32_t q[kGoods] = {a.rice, a.horses, a.guns, a.cannons};
    int64_t total = 0;
    for (int g = 0; g < kGoods; ++g) {
        int64_t term = static_cast<int64_t>(q[g]) * s.price[g];
        if (g < 3) term /= 100;
        if (direction == tradeSell) term /= 2;
        total += term;
    }
    if (FindEffectSource(s.trader, kEffectTrading) > 0) {
        total = total * (direction == tradeBuy ? kThriftBuyPercent : kThriftSellPercent) / 100;
    }
    return total;
}

int CutAndPrice(GoodsTradeAmounts& a, const TradeOrder& o, TradeSides& s) {
    const bool ok = ReadSides(s) && (o.direction == tradeBuy || o.direction == tradeSell);
    for (int g = 0; g < kGoods; ++g) {
        int32_t* q = Amount(a, g);
        if (!ok || s.stores[g] == nullptr || *q < 0) {
            *q = 0;
            continue;
        }
        int32_t most;
        if (o.direction == tradeBuy) {
            // A person buys no more than his stores have room for; a castle's
            // stores are clamped afterwards.
            most = AtLeastZero(*s.market[g]);
            if (IsPersonalPhase()) {
                const int32_t room = Room(s.storeMost[g], *s.stores[g]);
                if (room < most) most = room;
            }
        } else {
            // A sale is cut only to what the seller holds: the purse and the
            // market stock keep what fits under their limits.
            most = AtLeastZero(*s.stores[g]);
        }
        if (*q > most) *q = most;
    }
    if (!ok) return 0;
    const int64_t total = PriceOf(a, s, o.direction);
    return static_cast<int>(total > INT32_MAX ? INT32_MAX : total);
}

bool HoldsStorableItem(int item) { return item > 0 && item < kItemIdEnd; }

// The first shop place of the castle that offers the item, -1 when none.
int ShopPlaceOf(int castle, int item) {
    if (!IsCastleOnMap(castle) || !HoldsStorableItem(item)) return -1;
    for (int k = 0; k < kShopItemSlots; ++k) {
        if (castleShopItems[castle][k] == item) return k;
    }
    return -1;
}

bool IsTrader(int person) { return person > 0 && person < personLimit; }

}  // namespace

int ComputeGoodsTradeTotal(GoodsTradeAmounts& amounts, const TradeOrder& order) {
    TradeSides sides{};
    return CutAndPrice(amounts, order, sides);
}

void ApplyGoodsTrade(GoodsTradeAmounts& amounts, TradeOrder& order) {
    TradeSides s{};
    const int total = CutAndPrice(amounts, order, s);
    amounts.total = total;
    if (s.purse == nullptr) return;
    if (order.direction == tradeBuy && *s.purse < total) return;
    const int sign = order.direction == tradeBuy ? 1 : -1;
    *s.purse = Plus(*s.purse, -sign * static_cast<int64_t>(total));
    for (int g = 0; g < kGoods; ++g) {
        const int32_t q = *Amount(amounts, g);
        if (s.stores[g] == nullptr || q == 0) continue;
        *s.stores[g] += sign * q;
        *s.market[g] -= sign * q;
    }
    ClampCastleValues(uiState.selectedCastle);
    if (IsPersonalPhase()) ClampPersonValues(s.trader);
    amounts = GoodsTradeAmounts{};
    order.traded = 1;
}

void RewardTradeBuyer(int buyer) {
    if (buyer < 0 || buyer >= personLimit) return;
    AddAbilityExperience(buyer, abilityPolitics, kBuyerPoliticsExperience);
    AwardMeritAndFame(buyer, 1, 0, 0);
    SpendActionPoints(buyer, uiState.selectedCastle, kTradeBuyerActionPoints);
    // The castle pays whoever traded for it, the nameless officer too.
    if (persons[buyer].status < statusDaimyo) persons[buyer].gold += kBuyerWage;
    ClampPersonValues(buyer);
}

int GetTreasurePrice(int person, int item, int direction) {
    if (!HoldsStorableItem(item)) return 0;
    const int64_t price = AtLeastZero(itemDefs[item].price);
    const bool thrift = IsValidPersonId(person) && FindEffectSource(person, kEffectTrading) > 0;
    if (direction == tradeBuy) {
        return static_cast<int>(thrift ? price * kThriftTreasureBuyPercent / 100 : price);
    }
    return static_cast<int>(thrift ? price * kThriftTreasureSellPercent / 100 : price / 2);
}

int CanBuyTreasure(int person, int item) {
    if (!IsTrader(person) || ShopPlaceOf(uiState.selectedCastle, item) < 0) return 0;
    if (storehouse[item] >= kStorehouseCap) return 0;
    return persons[person].gold >= GetTreasurePrice(person, item, tradeBuy) ? 1 : 0;
}

// A sale waits for nothing but a treasure to sell: what the purse cannot hold
// of the price is lost to its limit.
int CanSellTreasure(int person, int item) {
    return IsTrader(person) && HoldsStorableItem(item) && storehouse[item] > 0 ? 1 : 0;
}

int BuyTreasure(int person, int item) {
    if (CanBuyTreasure(person, item) == 0) return 0;
    ++storehouse[item];
    persons[person].gold -= GetTreasurePrice(person, item, tradeBuy);
    castleShopItems[uiState.selectedCastle][ShopPlaceOf(uiState.selectedCastle, item)] = 0;
    ClampPersonValues(person);
    return 1;
}

int SellTreasure(int person, int item) {
    if (CanSellTreasure(person, item) == 0) return 0;
    --storehouse[item];
    persons[person].gold += GetTreasurePrice(person, item, tradeSell);
    ClampPersonValues(person);
    return 1;
}
