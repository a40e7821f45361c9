// The goods invariant: a command that moves goods between persons, castles,
// markets and the storehouse creates and destroys nothing but the gold of
// its prices and wages and the treasures it sells, also where a store, a
// purse or a garrison is at its limit. One row per command and situation;
// more commands join as rows.
#include <gtest/gtest.h>

#include "domestic/recruit_soldiers.h"
#include "domestic/trade.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/domestic/goods_invariant.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace {

using testing_support::CountGoods;
using testing_support::GoodsCase;
using testing_support::GoodsChange;
using testing_support::GoodsLedger;
using testing_support::TestWorld;

typedef std::function<void()> Mark;

const int kVase = 130;  // a treasure of these rows

// A daimyo's castle of 30000 people with a well-stocked market, a retainer
// who recruits and trades for it; nobody is the player, so nothing is shown.
struct Scene {
    explicit Scene(int phase = phaseStrategy) {
        house = world.AddHouse();
        castle = world.AddCastle(house, scaleMedium);
        Castle& c = castles[castle];
        c.population = 30000;
        c.popularSupport = 120;
        c.gold = 50000;
        c.troops = 2000;
        c.provisions = c.horses = c.guns = 20000;
        c.cannons = 10;
        c.ricePrice = 60;
        c.horsePrice = 300;
        c.gunPrice = 600;
        c.cannonPrice = 900;
        c.riceStock = c.horseStock = c.gunStock = 50000;
        c.cannonStock = 50;
        lord = world.AddPerson(house, castle, statusDaimyo);
        aide = world.AddPerson(house, castle, statusRetainer, {.superior = lord, .valor = 80, .politics = 80});
        Person& a = persons[aide];
        a.gold = 20000;
        a.provisions = 5000;
        a.horses = a.guns = 500;
        a.grade = gradeCommander;
        persons[lord].gold = 20000;
        persons[lord].actionPoints = persons[aide].actionPoints = 300;
        itemDefs[kVase].price = 2000;
        castleShopItems[castle][0] = kVase;
        gameHeader.phase = phase;
        uiState.selectedCastle = castle;
        uiState.actingPerson = phase == phasePersonal ? aide : lord;
        uiState.currentOfficer = aide;
        KitSrand(3);
    }
    TestWorld world;
    int house = 0, castle = 0, lord = 0, aide = 0;
};

GoodsChange Change(int64_t gold, int64_t items = 0) {
    GoodsChange c;
    c.gold = gold;
    c.items = items;
    return c;
}

GoodsChange Recruit(const Mark& mark, int kind, void (*limit)(const Scene&), int64_t gold) {
    Scene s;
    if (limit != nullptr) limit(s);
    mark();
    RecruitSoldiers(s.aide, 1000, kind);
    return Change(gold);
}

// A goods trade in the scene's phase; the limit prepares the stores first.
GoodsChange Trade(const Mark& mark, int phase, int direction, GoodsTradeAmounts amounts,
                  void (*limit)(const Scene&)) {
    Scene s(phase);
    if (limit != nullptr) limit(s);
    TradeOrder order{0, direction};
    const int total = ComputeGoodsTradeTotal(amounts, order);
    mark();
    ApplyGoodsTrade(amounts, order);
    return Change(order.traded == 0 ? 0 : (direction == tradeBuy ? -total : total));
}

GoodsChange Treasure(const Mark& mark, int direction, void (*limit)(const Scene&)) {
    Scene s(phasePersonal);
    storehouse[kVase] = 1;
    if (limit != nullptr) limit(s);
    const int price = GetTreasurePrice(s.aide, kVase, direction);
    mark();
    if (direction == tradeBuy) {
        return BuyTreasure(s.aide, kVase) == 1 ? Change(-price) : Change(0);
    }
    return SellTreasure(s.aide, kVase) == 1 ? Change(price, -1) : Change(0);
}

const GoodsTradeAmounts kSomeGoods{3000, 200, 100, 3, 0};

