// Trade at a castle's market: what goods cost and bring, how far an order is
// cut, what moves when it is applied, and the treasures of the shop and the
// storehouse.
#include "domestic/trade.h"

#include <gtest/gtest.h>

#include "shell/ui_state.h"
#include "tests/domestic/effects.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace {

using testing_support::EffectGrants;
using testing_support::TestWorld;

// MarketScene sets kFan's price to 1000, and its destructor resets the definition.
const int kFan = 120;  // a treasure of these tests

// A castle whose market sells rice at 60, horses at 300, guns at 600 and
// cannon at 900 a piece, well stocked; its lord trades for it.
struct MarketScene {
    // Each case builds its own scene, so it starts from 100000 castle gold, 20000 of each store
    // but 10 cannon, market stock of 50000 but 20 cannon, and a buyer with 10000 gold and 1000
    // rice.
    MarketScene() {
        house = world.AddHouse("鷲尾");
        castle = world.AddCastle(house);
        Castle& c = castles[castle];
        c.ricePrice = 60;
        c.horsePrice = 300;
        c.gunPrice = 600;
        c.cannonPrice = 900;
        c.riceStock = c.horseStock = c.gunStock = 50000;
        c.cannonStock = 20;
        c.gold = 100000;
        c.provisions = c.horses = c.guns = 20000;
        c.cannons = 10;
        lord = world.AddPerson(house, castle, statusDaimyo);
        buyer = world.AddPerson(house, castle, statusRetainer, {.superior = lord});
        persons[buyer].gold = 10000;
        persons[buyer].provisions = 1000;
        persons[buyer].actionPoints = 100;
        persons[lord].actionPoints = 100;
        // The daimyo acts and the retainer is the current officer; in the personal phase the
        // trades below move the buyer's own gold and goods.
        uiState.selectedCastle = castle;
        uiState.actingPerson = lord;
        uiState.currentOfficer = buyer;
        itemDefs[kFan].price = 1000;
        // The fan is stocked in slot 3 of the castle's shop, which BuyTreasure empties.
        castleShopItems[castle][3] = kFan;
    }
    ~MarketScene() { itemDefs[kFan] = ItemDef{}; }
    TestWorld world;
    EffectGrants effects;
    int house = 0, castle = 0, lord = 0, buyer = 0;
};

// Builds an order with its total at 0.
GoodsTradeAmounts Order(int rice, int horses, int guns, int cannons) {
    return GoodsTradeAmounts{rice, horses, guns, cannons, 0};
}

// Rice, horses and guns are priced per 100 at the market price, and cannon per piece: 1000 rice at
// 60 is 600, 100 horses 300, 10 guns 60, together 960. A sale halves each term to 480, so a single
// rice sells for 0.
TEST(GoodsTrade, ThePriceIsTheMarketsAndASaleBringsHalfOfEachTerm) {
    struct Case {
        const char* what;
        GoodsTradeAmounts amounts;
        int direction;
        bool thrift;
        int total;
    };
    const Case cases[] = {
        {"buying", Order(1000, 100, 10, 0), tradeBuy, false, 960},
        {"selling", Order(1000, 100, 10, 0), tradeSell, false, 480},
        {"buying with thrift", Order(1000, 100, 10, 0), tradeBuy, true, 864},
        {"selling with thrift", Order(1000, 100, 10, 0), tradeSell, true, 528},
        {"a cannon bought", Order(0, 0, 0, 1), tradeBuy, false, 900},
        {"a cannon sold", Order(0, 0, 0, 1), tradeSell, false, 450},
        {"one rice sold", Order(1, 0, 0, 0), tradeSell, false, 0},
        {"amounts below 0", Order(-1000, -1, 0, -5), tradeBuy, false, 0},
    };
    for (const Case& k : cases) {
        MarketScene s;
        // Thrift takes a tenth off a purchase, 960 to 864, and adds a tenth to a sale, 480 to 528.
        if (k.thrift) s.effects.Give(s.buyer, kEffectTrading);
        GoodsTradeAmounts a = k.amounts;
        EXPECT_EQ(ComputeGoodsTradeTotal(a, TradeOrder{0, k.direction}), k.total) << k.what;
        // Negative amounts are raised to 0 in place and priced at 0.
        EXPECT_GE(a.rice, 0) << k.what;
        EXPECT_GE(a.cannons, 0) << k.what;
    }
}

