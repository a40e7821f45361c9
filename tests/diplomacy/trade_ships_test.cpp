// The pirates' trade voyages: the request that sends a ship, the month ends
// it survives or not, and what it brings home and to whom; the house's own ship.
#include <gtest/gtest.h>

#include <cstring>

#include "diplomacy/power_requests.h"
#include "diplomacy/trade_ships.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace {

using testing_support::TestWorld;

// 朝霧's daimyo asks the pirates of 黒潮党 (scale 2) from his seat; another
// house's daimyo is the player unless a test makes him the captain.
class TradeShipTest : public ::testing::Test {
protected:
    // Zeroes the item table before the world is built, so an item drawn by a returning ship can
    // only be one a test sets up. Then it builds two houses with one large castle each, 100 apart,
    // and makes 夕凪's daimyo the player. Power 12 becomes a scale-2 pirate power based at 朝霧's
    // seat, and that seat's daimyo is the acting person with 200 action points.
    void SetUp() override {
        // The returning ship draws its item from the item table: this world
        // has none, whatever an earlier test loaded.
        std::memset(itemDefs, 0, sizeof itemDefs);
        own_ = world_.AddHouse("朝霧");
        other_ = world_.AddHouse("夕凪");
        seat_ = world_.AddCastle(own_, scaleLarge, 0, 0, "霞城");
        otherSeat_ = world_.AddCastle(other_, scaleLarge, 100, 0, "雁ヶ城");
        head_ = world_.AddPerson(own_, seat_, statusDaimyo);
        captain_ = world_.AddPerson(own_, seat_, statusRetainer, {.superior = head_, .politics = 60});
        otherHead_ = world_.AddPerson(other_, otherSeat_, statusDaimyo);
        world_.SetPlayer(otherHead_);
        // Only kind, scale and location are set here; funds, voyage and relation fields keep
        // whatever the world reset left, which the tests read as zero.
        LocalPower& lp = localPowers[power_];
        lp.kind = powerPirates;
        lp.scale = 2;
        lp.location = seat_;
        std::strcpy(powerNames[power_], "黒潮党");
        persons[head_].actionPoints = 200;
        uiState.actingPerson = head_;
        uiState.selectedCastle = seat_;
    }
    // The ship is one month end from home.
    void ShipAboutToReturn() {
        // One remaining turn makes the next ProcessTradeShipVoyage call the homecoming, not a
        // countdown step.
        localPowers[power_].tradeShipCaptain = captain_;
        localPowers[power_].voyageTurns = 1;
    }

    // Declared before world_, so it is constructed first and destroyed after it.
    testing_support::ItemTableGuard items_;
    TestWorld world_;
    const int power_ = 12;
    int own_ = 0, other_ = 0, seat_ = 0, otherSeat_ = 0, head_ = 0, captain_ = 0, otherHead_ = 0;
};

// The request is 12000 − 2000 = 10000 gold out of the castle, of which 3000 reaches the power's
// funds. The power's contribution record falls by 100, from 300 to 200. The order names captain_
// first, yet the ship sails under head_, the acting person, for 6 turns.
TEST_F(TradeShipTest, AnAcceptedRequestSailsForTheActingPersonAndSplitsTheFee) {
    powerRelations[own_][power_].friendship = 150;
    powerRelations[own_][power_].contribution = 300;
    castles[seat_].gold = 12000;
    PowerRequestOrder order{captain_, power_, 0, powerRequestTrade, 0, {0, 0}, seat_, own_, 0};
    ExecutePowerRequest(order);
    EXPECT_EQ(localPowers[power_].tradeShipCaptain, head_);
    EXPECT_EQ(localPowers[power_].voyageTurns, 6);
    EXPECT_EQ(castles[seat_].gold, 2000);
    EXPECT_EQ(localPowers[power_].funds, 3000);
    EXPECT_EQ(powerRelations[own_][power_].contribution, 200);
}

// 9999 is one gold short of the 10000 fee. Captain, castle gold, funds and contribution all stay
// exactly as they were.
TEST_F(TradeShipTest, ACastleShortOfTheFeeSendsNoShipAndPaysNothing) {
    powerRelations[own_][power_].friendship = 150;
    powerRelations[own_][power_].contribution = 300;
    castles[seat_].gold = 9999;
    PowerRequestOrder order{captain_, power_, 0, powerRequestTrade, 0, {0, 0}, seat_, own_, 0};
    ExecutePowerRequest(order);
    EXPECT_EQ(localPowers[power_].tradeShipCaptain, 0);
    EXPECT_EQ(castles[seat_].gold, 9999);
    EXPECT_EQ(localPowers[power_].funds, 0);
    EXPECT_EQ(powerRelations[own_][power_].contribution, 300);
}

// 9000 + 500 × (scale − 2), held between 9000 and 11950. For example, scale 1 gives 8500, raised
// to 9000; scale 7 gives 11500; scale 8 gives 12000, cut to 11950.
TEST_F(TradeShipTest, TheWreckThresholdRisesWithScaleBetweenItsBounds) {
    const struct {
        int scale, threshold;
    } cases[] = {{1, 9000}, {2, 9000}, {3, 9500}, {5, 10500}, {7, 11500}, {8, 11950}, {10, 11950}};
    for (const auto& c : cases) EXPECT_EQ(ComputeWreckThreshold(c.scale), c.threshold) << "scale " << c.scale;
}

