/*
 * Tests for SetMarketPrices, which writes a castle's rice, horse, gun and cannon prices from its
 * specialty, its harvest and the month in gameHeader. Each test builds a TestWorld with one house
 * and one castle, writes those settings into the global castles and gameHeader tables, then seeds
 * KitSrand before each SetMarketPrices call so that every draw can be reproduced from its seed.
 * The checks cover the bounds each price stays within, that nothing carries over from the previous
 * prices, and that the bounds are actually reached.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/kit.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_market.h"
#include "world/game_header.h"

namespace {

using testing_support::TestWorld;

// Inclusive bounds: a price equal to low or high passes.
struct Range {
    int32_t low;
    int32_t high;
};

// One castle setup and the range expected for each of the four goods. The horse, gun and cannon
// columns show that only some specialties or harvests move them away from 255..345, 510..690 and
// 22500..27500.
struct PriceCase {
    int specialty;
    int harvest;
    int month;
    Range rice;
    Range horse;
    Range gun;
    Range cannon;
};

TEST(SetMarketPrices, PricesStayWithinTheirSpreadAroundTheBase) {
    const PriceCase cases[] = {
        // Rice 50 raised to 55 before the spring: 80..120 % of it.
        {specialtyNone, harvestNone, 1, {44, 66}, {255, 345}, {510, 690}, {22500, 27500}},
        {specialtyAgriculture, harvestNone, 9, {32, 48}, {255, 345}, {510, 690}, {22500, 27500}},
        // 60 + 25 for a poor harvest, then 125 % in the lean months: 106.
        {specialtyCommerce, harvestPoor, 5, {84, 127}, {255, 345}, {510, 690}, {22500, 27500}},
        {specialtySmithing, harvestNone, 11, {40, 60}, {255, 345}, {425, 575}, {18000, 22000}},
        // 50 - 15 for a rich harvest, 125 %: 43; cheap rice may rise by up to 2.
        {specialtyPasture, harvestRich, 7, {34, 51}, {170, 230}, {510, 690}, {22500, 27500}},
        // 40 - 15, 125 %: 31, spread to 24..37, then up to 39.
        {specialtyAgriculture, harvestRich, 5, {24, 39}, {255, 345}, {510, 690}, {22500, 27500}},
    };
    // Each case builds its own world before it writes the castle's specialty and harvest.
    for (const PriceCase& c : cases) {
        TestWorld world;
        int house = world.AddHouse();
        int castle = world.AddCastle(house);
        castles[castle].specialty = c.specialty;
        castles[castle].harvest = c.harvest;
        gameHeader.month = c.month;
        // 200 seeds sample the random spread. SCOPED_TRACE names the failing seed, so one KitSrand
        // call with that seed reproduces the price.
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            KitSrand(seed);
            SetMarketPrices(castle);
            const Castle& m = castles[castle];
            SCOPED_TRACE(testing::Message() << "specialty " << c.specialty << ", month " << c.month << ", seed " << seed);
            EXPECT_GE(m.ricePrice, c.rice.low);
            EXPECT_LE(m.ricePrice, c.rice.high);
            EXPECT_GE(m.horsePrice, c.horse.low);
            EXPECT_LE(m.horsePrice, c.horse.high);
            EXPECT_GE(m.gunPrice, c.gun.low);
            EXPECT_LE(m.gunPrice, c.gun.high);
            EXPECT_GE(m.cannonPrice, c.cannon.low);
            EXPECT_LE(m.cannonPrice, c.cannon.high);
        }
    }
}

// With the same seed, the result must match even after the stored prices are overwritten. This
// shows the new prices do not depend on the old ones.
TEST(SetMarketPrices, PricesAreSetAfreshEveryMonthAndDoNotDrift) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    gameHeader.month = 3;
    KitSrand(9);
    SetMarketPrices(castle);
    const Castle first = castles[castle];
    // These values lie far outside every expected range, so any carry-over from them would show in
    // the second call.
    castles[castle].ricePrice = 5000;
    castles[castle].cannonPrice = 1;
    KitSrand(9);
    SetMarketPrices(castle);
    EXPECT_EQ(castles[castle].ricePrice, first.ricePrice);
    EXPECT_EQ(castles[castle].horsePrice, first.horsePrice);
    EXPECT_EQ(castles[castle].gunPrice, first.gunPrice);
    EXPECT_EQ(castles[castle].cannonPrice, first.cannonPrice);
}

TEST(SetMarketPrices, SpreadsReachTheirEndsOverManyMonths) {
    TestWorld world;
    int house = world.AddHouse();
    int castle = world.AddCastle(house);
    gameHeader.month = 9;
    int32_t lowest = INT32_MAX;
    int32_t highest = 0;
    KitSrand(1);
    // The generator is seeded only once, so the 3000 calls draw 3000 different spreads for the
    // default castle.
    for (int month = 0; month < 3000; ++month) {
        SetMarketPrices(castle);
        if (castles[castle].horsePrice < lowest) lowest = castles[castle].horsePrice;
        if (castles[castle].horsePrice > highest) highest = castles[castle].horsePrice;
    }
    // The horse floor of 255 must be hit exactly, matching the low end used for the default castle
    // in the first test.
    EXPECT_EQ(lowest, 255);
    // 115 % needs one draw in 3001; 114 % one in 30.
    EXPECT_GE(highest, 342);
    // 345 is the same ceiling as in the first test, so no draw may go past it.
    EXPECT_LE(highest, 345);
}

}  // namespace