// ComputeGoodsTradeTotal cuts amounts in place. A castle is cut by the market's stock when buying
// and by its stores when selling. A person is cut by the room under 50000 rice when buying and by
// what he holds when selling, and he never gets cannon.
TEST(GoodsTrade, AnOrderIsCutToWhatCanChangeHands) {
    struct Case {
        const char* what;
        int phase;
        int direction;
        GoodsTradeAmounts order;
        GoodsTradeAmounts cut;
    };
    const Case cases[] = {
        {"buying beyond the market's stock", phaseStrategy, tradeBuy, Order(60000, 10, 10, 30),
         Order(50000, 10, 10, 20)},
        {"selling beyond the castle's stores", phaseStrategy, tradeSell, Order(30000, 10, 10, 11),
         Order(20000, 10, 10, 10)},
        {"buying rice up to the purse's room for it", phasePersonal, tradeBuy, Order(5000, 0, 0, 0),
         Order(1000, 0, 0, 0)},
        {"no cannon for a person", phasePersonal, tradeBuy, Order(0, 0, 0, 1), Order(0, 0, 0, 0)},
        {"selling beyond what the person holds", phasePersonal, tradeSell, Order(5000, 10, 0, 0),
         Order(5000, 0, 0, 0)},
    };
    for (const Case& k : cases) {
        MarketScene s;
        gameHeader.phase = k.phase;
        // The buyer holds 49000 rice for purchases, 1000 under his limit, and 8000 for sales, more
        // than the 5000 sold.
        persons[s.buyer].provisions = k.direction == tradeBuy ? 49000 : 8000;
        GoodsTradeAmounts a = k.order;
        ComputeGoodsTradeTotal(a, TradeOrder{0, k.direction});
        EXPECT_EQ(a.rice, k.cut.rice) << k.what;
        EXPECT_EQ(a.horses, k.cut.horses) << k.what;
        EXPECT_EQ(a.guns, k.cut.guns) << k.what;
        EXPECT_EQ(a.cannons, k.cut.cannons) << k.what;
    }
}

// At 50000 rice there is no room, so the purchase is cut to nothing. A sale is priced on all 10000
// rice, 3000, though only 100 gold fits.
TEST(GoodsTrade, APurseAtItsLimitBuysNothingAndASaleIsCutOnlyToWhatIsHeld) {
    MarketScene s;
    gameHeader.phase = phasePersonal;
    Person& b = persons[s.buyer];
    b.provisions = 50000;
    GoodsTradeAmounts full = Order(100, 0, 0, 0);
    EXPECT_EQ(ComputeGoodsTradeTotal(full, TradeOrder{0, tradeBuy}), 0);
    EXPECT_EQ(full.rice, 0);

    b.gold = 49900;  // room for 100 gold, yet all 10000 rice are priced
    GoodsTradeAmounts sale = Order(10000, 0, 0, 0);
    EXPECT_EQ(ComputeGoodsTradeTotal(sale, TradeOrder{0, tradeSell}), 3000);
    EXPECT_EQ(sale.rice, 10000);
}

// 999 cannon at 2000000000 each give a total held at INT32_MAX. The treasury still stops at
// 99999999, all 999 cannon leave, and the market stock takes them.
TEST(GoodsTrade, ACastleSaleNeverPassesTheLimitOfItsTreasury) {
    MarketScene s;
    Castle& c = castles[s.castle];
    c.gold = 99999999 - 450;
    c.cannons = 999;
    c.cannonPrice = 2000000000;  // a price no 32-bit product holds
    GoodsTradeAmounts a = Order(0, 0, 0, 999);
    TradeOrder o{0, tradeSell};
    a.total = ComputeGoodsTradeTotal(a, o);
    EXPECT_EQ(a.total, INT32_MAX);
    EXPECT_EQ(a.cannons, 999);
    ApplyGoodsTrade(a, o);
    EXPECT_EQ(c.gold, 99999999);
    EXPECT_EQ(c.cannons, 0);
    EXPECT_EQ(c.cannonStock, 20 + 999);
}