// Without a fitting item among the draws a scale-2 power brings item 109;
// the draws 0 and 200 name no item even when those slots look like one.
TEST_F(TradeShipTest, AReturningShipLandsGoldAtTheCaptainsCastleAndGivesHimAnItem) {
    // Slots 0 and 200 are dressed as grade-3 imported items, so the test would catch a draw that
    // stops on them.
    for (int id : {0, 200}) {
        itemDefs[id].grade = 3;
        itemDefs[id].imported = 1;
    }
    // Three seeds, so the item and the gold bounds hold across different draws, not just one.
    for (unsigned seed : {1u, 2u, 3u}) {
        KitSrand(seed);
        castles[seat_].gold = 0;
        std::memset(&personItems[captain_], 0, sizeof personItems[captain_]);
        ShipAboutToReturn();
        ProcessTradeShipVoyage(power_);
        // The landed gold lies between 11000 and 21000: a 10000–20000 range plus 1000.
        EXPECT_GE(castles[seat_].gold, 10000 + 1000) << "seed " << seed;
        EXPECT_LE(castles[seat_].gold, 20000 + 1000) << "seed " << seed;
        EXPECT_EQ(personItems[captain_].held[0], 109) << "seed " << seed;
        EXPECT_EQ(localPowers[power_].tradeShipCaptain, 0);
        EXPECT_EQ(localPowers[power_].voyageTurns, 0);
    }
}

// The cargo is landed where the captain stands, whoever holds that castle.
TEST_F(TradeShipTest, TheGoldLandsWhereTheCaptainStandsEvenInAnotherHousesCastle) {
    // The captain stands in the other house's seat, so any gold that reached 霞城 would show the
    // cargo followed his house rather than his place.
    persons[captain_].location = otherSeat_;
    castles[otherSeat_].gold = castles[seat_].gold = 0;
    ShipAboutToReturn();
    ProcessTradeShipVoyage(power_);
    EXPECT_GE(castles[otherSeat_].gold, 11000);
    EXPECT_EQ(castles[seat_].gold, 0);
}

// With every hand slot holding item 5, item 109, priced at 3000, is sold for half: 1500 more in
// the captain's purse.
TEST_F(TradeShipTest, ACaptainWithFullHandsSellsTheItemInstead) {
    itemDefs[109].price = 3000;
    for (int& slot : personItems[captain_].held) slot = 5;
    const int gold = persons[captain_].gold;
    ShipAboutToReturn();
    ProcessTradeShipVoyage(power_);
    EXPECT_EQ(persons[captain_].gold, gold + 1500);
}

TEST_F(TradeShipTest, AVoyageWhoseCaptainIsGoneOrInvalidEnds) {
    const struct {
        const char* what;
        int captain;
        int state;
    } cases[] = {{"an id from a corrupt save", 5000, personActive},
                 {"a negative id", -4, personActive},
                 {"a captain out of play", 0, 0}};
    for (const auto& c : cases) {
        // A case captain of 0 stands for the real captain_, taken out of play by state 0; the
        // other cases give ids outside the person table.
        const int captain = c.captain == 0 ? captain_ : c.captain;
        persons[captain_].state = c.state;
        castles[seat_].gold = 0;
        localPowers[power_].tradeShipCaptain = captain;
        localPowers[power_].voyageTurns = 1;
        ProcessTradeShipVoyage(power_);
        EXPECT_EQ(localPowers[power_].tradeShipCaptain, 0) << c.what;
        EXPECT_EQ(localPowers[power_].voyageTurns, 0) << c.what;
        EXPECT_EQ(castles[seat_].gold, 0) << c.what;
        // Restores the state so the next case starts from an active captain.
        persons[captain_].state = personActive;
    }
}

// Every month starts from a fresh 4-turn voyage. A survivor must show exactly 3 turns left; a loss
// shows up as the captain cleared.
TEST_F(TradeShipTest, AShipAwayCountsDownOrSinks) {
    int sunk = 0, sailing = 0;
    KitSrand(7);
    for (int month = 0; month < 200; ++month) {
        localPowers[power_].tradeShipCaptain = captain_;
        localPowers[power_].voyageTurns = 4;
        ProcessTradeShipVoyage(power_);
        if (localPowers[power_].tradeShipCaptain == 0) {
            ++sunk;
        } else {
            EXPECT_EQ(localPowers[power_].voyageTurns, 3);
            ++sailing;
        }
    }
    // (11999 − 9000) in 12000: about one in four.
    EXPECT_GT(sunk, 25);
    // With seed 7 over 200 trials, 25–80 losses bracket the expected rate of about 50.
    EXPECT_LT(sunk, 80);
    // Each month ends in exactly one of the two outcomes.
    EXPECT_EQ(sunk + sailing, 200);
}

// The port flag is set first. The ship costs 25000 − 5000 = 20000 gold and 30 of head_'s 200
// action points, and it sails under head_ for 6 turns.
TEST_F(TradeShipTest, TheHousesOwnShipSailsForTwentyThousandGold) {
    castles[seat_].hasTradePort = 1;
    castles[seat_].gold = 25000;
    SendTradeShip();
    EXPECT_EQ(castles[seat_].gold, 5000);
    EXPECT_EQ(houses[own_].tradeShipCaptain, head_);
    EXPECT_EQ(houses[own_].tradeVoyageTurns, 6);
    EXPECT_EQ(persons[head_].actionPoints, 170);
}

}  // namespace