const GoodsCase kRows[] = {
    {"RecruitingForTheGarrison",
     [](const Mark& m) { return Recruit(m, recruitCastle, nullptr, -1000 + 100); }},
    {"RecruitingForAGarrisonAtItsSoldierRoom",
     [](const Mark& m) {
         return Recruit(m, recruitCastle,
                        [](const Scene& s) { castles[s.castle].troops = kCastleTroopCaps[scaleMedium] - 7; },
                        -1000 + 100);
     }},
    {"RecruitingForAFullGarrison",
     [](const Mark& m) {
         return Recruit(m, recruitCastle,
                        [](const Scene& s) { castles[s.castle].troops = kCastleTroopCaps[scaleMedium]; },
                        -1000 + 100);
     }},
    {"RecruitingWithTheRecruitersPurseFull",
     [](const Mark& m) {
         // The wage finds no room in a purse of 50000.
         return Recruit(m, recruitCastle, [](const Scene& s) { persons[s.aide].gold = 50000; }, -1000);
     }},
    {"RecruitingOwnTroopsNearTheirCap",
     [](const Mark& m) {
         return Recruit(m, recruitOwnTroops, [](const Scene& s) { persons[s.aide].troops = 795; }, -1000);
     }},
    {"RecruitingForAPersonPaidByTheActingPerson",
     [](const Mark& m) { return Recruit(m, recruitPersonal, nullptr, -1000); }},
    {"CastleBuysGoods", [](const Mark& m) { return Trade(m, phaseStrategy, tradeBuy, kSomeGoods, nullptr); }},
    {"CastleSellsGoods", [](const Mark& m) { return Trade(m, phaseStrategy, tradeSell, kSomeGoods, nullptr); }},
    {"PersonBuysGoods", [](const Mark& m) { return Trade(m, phasePersonal, tradeBuy, kSomeGoods, nullptr); }},
    {"PersonSellsGoods", [](const Mark& m) { return Trade(m, phasePersonal, tradeSell, kSomeGoods, nullptr); }},
    {"CastleSellsIntoAnAlmostFullTreasury",
     [](const Mark& m) {
         return Trade(m, phaseStrategy, tradeSell, kSomeGoods,
                      [](const Scene& s) { castles[s.castle].gold = 99999999 - 500; });
     }},
    {"CastleBuysIntoAlmostFullStores",
     [](const Mark& m) {
         return Trade(m, phaseStrategy, tradeBuy, kSomeGoods, [](const Scene& s) {
             Castle& c = castles[s.castle];
             c.gold = 10000000;
             c.provisions = c.horses = c.guns = 99999999 - 9;
             c.cannons = 998;
         });
     }},
    {"CastleSellsIntoAFullMarket",
     [](const Mark& m) {
         return Trade(m, phaseStrategy, tradeSell, kSomeGoods, [](const Scene& s) {
             Castle& c = castles[s.castle];
             c.riceStock = 9999999 - 5;
             c.horseStock = c.gunStock = c.cannonStock = 99999 - 1;
         });
     }},
    {"PersonSellsIntoAFullPurse",
     [](const Mark& m) {
         return Trade(m, phasePersonal, tradeSell, kSomeGoods, [](const Scene& s) { persons[s.aide].gold = 50000; });
     }},
    {"PersonBuysIntoFullStores",
     [](const Mark& m) {
         return Trade(m, phasePersonal, tradeBuy, kSomeGoods, [](const Scene& s) {
             Person& a = persons[s.aide];
             a.provisions = 50000 - 3;
             a.horses = a.guns = 10000;
         });
     }},
    {"PersonBuysATreasure", [](const Mark& m) { return Treasure(m, tradeBuy, nullptr); }},
    {"PersonBuysATreasureTheStorehouseHolds99Of",
     [](const Mark& m) { return Treasure(m, tradeBuy, [](const Scene&) { storehouse[kVase] = 99; }); }},
    {"PersonSellsATreasure", [](const Mark& m) { return Treasure(m, tradeSell, nullptr); }},
    {"PersonSellsATreasureIntoAFullPurse",
     [](const Mark& m) { return Treasure(m, tradeSell, [](const Scene& s) { persons[s.aide].gold = 49999; }); }},
};

class GoodsInvariantTest : public ::testing::TestWithParam<GoodsCase> {
protected:
    void TearDown() override { itemDefs[kVase] = ItemDef{}; }
};

TEST_P(GoodsInvariantTest, NothingIsCreatedOrLostButPricesWagesAndSoldTreasures) {
    GoodsLedger before;
    const GoodsChange allowed = GetParam().run([&before] { before = CountGoods(); });
    const GoodsLedger after = CountGoods();
    EXPECT_EQ(after.gold - before.gold, allowed.gold);
    EXPECT_EQ(after.rice, before.rice);
    EXPECT_EQ(after.horses, before.horses);
    EXPECT_EQ(after.guns, before.guns);
    EXPECT_EQ(after.cannons, before.cannons);
    EXPECT_EQ(after.ships, before.ships);
    EXPECT_EQ(after.men, before.men);
    EXPECT_EQ(after.items - before.items, allowed.items);
}

INSTANTIATE_TEST_SUITE_P(CastleCommands, GoodsInvariantTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<GoodsCase>& info) { return info.param.name; });

}  // namespace