// A sale waits for nothing but the goods: all that is held is sold at the
// full price, and a treasury, purse or market stock near its limit keeps what
// fits under it.
TEST(GoodsTrade, ASaleIsMadeOfAllThatIsHeldAndAFullPurseOrMarketStopsAtItsLimit) {
    // Each row sells, applies, and checks that everything held was sold and each receiver stopped
    // at its limit: treasury 99999999, purse 50000, rice stock 9999999, horse stock 99999.
    struct Case {
        const char* what;
        int phase;
        void (*fill)(const MarketScene&);
        GoodsTradeAmounts order;
        int total;
        int32_t goldAfter, riceStockAfter, horseStockAfter;
    };
    const Case cases[] = {
        {"a treasury 100 below its limit", phaseStrategy,
         [](const MarketScene& s) { castles[s.castle].gold = 99999999 - 100; }, Order(20000, 0, 0, 0), 6000,
         99999999, 70000, 50000},
        {"a purse 100 below its limit", phasePersonal,
         [](const MarketScene& s) {
             // 1000 rice bring 300, and 10 horses at 300 per 100 are 30, halved to 15, so the
             // total is 315.
             persons[s.buyer].gold = 49900;
             persons[s.buyer].horses = 10;
         },
         Order(1000, 10, 0, 0), 315, 50000, 51000, 50010},
        {"a market 100 rice and 5 horses below its limits", phaseStrategy,
         [](const MarketScene& s) {
             // 20000 rice bring 6000 and 10 horses 15, so 6015 goes into the castle's 100000.
             castles[s.castle].riceStock = 9999999 - 100;
             castles[s.castle].horseStock = 99999 - 5;
         },
         Order(20000, 10, 0, 0), 6015, 106015, 9999999, 99999},
    };
    for (const Case& k : cases) {
        MarketScene s;
        gameHeader.phase = k.phase;
        k.fill(s);
        GoodsTradeAmounts a = k.order;
        TradeOrder o{0, tradeSell};
        a.total = ComputeGoodsTradeTotal(a, o);
        EXPECT_EQ(a.total, k.total) << k.what;
        EXPECT_EQ(a.rice, k.order.rice) << k.what;
        EXPECT_EQ(a.horses, k.order.horses) << k.what;
        ApplyGoodsTrade(a, o);
        EXPECT_EQ(o.traded, 1) << k.what;
        const Castle& c = castles[s.castle];
        const bool personal = k.phase == phasePersonal;
        // The seller's rice is gone in every row: the castle's 20000 or the buyer's 1000.
        EXPECT_EQ(personal ? persons[s.buyer].provisions : c.provisions, 0) << k.what;
        EXPECT_EQ(personal ? persons[s.buyer].horses : c.horses, personal ? 0 : 20000 - k.order.horses)
            << k.what;
        EXPECT_EQ(personal ? persons[s.buyer].gold : c.gold, k.goldAfter) << k.what;
        EXPECT_EQ(c.riceStock, k.riceStockAfter) << k.what;
        EXPECT_EQ(c.horseStock, k.horseStockAfter) << k.what;
    }
}

// Only a person's own stores cut what he buys; the castle buys what the
// market holds and its stores keep what fits under their limits.
TEST(GoodsTrade, ACastlePurchaseIsCutOnlyToTheMarketAndItsStoresStopAtTheirLimits) {
    // Stores 100 under 99999999 and 998 cannon under 999 do not cut the purchase: all 1000 rice
    // and 5 cannon are priced at 600 plus 4500 and paid for. The stores stop at their limits while
    // the market loses the full amounts.
    MarketScene s;
    Castle& c = castles[s.castle];
    c.provisions = 99999999 - 100;
    c.cannons = 998;
    GoodsTradeAmounts a = Order(1000, 0, 0, 5);
    TradeOrder o{0, tradeBuy};
    a.total = ComputeGoodsTradeTotal(a, o);
    EXPECT_EQ(a.total, 600 + 5 * 900);
    EXPECT_EQ(a.rice, 1000);
    EXPECT_EQ(a.cannons, 5);
    ApplyGoodsTrade(a, o);
    EXPECT_EQ(c.gold, 100000 - 600 - 5 * 900);
    EXPECT_EQ(c.provisions, 99999999);
    EXPECT_EQ(c.cannons, 999);
    EXPECT_EQ(c.riceStock, 49000);
    EXPECT_EQ(c.cannonStock, 15);
}

