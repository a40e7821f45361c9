/*
 * Checks the castle economy against hand-worked figures: the income factor, each castle's yields,
 * fief expenses and rice consumption, the fifth a castle passes to its superior's home castle, the
 * rice projected for harvest, the market's stocks and the castle shop. Tests build a small world
 * with TestWorld in the global castles, houses and persons tables, set the fields under test, then
 * call ComputeAllCastleIncomes or a single function and read castleIncome rows or castle fields.
 * Random draws come from KitSrand seeds or a KitScriptRand script, so the same seed must give the
 * same result. The CastleShop fixture saves the global item catalogue, blanks it and puts it back
 * after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/kit.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::PersonTraits;
using testing_support::TestWorld;

// A castle that yields only its base: no development, an empty town, a house
// without fame or rank, content people (factor 100).
int AddBareCastle(TestWorld& world, int house, int mapX = 0) {
    // Population, troops and fame at 0 with support 50 give factor 100, the first row of the
    // factor table, so such a castle yields 1000 gold and 5000 rice, the base figures the tests
    // below build on.
    int id = world.AddCastle(house, scaleMedium, mapX, 0);
    castles[id].population = 0;
    castles[id].popularSupport = 50;
    castles[id].troops = 0;
    // House 0 means no owner, and houses[0] is left as it is.
    if (house > 0) houses[house].fame = 0;
    return id;
}

// ---------------------------------------------------------------------------
// Income
// ---------------------------------------------------------------------------

struct FactorCase {
    int population;
    int fame;
    int courtRank;
    int support;
    // The income percent expected; 100 with nothing else and support 50.
    int factor;
};

TEST(ComputeIncomeFactor, GrowsWithTownHouseAndSupportWithinItsBounds) {
    // Support adds (support - 50) / 4 with truncation toward zero: 200 gives 150 / 4 = 37, factor
    // 137. In the fifth row the town, fame and rank add 10, 10 and 2. The result stays between 30
    // and 300: support -10000 gives 30, and a huge population gives 300 even at support 0.
    const FactorCase cases[] = {
        {0, 0, 0, 50, 100},
        {0, 0, 0, 0, 88},     // (0 - 50) / 4 truncates to -12
        {0, 0, 0, 200, 137},
        {0, 0, 0, 53, 100},   // 3 / 4 is nothing
        {50000, 4000, 8, 50, 100 + 10 + 10 + 2},
        {99999999, 0, 0, 50, 300},   // the first bound, 1000, then the last, 300
        {99999999, 0, 0, 0, 300},
        {0, 0, 0, -10000, 30},
    };
    for (const FactorCase& c : cases) {
        EXPECT_EQ(ComputeIncomeFactor(c.population, c.fame, c.courtRank, c.support), c.factor)
            << "population " << c.population << ", fame " << c.fame << ", rank " << c.courtRank
            << ", support " << c.support;
    }
}

TEST(ComputeCastleIncome, PopularSupportScalesEveryYield) {
    struct Case {
        int support;
        int32_t gold;
        int32_t rice;
    };
    // Commerce 1000 and agriculture 1000: 2400 gold and 15000 rice at factor 100.
    const Case cases[] = {
        {50, 2400, 15000},
        {0, 2400 * 88 / 100, 1000 * 10 * 88 / 100 + 5000},
        {200, 2400 * 137 / 100, 1000 * 10 * 137 / 100 + 5000},
    };
    // Gold is scaled as a whole, 2400 * 88 / 100 = 2112 at support 0, but of the rice only the
    // 10000 from agriculture is scaled and the base 5000 is added after: 8800 + 5000 = 13800.
    for (const Case& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = AddBareCastle(world, house);
        world.AddPerson(house, castle, statusDaimyo);
        castles[castle].commerce = 1000;
        castles[castle].agriculture = 1000;
        castles[castle].popularSupport = c.support;
        ComputeAllCastleIncomes();
        EXPECT_EQ(castleIncome[castle].gold, c.gold) << "support " << c.support;
        EXPECT_EQ(castleIncome[castle].provisions, c.rice) << "support " << c.support;
    }
}

TEST(ComputeCastleIncome, DevelopmentsAndSpecialtiesGiveTheirYields) {
    struct Case {
        int specialty;
        int32_t gold;
        int32_t rice;
        int32_t horses;
        int32_t guns;
    };
    // Smithing 3000 and ranch 1500 at factor 100: gold (1000 + 3150) + 100 + 30,
    // horses 100, guns 200; agriculture 2000: rice 25000.
    const Case cases[] = {
        {specialtyNone, 4280, 25000, 100, 200},
        {specialtyAgriculture, 4280 * 130 / 100, 25000, 100, 200},
        {specialtyCommerce, 4280, 25000 * 130 / 100, 100, 200},
        {specialtyDefence, 4280, 25000, 100, 200},
        {specialtySmithing, 4280, 25000, 100, (200 + 400) * 125 / 100},
        {specialtyPasture, 4280, 25000, (100 + 400) * 125 / 100, 200},
    };
    // By the figures, specialtyAgriculture raises gold by 30 percent, specialtyCommerce raises
    // rice by 30 percent, specialtyDefence changes no yield, and smithing or pasture adds 400 guns
    // or horses before a 25 percent rise: (200 + 400) * 125 / 100 = 750 guns.
    for (const Case& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = AddBareCastle(world, house);
        world.AddPerson(house, castle, statusDaimyo);
        castles[castle].smithing = 3000;
        castles[castle].ranch = 1500;
        castles[castle].agriculture = 2000;
        castles[castle].specialty = c.specialty;
        ComputeAllCastleIncomes();
        const CastleIncome& row = castleIncome[castle];
        EXPECT_EQ(row.gold, c.gold) << "specialty " << c.specialty;
        EXPECT_EQ(row.provisions, c.rice) << "specialty " << c.specialty;
        EXPECT_EQ(row.horses, c.horses) << "specialty " << c.specialty;
        EXPECT_EQ(row.guns, c.guns) << "specialty " << c.specialty;
    }
}

TEST(ComputeCastleIncome, RestoresTheFullIncomeRate) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = AddBareCastle(world, house);
    world.AddPerson(house, castle, statusDaimyo);
    // An income rate of 40 is set back to 100 by the computation, and gold is the full 1000.
    castles[castle].incomeRate = 40;
    ComputeAllCastleIncomes();
    EXPECT_EQ(castles[castle].incomeRate, 100);
    EXPECT_EQ(castleIncome[castle].gold, 1000);
}

TEST(ComputeCastleIncome, APlainCastleLordPassesAFifthToHisCorpsCommandersHomeCastle) {
    TestWorld world;
    int house = world.AddHouse();
    int seat = AddBareCastle(world, house, 0);
    int front = AddBareCastle(world, house, 100);
    int outpost = AddBareCastle(world, house, 200);
    world.AddPerson(house, seat, statusDaimyo);
    int commander = world.AddPerson(house, front, statusCorpsCommander);
    // The outpost's lord is a castle lord under the commander, and both the front and the outpost
    // are assigned to the commander's corps.
    world.AddPerson(house, outpost, statusCastleLord, {.superior = commander});
    world.AssignCorps(front, commander);
    world.AssignCorps(outpost, commander);

    // The outpost keeps 80 percent, 800 gold and 4000 rice, and its fifth, 200 and 1000, lands on
    // the commander's castle on top of that castle's own whole yield; the daimyo's seat gets
    // nothing from it.
    ComputeAllCastleIncomes();
    EXPECT_EQ(castleIncome[outpost].gold, 800);
    EXPECT_EQ(castleIncome[outpost].provisions, 4000);
    // The commander's castle keeps its own whole and gains the outpost's share.
    EXPECT_EQ(castleIncome[front].gold, 1000 + 200);
    EXPECT_EQ(castleIncome[front].provisions, 5000 + 1000);
    EXPECT_EQ(castleIncome[seat].gold, 1000);
    EXPECT_EQ(castleIncome[seat].provisions, 5000);
}

TEST(ComputeCastleIncome, ACastleWithoutLordUnderDirectRuleServesTheHeadsHomeCastle) {
    TestWorld world;
    int house = world.AddHouse();
    int seat = AddBareCastle(world, house, 0);
    int village = AddBareCastle(world, house, 100);
    world.AddPerson(house, seat, statusDaimyo);
    castles[village].ranch = 1500;   // 100 horses at factor 100
    castles[village].smithing = 1500;

    // The village has no lord, so its fifth goes to the daimyo's home castle: of 3180 gold it
    // keeps 3180 * 80 / 100 = 2544 and the seat gains 636; 100 horses and 100 guns split 80 and
    // 20.
    ComputeAllCastleIncomes();
    const CastleIncome& kept = castleIncome[village];
    const CastleIncome& up = castleIncome[seat];
    // Gold 1000 + 2100 + 50 + 30 = 3180.
    EXPECT_EQ(kept.gold, 3180 * 80 / 100);
    EXPECT_EQ(kept.horses, 80);
    EXPECT_EQ(kept.guns, 80);
    EXPECT_EQ(up.gold, 1000 + 3180 * 20 / 100);
    EXPECT_EQ(up.horses, 20);
    EXPECT_EQ(up.guns, 20);
}

TEST(ComputeCastleIncome, CorpsCommandersAndDaimyoKeepTheirWholeIncome) {
    for (int status : {statusCorpsCommander, statusDaimyo}) {
        TestWorld world;
        int house = world.AddHouse();
        int seat = AddBareCastle(world, house, 0);
        int other = AddBareCastle(world, house, 100);
        if (status == statusCorpsCommander) {
            world.AddPerson(house, seat, statusDaimyo);
            int commander = world.AddPerson(house, other, statusCorpsCommander);
            world.AssignCorps(other, commander);
        } else {
            world.AddPerson(house, other, statusDaimyo);
            castles[seat].house = 0;  // it would pass its share to the daimyo's castle
        }
        // Neither a corps commander's castle nor the daimyo's passes a share on: each keeps 1000
        // gold and 5000 rice.
        ComputeAllCastleIncomes();
        EXPECT_EQ(castleIncome[other].gold, 1000) << "status " << status;
        EXPECT_EQ(castleIncome[other].provisions, 5000) << "status " << status;
    }
}

TEST(ComputeCastleIncome, AShareWithNoCastleToGoToIsDroppedNotWrittenToRowZero) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = AddBareCastle(world, house);
    int head = world.AddPerson(house, castle, statusDaimyo);
    // No lord and no home castle for the head leave the fifth without a destination: the castle
    // keeps 800 and the other 200 goes nowhere.
    castles[castle].lord = 0;
    persons[head].homeCastle = 0;  // the head is on the road with no castle of residence

    ComputeAllCastleIncomes();
    EXPECT_EQ(castleIncome[castle].gold, 800);
    EXPECT_EQ(castleIncome[castle].provisions, 4000);
    // Row 0 must stay at zero rather than collect the lost share.
    EXPECT_EQ(castleIncome[0].gold, 0);
    EXPECT_EQ(castleIncome[0].provisions, 0);
}

TEST(ComputeCastleIncome, AHomeCastleOffTheMapTakesNoShare) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = AddBareCastle(world, house);
    int ruin = AddBareCastle(world, house, 100);
    int head = world.AddPerson(house, castle, statusDaimyo);
    castles[castle].lord = 0;
    // A ruin with exists 0 is not a destination, so even as the head's home castle it takes
    // nothing.
    castles[ruin].exists = 0;
    persons[head].homeCastle = ruin;

    ComputeAllCastleIncomes();
    EXPECT_EQ(castleIncome[castle].gold, 800);
    EXPECT_EQ(castleIncome[ruin].gold, 0);
}

TEST(ComputeAllCastleIncomes, ACastleWithoutOwnerEarnsNothingAndPassesNothingOn) {
    TestWorld world;
    int house = world.AddHouse();
    int seat = AddBareCastle(world, house);
    world.AddPerson(house, seat, statusDaimyo);
    int free = AddBareCastle(world, 0, 100);
    castles[free].commerce = 5000;
    castleIncome[free].gold = 777;  // left over from an earlier month

    // Its row is cleared even of the 777 gold left in it, commerce 5000 earns nothing, and the
    // seat gets no share from it: still 1000.
    ComputeAllCastleIncomes();
    EXPECT_EQ(castleIncome[free].gold, 0);
    EXPECT_EQ(castleIncome[free].provisions, 0);
    EXPECT_EQ(castleIncome[free].provisionsConsumption, 0);
    EXPECT_EQ(castleIncome[seat].gold, 1000);
}

TEST(ComputeAllCastleIncomes, RowsAreRebuiltNotAddedUp) {
    TestWorld world;
    int house = world.AddHouse();
    int seat = AddBareCastle(world, house);
    world.AddPerson(house, seat, statusDaimyo);
    int village = AddBareCastle(world, house, 100);
    // Run twice, the seat still holds 1000 + 200 and the village 800: each run rewrites the rows
    // rather than adding to them.
    ComputeAllCastleIncomes();
    ComputeAllCastleIncomes();
    EXPECT_EQ(castleIncome[seat].gold, 1200);
    EXPECT_EQ(castleIncome[village].gold, 800);
}

TEST(ComputeCastleIncome, TheGarrisonAndTheLordsSoldiersEat) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = AddBareCastle(world, house);
    int head = world.AddPerson(house, castle, statusDaimyo);
    castles[castle].troops = 3005;
    persons[head].troops = 809;
    // Consumption is a fifth of each, truncated: 3005 / 5 = 601 and 809 / 5 = 161.
    ComputeAllCastleIncomes();
    // A fifth of each, as a month end feeds them.
    EXPECT_EQ(castleIncome[castle].provisionsConsumption, 601 + 161);
}

TEST(ComputeCastleIncome, FiefsOwedFollowTheLordsStatus) {
    TestWorld world;
    int house = world.AddHouse();
    int seat = AddBareCastle(world, house, 0);
    int front = AddBareCastle(world, house, 100);
    int outpost = AddBareCastle(world, house, 200);
    int head = world.AddPerson(house, seat, statusDaimyo);
    int commander = world.AddPerson(house, front, statusCorpsCommander, {.superior = head});
    int lord = world.AddPerson(house, outpost, statusCastleLord, {.superior = head});
    int retainer = world.AddPerson(house, seat, statusRetainer, {.superior = head});
    persons[commander].fief = 3000;
    persons[lord].fief = 1000;
    persons[retainer].fief = 200;

    // By the figures, the seat is charged the castle lord's 1000 and the retainer's 200 but not
    // the corps commander's 3000; the commander's castle is charged 3000; the outpost under the
    // castle lord is charged nothing.
    ComputeAllCastleIncomes();
    // The daimyo owes the fiefs of those below corps commander.
    EXPECT_EQ(castleIncome[seat].provisionsExpense, 1200);
    EXPECT_EQ(castleIncome[front].provisionsExpense, 3000);
    EXPECT_EQ(castleIncome[outpost].provisionsExpense, 0);
}

TEST(ComputeCastleIncome, ABeginnersHomeCastleEarnsAWholeBonus) {
    struct Case {
        int difficulty;
        bool inHouse;
        int32_t gold;
    };
    const Case cases[] = {
        {difficultyBeginner, true, 800 + 5000},
        {difficultyIntermediate, true, 800},
        {difficultyBeginner, false, 800},
    };
    // A beginner's player serving in the house adds 5000 gold to the castle he lives in after the
    // fifth is taken: the village has 800 + 5000 while the seat still gets only 200 from it.
    // Intermediate difficulty or a masterless player adds nothing.
    for (const Case& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int seat = AddBareCastle(world, house, 0);
        int village = AddBareCastle(world, house, 100);
        world.AddPerson(house, seat, statusDaimyo);
        // A masterless player belongs to house 0.
        int player = world.AddPerson(c.inHouse ? house : 0, village, c.inHouse ? statusRetainer : statusMasterless);
        world.SetPlayer(player);
        gameHeader.difficulty = c.difficulty;
        ComputeAllCastleIncomes();
        EXPECT_EQ(castleIncome[village].gold, c.gold) << "difficulty " << c.difficulty;
        EXPECT_EQ(castleIncome[seat].gold, 1200) << "the bonus is not shared";
    }
}

// ---------------------------------------------------------------------------
// Fiefs and projections
// ---------------------------------------------------------------------------

TEST(SumSubordinateFiefs, CountsThoseServingTheLordDirectlyOrByHisDispatch) {
    TestWorld world;
    int house = world.AddHouse();
    int seat = world.AddCastle(house);
    int outpost = world.AddCastle(house);
    int head = world.AddPerson(house, seat, statusDaimyo);
    int commander = world.AddPerson(house, outpost, statusCorpsCommander, {.superior = head});
    int retainer = world.AddPerson(house, seat, statusRetainer, {.superior = head});
    int attached = world.AddPerson(house, seat, statusRetainer, {.superior = commander});
    int borrowed = world.AddPerson(house, seat, statusRetainer, {.superior = head});
    persons[commander].fief = 3000;
    persons[retainer].fief = 200;
    persons[attached].fief = 50;      // lent by the daimyo to the commander
    // attached serves the commander but was dispatched by the head, so his fief counts toward the
    // head.
    persons[attached].dispatchingMaster = head;
    persons[borrowed].fief = 7;       // lent to the daimyo by the commander
    // borrowed serves the head but was dispatched by the commander, so his fief counts toward the
    // commander instead.
    persons[borrowed].dispatchingMaster = commander;

    // Head: commander 3000 + retainer 200 + attached 50 = 3250; the lower-rank sum leaves out the
    // corps commander, giving 250. Ids 0, -3 and kPersonSlots all give 0.
    EXPECT_EQ(SumSubordinateFiefs(head), 3000 + 200 + 50);
    EXPECT_EQ(SumLowerRankFiefs(head), 200 + 50);
    EXPECT_EQ(SumSubordinateFiefs(commander), 7);
    EXPECT_EQ(SumSubordinateFiefs(0), 0);
    EXPECT_EQ(SumLowerRankFiefs(0), 0);
    EXPECT_EQ(SumSubordinateFiefs(-3), 0);
    EXPECT_EQ(SumSubordinateFiefs(kPersonSlots), 0);

    // Every castle at once, the fiefs summed in one reading of the persons:
    // the daimyo's seat owes what the castle alone would.
    ComputeAllCastleIncomes();
    ASSERT_EQ(castles[seat].lord, head);
    // The seat's expense is the lower-rank sum, 250; computing the seat alone after clearing its
    // row must give the same figure as the pass over every castle.
    EXPECT_EQ(castleIncome[seat].provisionsExpense, 200 + 50);
    const CastleIncome all = castleIncome[seat];
    castleIncome[seat] = CastleIncome{};
    ComputeCastleIncome(seat);
    EXPECT_EQ(castleIncome[seat].provisionsExpense, all.provisionsExpense);
}

TEST(ProjectCastleRiceAtHarvest, CountsTheTurnsLeftToMonthNine) {
    struct Case {
        int month;
        int32_t rice;
    };
    // 200 eaten a turn from 10000, as the month end feeds 1000 men.
    const Case cases[] = {{9, 10000 - 1000}, {7, 10000 - 200}, {1, 10000 - 800}, {11, 10000 - 800}};
    // Incomes are computed before each projection; consumption is 1000 / 5 = 200 a turn. By the
    // table, month 9 leaves 5 turns, month 7 one, months 1 and 11 four each; castles 0 and
    // kCastleSlots give 0.
    for (const Case& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = AddBareCastle(world, house);
        world.AddPerson(house, castle, statusDaimyo);
        castles[castle].troops = 1000;
        ComputeAllCastleIncomes();
        gameHeader.month = c.month;
        EXPECT_EQ(ProjectCastleRiceAtHarvest(castle), c.rice) << "month " << c.month;
    }
    EXPECT_EQ(ProjectCastleRiceAtHarvest(0), 0);
    EXPECT_EQ(ProjectCastleRiceAtHarvest(kCastleSlots), 0);
}

TEST(ProjectPersonRiceAtHarvest, CountsTheMonthsLeftToMonthNine) {
    struct Case {
        int month;
        int32_t rice;
    };
    // A commander feeds 800 / 10 and pays fiefs of 100: 180 a month.
    const Case cases[] = {{9, 5000 - 180 * 11}, {7, 5000 - 180 * 2}, {1, 5000 - 180 * 8}};
    // At 180 a month, month 9 leaves 11 months of eating, month 7 two and month 1 eight.
    for (const Case& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        int head = world.AddPerson(house, castle, statusDaimyo);
        int person = world.AddPerson(house, castle, statusRetainer, {.superior = head, .grade = gradeCommander});
        // aide serves the person directly, so his fief of 100 is paid from the person's rice.
        int aide = world.AddPerson(house, castle, statusRetainer, {.superior = person});
        persons[person].provisions = 5000;
        persons[aide].fief = 100;
        gameHeader.month = c.month;
        EXPECT_EQ(ProjectPersonRiceAtHarvest(person), c.rice) << "month " << c.month;
    }
}

// ---------------------------------------------------------------------------
// Market and shop
// ---------------------------------------------------------------------------

TEST(InitCastleMarket, StocksFollowTheSpecialtyWithinTheirSpread) {
    struct Case {
        int specialty;
        int smithing;
        int32_t riceLow, riceHigh;
        int32_t horseLow, horseHigh;
        int32_t gunLow, gunHigh;
        int32_t cannonHigh;
    };
    // Ranch 2000 throughout; every stock ends at 70..130 % of its base.
    const Case cases[] = {
        {specialtyNone, 0, 35000, 65000, 2100, 3900, 210, 390, 0},
        {specialtyAgriculture, 0, 70000, 130000, 2100, 3900, 210, 390, 0},
        {specialtyCommerce, 1000, 52500, 97500, 2800, 5200, 1260, 2340, 0},
        {specialtySmithing, 6000, 35000, 65000, 2100, 3900, 5110, 9490, 2},
        {specialtyPasture, 0, 35000, 65000, 3150, 5850, 210, 390, 0},
    };
    // Each bound pair is 0.7 and 1.3 times a base, rice 50000 giving 35000 to 65000; agriculture
    // doubles the rice base, commerce and pasture raise rice or horses by half, and only the
    // smithing case may have cannons, 2 at most. 100 seeds are tried per case.
    for (const Case& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        castles[castle].specialty = c.specialty;
        castles[castle].ranch = 2000;
        castles[castle].smithing = c.smithing;
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            KitSrand(seed);
            InitCastleMarket(castle);
            const Castle& m = castles[castle];
            EXPECT_GE(m.riceStock, c.riceLow);
            EXPECT_LE(m.riceStock, c.riceHigh);
            EXPECT_GE(m.horseStock, c.horseLow);
            EXPECT_LE(m.horseStock, c.horseHigh);
            EXPECT_GE(m.gunStock, c.gunLow);
            EXPECT_LE(m.gunStock, c.gunHigh);
            EXPECT_GE(m.cannonStock, 0);
            EXPECT_LE(m.cannonStock, c.cannonHigh);
            EXPECT_GT(m.ricePrice, 0) << "the prices are set too";
            EXPECT_GT(m.cannonPrice, 0);
        }
    }
}

// The market's stocks and prices are all it writes: the preparation clamps
// the castle once its shop and requests are made.
TEST(InitCastleMarket, OnlyTheMarketIsWritten) {
    TestWorld world;
    int castle = world.AddCastle(world.AddHouse());
    Castle& k = castles[castle];
    // These fields are set to values the market does not derive and must come back unchanged, gold
    // 123456789 and guard 140 included.
    k.troops = 0;
    k.training = 90;
    k.gold = 123456789;
    k.guard = 140;
    k.developmentRoom = 77;
    KitSrand(3);
    InitCastleMarket(castle);
    EXPECT_GT(k.riceStock, 0);
    EXPECT_EQ(k.training, 90);
    EXPECT_EQ(k.gold, 123456789);
    EXPECT_EQ(k.guard, 140);
    EXPECT_EQ(k.developmentRoom, 77);
}

TEST(InitCastleMarket, TheSameSeedOpensTheSameMarket) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    castles[castle].specialty = specialtySmithing;
    castles[castle].smithing = 8000;
    // Reseeding with 42 must make InitCastleMarket draw the same numbers, so stocks and prices
    // match.
    KitSrand(42);
    InitCastleMarket(castle);
    const Castle first = castles[castle];
    KitSrand(42);
    InitCastleMarket(castle);
    EXPECT_EQ(castles[castle].riceStock, first.riceStock);
    EXPECT_EQ(castles[castle].gunStock, first.gunStock);
    EXPECT_EQ(castles[castle].cannonStock, first.cannonStock);
    EXPECT_EQ(castles[castle].gunPrice, first.gunPrice);
}

// The shop tests own the item catalogue for their run and give it back.
class CastleShop : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole item catalogue is saved and blanked, so only what a test puts in exists, and
        // TearDown copies the saved entries back.
        for (int i = 0; i < kItemSlots; ++i) saved_[i] = itemDefs[i];
        for (int i = 0; i < kItemSlots; ++i) itemDefs[i] = ItemDef{};
    }
    void TearDown() override {
        for (int i = 0; i < kItemSlots; ++i) itemDefs[i] = saved_[i];
    }
    // Items 1 to 198 of grades 1 to 10 in turn; every 11th is not a real
    // item, every 13th never sold, every 17th a single piece.
    static void FillCatalogue() {
        // Grade runs 1 to 10 by (i - 1) % 10 + 1, item 23 being grade 3; multiples of 11 get grade
        // 0, of 13 the unsold flag, of 17 the unique flag, and item i costs 100 * i.
        for (int i = 1; i <= 198; ++i) {
            ItemDef& d = itemDefs[i];
            d.kind = itemWeapon;
            d.grade = i % 11 == 0 ? 0 : (i - 1) % 10 + 1;
            d.unsold = i % 13 == 0 ? 1 : 0;
            d.unique = i % 17 == 0 ? 1 : 0;
            d.price = 100 * i;
        }
    }
    // The rule every stocked item must pass: a grade from 1 to the shop level, not unsold and not
    // unique.
    static bool IsSellable(int item, int level) {
        const ItemDef& d = itemDefs[item];
        return d.grade > 0 && d.grade <= level && d.unsold == 0 && d.unique == 0;
    }

private:
    ItemDef saved_[kItemSlots];
};

TEST_F(CastleShop, LevelGrowsWithCommerceTownSpecialtyAndPort) {
    struct Case {
        int commerce;
        int townScale;  // 0 no merchant town
        int specialty;
        int port;
        int level;
    };
    // By the table, commerce 0 gives level 2, 3000 gives 5, a commerce specialty with a port 4, a
    // merchant town of scale 1 at least 5, and the level tops out at 10 even at commerce 99999.
    const Case cases[] = {
        {0, 0, specialtyNone, 0, 2},
        {3000, 0, specialtyNone, 0, 5},
        {0, 0, specialtyCommerce, 1, 4},
        {0, 1, specialtyNone, 0, 5},     // a merchant town makes it 5 at least
        {4000, 6, specialtyNone, 0, 8},
        {9000, 10, specialtyCommerce, 1, 10},
        {99999, 0, specialtyNone, 0, 10},
    };
    for (const Case& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        castles[castle].commerce = c.commerce;
        castles[castle].specialty = c.specialty;
        castles[castle].hasTradePort = c.port;
        if (c.townScale > 0) {
            // A powerMerchants entry located at the castle is its merchant town; its scale is the
            // town size in the table.
            localPowers[3].kind = powerMerchants;
            localPowers[3].location = castle;
            localPowers[3].scale = c.townScale;
        }
        EXPECT_EQ(ComputeShopLevel(castle), c.level) << "commerce " << c.commerce << ", town " << c.townScale;
    }
}

TEST_F(CastleShop, FindMerchantTownTakesTheFirstMerchantsAtTheCastle) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    localPowers[2].kind = powerPirates;
    localPowers[2].location = castle;
    localPowers[5].kind = powerMerchants;
    localPowers[5].location = castle + 1;
    localPowers[7].kind = powerMerchants;
    localPowers[7].location = castle;
    localPowers[9].kind = powerMerchants;
    localPowers[9].location = castle;
    // Entry 2 is pirates and entry 5 sits at another castle, so the first merchants at the castle
    // is entry 7, not 9; a castle with none gives 0.
    EXPECT_EQ(FindMerchantTown(castle), 7);
    EXPECT_EQ(FindMerchantTown(castle + 2), 0);
}

TEST_F(CastleShop, AModestTownOffersOnlyCheapGoodsThatAreForSale) {
    TestWorld world;
    FillCatalogue();
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    castles[castle].commerce = 1000;  // level 3: one middle good at most, no high ones
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        // Leftover items 150 are placed in words 3 and 11 before each run; word 11 must end empty,
        // so the stocking clears the row.
        castleShopItems[castle][3] = 150;
        castleShopItems[castle][11] = 150;
        KitSrand(seed);
        StockCastleShop(castle);
        const int32_t* shelf = castleShopItems[castle];
        int count = 0;
        int middle = 0;
        for (int slot = 0; slot < kShopItemSlots; ++slot) {
            if (shelf[slot] == 0) continue;
            // Stocked items fill places from 0 without gaps, so each slot index equals the count
            // of items before it.
            EXPECT_EQ(slot, count) << "items fill the places in order";
            ++count;
            ASSERT_TRUE(IsSellable(shelf[slot], 3)) << "item " << shelf[slot];
            if (itemDefs[shelf[slot]].grade >= 3) ++middle;
        }
        EXPECT_LE(count, 6);
        EXPECT_LE(middle, 1);
        EXPECT_EQ(shelf[10], 0);
        EXPECT_EQ(shelf[11], 0);
    }
}

TEST_F(CastleShop, AGreatPortWithAMerchantTownOffersUpToNineWithinItsQuotas) {
    TestWorld world;
    FillCatalogue();
    int fullShops = 0;
    int highSeen = 0;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    castles[castle].commerce = 9000;
    castles[castle].specialty = specialtyCommerce;
    castles[castle].hasTradePort = 1;
    localPowers[4].kind = powerMerchants;
    localPowers[4].location = castle;
    localPowers[4].scale = 10;
    ASSERT_EQ(ComputeShopLevel(castle), 10);
    // Over 50 seeds at least one shop must reach the full nine and at least one high-grade item
    // must appear, so the quotas are not met by empty shops alone.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        KitSrand(seed);
        StockCastleShop(castle);
        int count = 0;
        int middle = 0;
        int high = 0;
        for (int slot = 0; slot < kShopItemSlots; ++slot) {
            int item = castleShopItems[castle][slot];
            if (item == 0) continue;
            ++count;
            ASSERT_TRUE(IsSellable(item, 10)) << "item " << item;
            int grade = itemDefs[item].grade;
            if (grade >= 3 && grade <= 5) ++middle;
            if (grade >= 6) ++high;
        }
        EXPECT_LE(count, 9);
        EXPECT_LE(middle, 4);
        EXPECT_LE(high, 2);
        if (count == 9) ++fullShops;
        highSeen += high;
    }
    EXPECT_GT(fullShops, 0);
    EXPECT_GT(highSeen, 0);
}

// Foreign goods (imported 1) are half as likely away from a trade port: a
// rarity draw of 500 takes a cheap piece at a shop of level 2 (below 800),
// but doubled it does not. A word of 2 is no foreign goods.
TEST_F(CastleShop, OnlyForeignGoodsAreHarderToComeByAwayFromAPort) {
    TestWorld world;
    const int castle = world.AddCastle(world.AddHouse());
    castles[castle].commerce = 0;
    ASSERT_EQ(ComputeShopLevel(castle), 2);
    const int kItem = 5;
    itemDefs[kItem].kind = itemOther;
    itemDefs[kItem].grade = 1;
    const int kDraws = 501;
    for (const int imported : {0, 1, 2}) {
        for (const int port : {0, 1}) {
            itemDefs[kItem].imported = imported;
            castles[castle].hasTradePort = port;
            // Then every draw names item 1, no real item, so nothing else
            // comes of the 500 draws.
            int draws[kDraws] = {(kItem - 1) * 10, 500};
            KitScriptRand(draws, kDraws);
            StockCastleShop(castle);
            // Imported 0 or 2, or any item at a port, is stocked; imported 1 away from a port is
            // not.
            const bool doubled = imported == 1 && port == 0;
            EXPECT_EQ(castleShopItems[castle][0], doubled ? 0 : kItem) << "imported " << imported << ", port " << port;
        }
    }
    KitScriptRand(nullptr, 0);
}

TEST_F(CastleShop, AShopWithNothingToSellStaysEmpty) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    // With the catalogue blanked by SetUp nothing is sellable; the stale item 12 in word 0 must be
    // cleared along with every word of the row, including those past the item places.
    castleShopItems[castle][0] = 12;
    KitSrand(5);
    StockCastleShop(castle);
    for (int word = 0; word < kShopRowWords; ++word) EXPECT_EQ(castleShopItems[castle][word], 0);
}

TEST_F(CastleShop, TheSameSeedStocksTheSameShop) {
    TestWorld world;
    FillCatalogue();
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    castles[castle].commerce = 6000;
    KitSrand(77);
    StockCastleShop(castle);
    int32_t first[kShopRowWords];
    for (int word = 0; word < kShopRowWords; ++word) first[word] = castleShopItems[castle][word];
    KitSrand(77);
    StockCastleShop(castle);
    // Every word of the row matches the first run; first[0] being nonzero shows something was
    // stocked, so two empty rows cannot pass.
    for (int word = 0; word < kShopRowWords; ++word) EXPECT_EQ(castleShopItems[castle][word], first[word]);
    EXPECT_NE(first[0], 0);
}

}  // namespace
