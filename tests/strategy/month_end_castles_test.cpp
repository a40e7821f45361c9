#include <gtest/gtest.h>

#include <cstdint>

#include "kit/kit.h"
#include "strategy/month_end.h"
#include "strategy/month_end_castles.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

void RunMonth(int month, uint32_t seed = 7) {
    gameHeader.month = month;
    KitSrand(seed);
    ProcessCastlesMonthly();
}

TEST(ProcessCastlesMonthly, GarrisonEatsAFifthOfItsNumberOrDesertsByHalf) {
    struct Case {
        int32_t troops, provisions;
        int32_t troopsAfter, provisionsAfter;
    };
    const Case cases[] = {
        {1000, 150, 500, 0},
        {1000, 200, 1000, 0},
        {1000, 1000, 1000, 800},
        {4, 0, 4, 0},  // four men eat nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.troops << " troops, " << k.provisions << " rice");
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        castles[castle].troops = k.troops;
        castles[castle].provisions = k.provisions;
        RunMonth(3);
        EXPECT_EQ(castles[castle].troops, k.troopsAfter);
        EXPECT_EQ(castles[castle].provisions, k.provisionsAfter);
    }
    // No world check after this run: its houses hold castles or members without a head.
}

// The castle's rice use is what a month end takes from its store: the
// garrison's meal, and that of the daimyo's own soldiers standing there.
TEST(ProcessCastlesMonthly, TheRiceUseShownIsWhatTheMonthEndTakes) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    int head = world.AddPerson(house, castle, statusDaimyo);
    castles[castle].troops = 3005;
    castles[castle].provisions = 20000;
    persons[head].troops = 809;
    RunMonth(3);
    FeedPersonTroops(head);
    EXPECT_EQ(castleIncome[castle].provisionsConsumption, 20000 - castles[castle].provisions);
    EXPECT_EQ(castles[castle].provisions, 20000 - 601 - 161);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(ProcessCastlesMonthly, RiceOfTheHarvestComesInMonthNineOnly) {
    for (int month : {1, 7, 9, 11}) {
        SCOPED_TRACE(testing::Message() << "month " << month);
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        world.AddPerson(house, castle, statusDaimyo);
        castles[castle].agriculture = 5000;
        castles[castle].commerce = 3000;
        castles[castle].ranch = 2000;
        castles[castle].smithing = 2000;
        RunMonth(month);
        const CastleIncome& income = castleIncome[castle];
        ASSERT_GT(income.provisions, 0);
        ASSERT_GT(income.gold, 0);
        EXPECT_EQ(castles[castle].provisions, 10000 + (month == 9 ? income.provisions : 0));
        // Gold, horses and guns come every month.
        EXPECT_EQ(castles[castle].gold, 1000 + income.gold);
        EXPECT_EQ(castles[castle].horses, income.horses);
        EXPECT_EQ(castles[castle].guns, income.guns);
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// A house whose head holds castle 2 and whose castle 1, with a mine, is held
// by a castle lord; castle 3 stands empty in the house's hands.
struct MineWorld {
    TestWorld world;
    int house = world.AddHouse();
    int mine = world.AddCastle(house, scaleMedium, 0, 0);
    int home = world.AddCastle(house, scaleMedium, 500, 500);
    int spare = world.AddCastle(house, scaleMedium, 900, 900);
    int head = world.AddPerson(house, home, statusDaimyo);
    int lord = world.AddPerson(house, mine, statusCastleLord, {.superior = head});
};

// Gold a castle gained beyond its income in the month.
int32_t Yield(int castle, int32_t goldBefore) {
    return castles[castle].gold - goldBefore - castleIncome[castle].gold;
}

TEST(ProcessCastlesMonthly, MineYieldIsSharedWithTheCastleWhereTheHeadStands) {
    enum Where { headAtHome, headAtMine, headNowhere, headOffMap, headInEmptySlot, headIsLord };
    for (Where where : {headAtHome, headAtMine, headNowhere, headOffMap, headInEmptySlot, headIsLord}) {
        SCOPED_TRACE(testing::Message() << "case " << where);
        MineWorld w;
        castles[w.mine].hasMine = 1;
        Person& head = persons[w.head];
        if (where == headAtMine) head.location = w.mine;
        if (where == headNowhere) head.location = 0;
        if (where == headOffMap) head.location = 400;
        if (where == headInEmptySlot) {
            castles[w.spare].exists = 0;
            head.location = w.spare;
        }
        if (where == headIsLord) castles[w.mine].lord = w.head;
        int32_t before[4] = {0, castles[1].gold, castles[2].gold, castles[3].gold};
        RunMonth(3);
        int32_t atMine = Yield(w.mine, before[w.mine]);
        int32_t atHome = Yield(w.home, before[w.home]);
        switch (where) {
            case headAtHome:
                EXPECT_GE(atMine, 2500);
                EXPECT_LE(atMine, 3500);
                EXPECT_EQ(atHome, atMine);
                break;
            case headAtMine:
            case headIsLord:
                EXPECT_GE(atMine, 4999);
                EXPECT_LE(atMine, 7000);
                EXPECT_EQ(atHome, 0);
                break;
            default:
                // The head's half is lost: it reaches no castle.
                EXPECT_GE(atMine, 2500);
                EXPECT_LE(atMine, 3500);
                EXPECT_EQ(atHome, 0);
                break;
        }
        if (where == headInEmptySlot) {
            EXPECT_EQ(castles[w.spare].gold, before[w.spare]);
        } else {
            EXPECT_EQ(Yield(w.spare, before[w.spare]), 0);
        }
    }
    // No world check after this run: the test makes one person lord of two castles.
}

TEST(ProcessCastlesMonthly, TradePortYieldIsDrawnApartFromTheMine) {
    MineWorld w;
    castles[w.mine].lord = w.head;
    castles[w.mine].hasTradePort = 1;
    int32_t before = castles[w.mine].gold;
    RunMonth(3);
    int32_t port = Yield(w.mine, before);
    EXPECT_GE(port, 2500);
    EXPECT_LE(port, 3500);

    castles[w.mine].hasMine = 1;
    before = castles[w.mine].gold;
    RunMonth(5);
    int32_t both = Yield(w.mine, before);
    EXPECT_GE(both, 7500);
    EXPECT_LE(both, 10500);
    // No world check after this run: the test makes one person lord of two castles.
}

TEST(ProcessCastlesMonthly, AllowanceFollowsTheLordsRankAndOrderWinsSupport) {
    struct Case {
        int status;
        int32_t allowance;
    };
    for (Case k : {Case{statusCastleLord, 2000}, Case{statusCorpsCommander, 3500}, Case{statusDaimyo, 5000}}) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        world.AddPerson(house, castle, k.status);
        castles[castle].withdrawalAllowance = 777;
        RunMonth(3);
        EXPECT_EQ(castles[castle].withdrawalAllowance, k.allowance);
    }
    TestWorld world;
    int house = world.AddHouse();
    int orderly = world.AddCastle(house);
    int content = world.AddCastle(house);
    int unruly = world.AddCastle(house);
    castles[orderly].publicOrder = 150;
    castles[orderly].popularSupport = 140;
    castles[content].publicOrder = 200;
    castles[content].popularSupport = 150;
    castles[unruly].publicOrder = 149;
    castles[unruly].popularSupport = 140;
    castles[unruly].withdrawalAllowance = 777;
    RunMonth(3);
    EXPECT_EQ(castles[orderly].popularSupport, 150);
    EXPECT_EQ(castles[content].popularSupport, 150);
    EXPECT_EQ(castles[unruly].popularSupport, 140);
    EXPECT_EQ(castles[unruly].withdrawalAllowance, 0);  // no lord
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(ProcessCastlesMonthly, IdleDutiesAreHalvedAndWornDown) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    castles[castle].guard = 100;
    castles[castle].intelligence = 15;
    castles[castle].guardWorked = 1;
    castles[castle].intelligenceWorked = 1;
    RunMonth(3);
    EXPECT_EQ(castles[castle].guard, 40);
    EXPECT_EQ(castles[castle].intelligence, 0);
    EXPECT_EQ(castles[castle].guardWorked, 0);
    EXPECT_EQ(castles[castle].intelligenceWorked, 0);
    EXPECT_GE(castles[castle].publicOrder, 80);
    EXPECT_LE(castles[castle].publicOrder, 100);
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(ProcessCastlesMonthly, CastleWithoutOwnerIsLeftAsItIs) {
    TestWorld world;
    int castle = world.AddCastle(0);
    castles[castle].agriculture = 5000;
    castles[castle].troops = 1000;
    castles[castle].hasMine = 1;
    castles[castle].riceStock = 5000;
    castles[castle].ricePrice = 33;
    castles[castle].guard = 80;
    const Castle before = castles[castle];
    RunMonth(1);
    const Castle& after = castles[castle];
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_EQ(after.provisions, before.provisions);
    EXPECT_EQ(after.troops, before.troops);
    EXPECT_EQ(after.population, before.population);
    EXPECT_EQ(after.riceStock, before.riceStock);
    EXPECT_EQ(after.ricePrice, before.ricePrice);
    EXPECT_EQ(after.guard, before.guard);
    EXPECT_EQ(after.publicOrder, before.publicOrder);
    // No world check after this run: its castles are developed by hand past the room their clamp leaves.
}

TEST(ProcessCastlesMonthly, TownGrowsInTheFirstMonthOnly) {
    for (int month : {1, 3}) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        RunMonth(month);
        // Order 100 and no fields: 90..110 % of a twenty-fifth.
        if (month == 1) {
            EXPECT_GE(castles[castle].population, 10360);
            EXPECT_LE(castles[castle].population, 10440);
        } else {
            EXPECT_EQ(castles[castle].population, 10000);
        }
    }
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(ProcessCastlesMonthly, NoUprisingInTheFirstTurnsEvenInAnUnhappyTown) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    gameHeader.turnsElapsed = 2;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        castles[castle].popularSupport = 0;
        castles[castle].publicOrder = 0;
        RunMonth(3, seed);
        ASSERT_EQ(castles[castle].unrestPending, 0) << "seed " << seed;
    }
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(GrowCastleYearly, GrowsByATwentyFifthScaledByOrderAndFields) {
    struct Case {
        int32_t order, agriculture, population;
        int32_t b;  // before the random step
    };
    const Case cases[] = {
        {100, 0, 10000, 100},
        {0, 0, 10000, 30},             // held up to 30
        {200, 99999, 10000, 500},      // held down to 500
        {50, 2000, 1000, 150},
        {100, 0, 99999999, 100},       // the clamp holds the ceiling
    };
    for (const Case& k : cases) {
        TestWorld world;
        int castle = world.AddCastle(world.AddHouse());
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            castles[castle].publicOrder = k.order;
            castles[castle].agriculture = k.agriculture;
            castles[castle].population = k.population;
            KitSrand(seed);
            int32_t b = k.b + KitRand() % 21 - 10;
            KitSrand(seed);
            GrowCastleYearly(castle);
            int64_t expected = k.population + static_cast<int64_t>(k.population / 25) * b / 100;
            EXPECT_EQ(castles[castle].population, expected) << "order " << k.order << ", seed " << seed;
        }
    }
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(CheckPeasantUprising, StartsOnlyFromTheThirdTurnOrAtAdvancedDifficulty) {
    struct Case {
        int turns, difficulty;
        bool canRise;
    };
    const Case cases[] = {
        {0, difficultyBeginner, false},
        {2, difficultyIntermediate, false},
        {3, difficultyBeginner, true},
        {0, difficultyAdvanced, true},
    };
    for (const Case& k : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        castles[castle].popularSupport = 0;
        castles[castle].publicOrder = 0;
        gameHeader.turnsElapsed = k.turns;
        gameHeader.difficulty = k.difficulty;
        int risings = 0;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            castles[castle].unrestPending = 0;
            KitSrand(seed);
            CheckPeasantUprising(castle);
            risings += castles[castle].unrestPending;
        }
        EXPECT_EQ(risings > 0, k.canRise) << "turns " << k.turns << ", difficulty " << k.difficulty;
    }
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(CheckPeasantUprising, ChanceGrowsWithDiscontentAndTheLordsNotoriety) {
    struct Case {
        int32_t support, order, notoriety, fame;
        int32_t chance;  // out of 15000
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1500},
        {0, 49, 10000, 0, 2500},
        {0, 50, 10000, 0, 1250},       // order halves it
        {40, 0, 0, 10000, -100},       // a famous lord: never
        {69, 100, 3000, 1000, 332},
        {70, 0, 10000, 0, 0},          // content enough never to rise
    };
    for (const Case& k : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        int lord = world.AddPerson(house, castle, statusDaimyo);
        persons[lord].notoriety = k.notoriety;
        persons[lord].fame = k.fame;
        castles[castle].popularSupport = k.support;
        castles[castle].publicOrder = k.order;
        gameHeader.turnsElapsed = 10;
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            castles[castle].unrestPending = 0;
            KitSrand(seed);
            int32_t draw = KitRand() % 15000;
            KitSrand(seed);
            CheckPeasantUprising(castle);
            EXPECT_EQ(castles[castle].unrestPending, draw < k.chance ? 1 : 0)
                << "support " << k.support << ", seed " << seed;
        }
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(CheckPeasantUprising, PendingUprisingIsNotDrawnAgain) {
    TestWorld world;
    int castle = world.AddCastle(world.AddHouse());
    castles[castle].popularSupport = 0;
    castles[castle].unrestPending = 1;
    gameHeader.turnsElapsed = 10;
    KitSrand(3);
    CheckPeasantUprising(castle);
    int32_t next = KitRand();
    KitSrand(3);
    EXPECT_EQ(next, KitRand());  // no draw was spent
    EXPECT_EQ(castles[castle].unrestPending, 1);
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(UpdateCastleIntelligence, SharpSpiesRevealTheNeighbourhood) {
    TestWorld world;
    int house = world.AddHouse();
    int spy = world.AddCastle(house, scaleMedium, 0, 0);
    int near = world.AddCastle(0, scaleMedium, 100, 80);       // 180 away
    int far = world.AddCastle(0, scaleMedium, 100, 81);        // 181 away
    int byRoad = world.AddCastle(0, scaleMedium, 600, 600);
    int wary = world.AddCastle(0, scaleMedium, 10, 10);
    int known = world.AddCastle(0, scaleMedium, 20, 20);
    world.Link(spy, byRoad);
    castles[spy].intelligence = 80;
    castles[spy].intelligenceWorked = 1;
    castles[spy].guard = 50;
    castles[wary].intelligence = 81;
    castles[byRoad].intelligence = 80;
    castleKnowledge[house][known] = 5;
    KitSrand(1);
    UpdateCastleIntelligence(spy);
    EXPECT_EQ(castleKnowledge[house][near], 1);
    EXPECT_EQ(castleKnowledge[house][far], 0);
    EXPECT_EQ(castleKnowledge[house][byRoad], 1);
    EXPECT_EQ(castleKnowledge[house][wary], 0);
    EXPECT_EQ(castleKnowledge[house][known], 5);
    EXPECT_EQ(castles[spy].intelligence, 80);  // the duty worked
    EXPECT_EQ(castles[spy].guard, 40);

    // Below 70 nothing is learned.
    castleKnowledge[house][near] = 0;
    castles[spy].intelligence = 69;
    UpdateCastleIntelligence(spy);
    EXPECT_EQ(castleKnowledge[house][near], 0);
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(UpdateCastleMarket, StocksWearDownAndTheHarvestRefillsTheRice) {
    struct Case {
        int month, harvest, specialty, merchantScale;  // merchantScale 0: no merchant town
        int32_t riceLow, riceHigh;
    };
    const Case cases[] = {
        // 10000 worn to 80..120 %, then 95 %.
        {3, harvestNone, specialtyNone, 0, 7600, 11400},
        {10, harvestNone, specialtyNone, 0, 8000, 12000},
        // Fields 1000: base 50000 at 52..87 % without merchants.
        {9, harvestNone, specialtyNone, 0, 26000, 43500},
        {9, harvestNone, specialtyNone, 4, 47500, 72500},
        {9, harvestPoor, specialtyNone, 4, 23750, 36250},
        {9, harvestRich, specialtyPasture, 0, 80000 * 72 / 100, 80000 * 107 / 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "month " << k.month << ", harvest " << k.harvest);
        TestWorld world;
        int castle = world.AddCastle(world.AddHouse());
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            Castle& c = castles[castle];
            c.agriculture = 1000;
            c.harvest = k.harvest;
            c.specialty = k.specialty;
            c.riceStock = 10000;
            if (k.merchantScale > 0) {
                localPowers[7].kind = powerMerchants;
                localPowers[7].location = castle;
                localPowers[7].scale = k.merchantScale;
            }
            gameHeader.month = k.month;
            KitSrand(seed);
            UpdateCastleMarket(castle);
            EXPECT_GE(c.riceStock, k.riceLow);
            EXPECT_LE(c.riceStock, k.riceHigh);
            EXPECT_GT(c.ricePrice, 0);
        }
    }
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(UpdateCastleMarket, NewYearBringsHorsesAndArms) {
    struct Case {
        int specialty;
        int32_t horseLow, horseHigh, gunLow, gunHigh, cannonLow, cannonHigh;
    };
    // Ranch 1000 and smithing 4000: bases 4000 horses, 8500 guns, 2 cannon.
    const Case cases[] = {
        {specialtyNone, 3000, 5000, 6375, 10625, 1, 2},
        {specialtyPasture, 3600, 5600, 6375, 10625, 1, 2},
        {specialtySmithing, 3000, 5000, 7650, 11900, 1, 2},
    };
    for (const Case& k : cases) {
        TestWorld world;
        int castle = world.AddCastle(world.AddHouse());
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            Castle& c = castles[castle];
            c.ranch = 1000;
            c.smithing = 4000;
            c.specialty = k.specialty;
            c.horseStock = 99999;
            gameHeader.month = 1;
            KitSrand(seed);
            UpdateCastleMarket(castle);
            SCOPED_TRACE(testing::Message() << "specialty " << k.specialty << ", seed " << seed);
            EXPECT_GE(c.horseStock, k.horseLow);
            EXPECT_LE(c.horseStock, k.horseHigh);
            EXPECT_GE(c.gunStock, k.gunLow);
            EXPECT_LE(c.gunStock, k.gunHigh);
            EXPECT_GE(c.cannonStock, k.cannonLow);
            EXPECT_LE(c.cannonStock, k.cannonHigh);
        }
    }
    // No world check after this run: its houses hold castles or members without a head.
}

}  // namespace