// After a castle purchase the order is zeroed and traded is 1. The personal sale after it is
// applied without a computed total, yet it still pays 300 for 1000 rice and returns them to the
// market.
TEST(GoodsTrade, ApplyingMovesGoodsAndGoldAndClearsTheOrder) {
    MarketScene s;
    GoodsTradeAmounts a = Order(1000, 100, 10, 1);
    TradeOrder o{0, tradeBuy};
    a.total = ComputeGoodsTradeTotal(a, o);
    ApplyGoodsTrade(a, o);
    const Castle& c = castles[s.castle];
    EXPECT_EQ(c.gold, 100000 - 960 - 900);
    EXPECT_EQ(c.provisions, 21000);
    EXPECT_EQ(c.horses, 20100);
    EXPECT_EQ(c.guns, 20010);
    EXPECT_EQ(c.cannons, 11);
    EXPECT_EQ(c.riceStock, 49000);
    EXPECT_EQ(c.cannonStock, 19);
    EXPECT_EQ(o.traded, 1);
    EXPECT_EQ(a.rice + a.horses + a.guns + a.cannons + a.total, 0);

    gameHeader.phase = phasePersonal;
    GoodsTradeAmounts sale = Order(1000, 0, 0, 0);
    TradeOrder so{0, tradeSell};
    ApplyGoodsTrade(sale, so);
    EXPECT_EQ(persons[s.buyer].provisions, 0);
    EXPECT_EQ(persons[s.buyer].gold, 10300);
    EXPECT_EQ(c.riceStock, 50000);
}

// An order handed over uncut and unpriced is cut and priced once more where
// it is applied: no good leaves a market that has none of it, no store
// passes its room, and the payer pays for what moves.
TEST(GoodsTrade, AnOrderAppliedUncutIsCutAndPricedAsItMoves) {
    // The castle's 60000 rice are cut to the market's 50000 and cost 30000; the person's 5000 are
    // cut to the 1000 his stores have room for and cost 600.
    struct Case {
        const char* what;
        int phase;
        GoodsTradeAmounts order;
        int purse, stores, stock;  // the payer's gold, his rice, the market's rice afterwards
    };
    const Case cases[] = {
        {"a castle buying past the market's stock", phaseStrategy, Order(60000, 0, 0, 0), 100000 - 30000,
         20000 + 50000, 0},
        {"a person buying past his purse's room for rice", phasePersonal, Order(5000, 0, 0, 0), 10000 - 600,
         50000, 49000},
    };
    for (const Case& k : cases) {
        MarketScene s;
        gameHeader.phase = k.phase;
        persons[s.buyer].provisions = 49000;
        GoodsTradeAmounts a = k.order;
        TradeOrder o{0, tradeBuy};
        ApplyGoodsTrade(a, o);
        const bool personal = k.phase == phasePersonal;
        EXPECT_EQ(personal ? persons[s.buyer].gold : castles[s.castle].gold, k.purse) << k.what;
        EXPECT_EQ(personal ? persons[s.buyer].provisions : castles[s.castle].provisions, k.stores) << k.what;
        EXPECT_EQ(castles[s.castle].riceStock, k.stock) << k.what;
        EXPECT_EQ(o.traded, 1) << k.what;
    }
}

// 959 gold is one short of the 960 total, so nothing moves and traded stays 0.
TEST(GoodsTrade, APurchaseThePayerCannotPayMovesNothing) {
    MarketScene s;
    castles[s.castle].gold = 959;
    GoodsTradeAmounts a = Order(1000, 100, 10, 0);
    TradeOrder o{0, tradeBuy};
    ApplyGoodsTrade(a, o);
    EXPECT_EQ(o.traded, 0);
    EXPECT_EQ(castles[s.castle].gold, 959);
    EXPECT_EQ(castles[s.castle].provisions, 20000);
}

// A retainer earns 100, spends 30 of his own action points and costs the lord 10. Person 0 earns
// 100 and costs the lord 20. The daimyo earns nothing and spends 30 of his own.
TEST(GoodsTrade, TheBuyerIsPaidAndChargedOnceForHisTrading) {
    struct Case {
        const char* what;
        int who;  // 0 nobody, 1 the retainer, 2 the daimyo himself
        int wage, lordPays;
    };
    // The nameless officer is below a daimyo and is paid like any retainer.
    const Case cases[] = {{"a retainer", 1, 100, 10}, {"nobody", 0, 100, 20}, {"the daimyo", 2, 0, 30}};
    for (const Case& k : cases) {
        MarketScene s;
        const int buyer = k.who == 0 ? 0 : (k.who == 1 ? s.buyer : s.lord);
        const int goldBefore = persons[buyer].gold;
        RewardTradeBuyer(buyer);
        EXPECT_EQ(persons[buyer].gold - goldBefore, k.wage) << k.what;
        EXPECT_EQ(100 - persons[s.lord].actionPoints, k.lordPays) << k.what;
        if (k.who == 1) {
            EXPECT_EQ(persons[s.buyer].actionPoints, 70) << k.what;
        }
    }
}

// Treasures sell for half their price, and ids 0 and kItemIdEnd price at 0.
TEST(TreasureTrade, PricesAndWhenATreasureCanChangeHands) {
    MarketScene s;
    Person& b = persons[s.buyer];
    EXPECT_EQ(GetTreasurePrice(s.buyer, kFan, tradeBuy), 1000);
    EXPECT_EQ(GetTreasurePrice(s.buyer, kFan, tradeSell), 500);
    EXPECT_EQ(GetTreasurePrice(s.buyer, 0, tradeBuy), 0);
    EXPECT_EQ(GetTreasurePrice(s.buyer, kItemIdEnd, tradeBuy), 0);

    // A purchase moves the fan into the storehouse, takes 1000 from the buyer and empties the shop
    // slot, after which nothing is left to buy.
    EXPECT_EQ(BuyTreasure(s.buyer, kFan), 1);
    EXPECT_EQ(storehouse[kFan], 1);
    EXPECT_EQ(b.gold, 9000);
    EXPECT_EQ(castleShopItems[s.castle][3], 0);
    EXPECT_EQ(CanBuyTreasure(s.buyer, kFan), 0);  // sold out

    // Restocked in slot 5, the fan still cannot be bought into a storehouse at kStorehouseCap, nor
    // with 999 gold, one under its price.
    castleShopItems[s.castle][5] = kFan;
    storehouse[kFan] = kStorehouseCap;
    EXPECT_EQ(BuyTreasure(s.buyer, kFan), 0);
    storehouse[kFan] = 1;
    b.gold = 999;
    EXPECT_EQ(CanBuyTreasure(s.buyer, kFan), 0);

    // A sale of 500 into 49500 lands exactly on 50000.
    b.gold = 49500;
    EXPECT_EQ(SellTreasure(s.buyer, kFan), 1);
    EXPECT_EQ(b.gold, 50000);
    EXPECT_EQ(storehouse[kFan], 0);
    EXPECT_EQ(SellTreasure(s.buyer, kFan), 0);  // none left to sell

    // For treasures thrift is a fifth each way, 800 to buy and 600 to sell, against a tenth on
    // goods.
    s.effects.Give(s.buyer, kEffectTrading);
    EXPECT_EQ(GetTreasurePrice(s.buyer, kFan, tradeBuy), 800);
    EXPECT_EQ(GetTreasurePrice(s.buyer, kFan, tradeSell), 600);
}

// Only a purchase waits for the gold: a treasure is sold whatever the purse
// holds, and the purse keeps what fits under its limit.
TEST(TreasureTrade, ASaleIntoANearlyFullPurseIsMadeAndThePurseStopsAtItsLimit) {
    // From 49501 up to a full 50000, the fan's row is built and offered, and the sale goes through
    // with the purse held at 50000 and one fan left.
    for (int gold : {49501, 49999, 50000}) {
        MarketScene s;
        persons[s.buyer].gold = gold;
        storehouse[kFan] = 2;
        // The acting person is switched to the buyer before the rows are built.
        uiState.actingPerson = s.buyer;
        ListRow rows[kItemListRows];
        ASSERT_EQ(BuildTreasureTradeRows(rows, TradeOrder{0, tradeSell}), 1) << gold;
        EXPECT_EQ(rows[0].state, 0) << gold;  // offered, not greyed
        EXPECT_EQ(SellTreasure(s.buyer, kFan), 1) << gold;
        EXPECT_EQ(persons[s.buyer].gold, 50000) << gold;
        EXPECT_EQ(storehouse[kFan], 1) << gold;
    }
}

}  // namespace
