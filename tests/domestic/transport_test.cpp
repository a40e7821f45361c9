// Orders of goods between two castles of a house: setting the amounts, who
// may send from where, and what arrives.
#include <gtest/gtest.h>

#include "domestic/recruit_soldiers.h"
#include "domestic/transport.h"
#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// A daimyo's realm: his castle (the source), a lord's castle (the
// destination), a corps of two castles, and a castle of another house.
class TransportTest : public ::testing::Test {
protected:
    // Only the home castle is stocked here; the other castles keep what AddCastle gives them, and
    // the checks below rely on that, such as the 1000 gold already at the fort.
    void SetUp() override {
        house_ = world_.AddHouse();
        other_ = world_.AddHouse();
        home_ = world_.AddCastle(house_, scaleHuge);
        fort_ = world_.AddCastle(house_, scaleSmall);
        corpsHome_ = world_.AddCastle(house_, scaleMedium);
        corpsFort_ = world_.AddCastle(house_, scaleMedium);
        foreign_ = world_.AddCastle(other_, scaleMedium);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        lord_ = world_.AddPerson(house_, fort_, statusCastleLord, {.superior = daimyo_});
        commander_ = world_.AddPerson(house_, corpsHome_, statusCorpsCommander, {.superior = daimyo_});
        world_.AssignCorps(corpsHome_, commander_);
        world_.AssignCorps(corpsFort_, commander_);
        Castle& h = castles[home_];
        h.gold = 5000;
        h.provisions = 8000;
        h.troops = 3000;
        h.training = 100;
        h.horses = 400;
        h.guns = 300;
        h.cannons = 20;
        h.warships = 10;
        h.ironShips = 2;
        // Every test starts with the daimyo sending from his own castle to the lord's, and tests
        // that need another route call Route again.
        Route(daimyo_, home_, fort_);
    }
    // The route lives in the shared uiState, not in the order: the last test changes only
    // secondCastle, and TransportGoods sees the new destination.
    static void Route(int sender, int source, int destination) {
        uiState.actingPerson = sender;
        uiState.selectedCastle = source;
        uiState.secondCastle = destination;
    }

    TestWorld world_;
    int house_ = 0, other_ = 0, home_ = 0, fort_ = 0, corpsHome_ = 0, corpsFort_ = 0, foreign_ = 0;
    int daimyo_ = 0, lord_ = 0, commander_ = 0;
};

TEST_F(TransportTest, AnAmountIsCutToTheStockButNotToWhatTheDestinationHolds) {
    TransportOrder order;
    // Loading copies the live stocks into sourceAfter and destinationAfter with nothing yet
    // ordered, so the fort shows only its own 1000 gold.
    LoadTransportStocks(&order);
    EXPECT_EQ(order.sourceAfter[transportGold], 5000);
    EXPECT_EQ(order.destinationAfter[transportGold], 1000);
    struct Case {
        int good, asked, amount;
    };
    // These limits are set after loading and leave the fort room for only 500 soldiers and 5
    // cannons, yet the cases below keep 800 and 20: only the source's stock cuts an amount.
    castles[fort_].troops = kCastleTroopCaps[scaleSmall] - 500;
    castles[fort_].cannons = kCastleShipCap - 5;
    const Case cases[] = {
        {transportGold, 2000, 2000},   {transportGold, 9000, 5000},   {transportGold, -10, 0},
        {transportSoldiers, 800, 800}, {transportCannons, 20, 20},    {transportIronShips, 2, 2},
    };
    // Traced: 9000 gold asked against 5000 in stock gives 5000, so sourceAfter is 0 and
    // destinationAfter is 1000 + 5000 = 6000. A negative request gives 0.
    for (const Case& c : cases) {
        SetTransportAmount(&order, c.good, c.asked);
        EXPECT_EQ(GetTransportAmount(&order, c.good), c.amount) << c.good << " " << c.asked;
        EXPECT_EQ(order.sourceAfter[c.good], GetTransportStock(home_, c.good) - c.amount);
        EXPECT_EQ(order.destinationAfter[c.good], GetTransportStock(fort_, c.good) + c.amount);
    }
}

TEST_F(TransportTest, AFullTransportEmptiesTheSourceAndTheDestinationsLimitsCutWhatArrives) {
    castles[fort_].troops = kCastleTroopCaps[scaleSmall] - 1000;
    castles[fort_].training = 50;
    castles[fort_].cannons = kCastleShipCap - 5;
    TransportOrder order;
    LoadTransportStocks(&order);
    // A percentage of 100 orders each good's whole source stock at once.
    SetTransportPercentage(&order, 100);
    TransportGoods(&order);
    const Castle& h = castles[home_];
    const Castle& f = castles[fort_];
    EXPECT_EQ(h.gold, 0);
    EXPECT_EQ(h.provisions, 0);
    EXPECT_EQ(h.horses, 0);
    EXPECT_EQ(h.guns, 0);
    EXPECT_EQ(h.warships, 0);
    EXPECT_EQ(h.ironShips, 0);
    EXPECT_EQ(f.gold, 6000);
    EXPECT_EQ(f.provisions, 18000);
    EXPECT_EQ(f.horses, 400);
    EXPECT_EQ(f.ironShips, 2);
    // The small castle had room for 1000 of the 3000 soldiers and 5 of the
    // 20 cannons: all leave, and its limits cut the rest.
    EXPECT_EQ(f.troops, kCastleTroopCaps[scaleSmall]);
    EXPECT_EQ(h.troops, 0);
    // Training is merged over all 3000 soldiers sent, weighed against the fort's earlier count and
    // level, even though only 1000 of them fit.
    EXPECT_EQ(f.training, MergeTrainingLevels(kCastleTroopCaps[scaleSmall] - 1000, 3000, 50, 100));
    EXPECT_EQ(f.cannons, kCastleShipCap);
    EXPECT_EQ(h.cannons, 0);
    // The order is reloaded: nothing more is on its way.
    for (int good = 0; good < kTransportGoods; ++good) EXPECT_EQ(GetTransportAmount(&order, good), 0);
}

TEST_F(TransportTest, AnOrderFromStaleStocksMovesOnlyWhatIsThere) {
    TransportOrder order;
    LoadTransportStocks(&order);
    SetTransportAmount(&order, transportGold, 3000);  // the order leaves 2000 at home
    castles[home_].gold = 4000;
    // The order planned to leave 2000 at home. With 4000 now there, 2000 move rather than the 3000
    // asked, and the fort goes from 1000 to 3000.
    TransportGoods(&order);
    EXPECT_EQ(castles[home_].gold, 2000);
    EXPECT_EQ(castles[fort_].gold, 3000);

    LoadTransportStocks(&order);
    SetTransportAmount(&order, transportGold, 2000);
    castles[home_].gold = 500;
    castles[fort_].gold = 7777;
    // Home now holds only 500, so all 500 move. They land on the fort's live 7777, giving 8277
    // rather than the loaded 1000 + 2000.
    TransportGoods(&order);
    EXPECT_EQ(castles[home_].gold, 0);
    EXPECT_EQ(castles[fort_].gold, 8277);
}

TEST_F(TransportTest, SoldiersCarryTheirTrainingAlong) {
    struct Case {
        const char* what;
        int destinationTroops, destinationTraining, moved;
        int training;
    };
    const Case cases[] = {
        {"into an empty castle", 0, 0, 500, 100},
        {"none moved", 1000, 60, 0, 60},
        {"500 at 100 join 1000 at 60", 1000, 60, 500, 73},
    };
    // The third case worked: (500 × 100 + 1000 × 60) / 1500 = 110000 / 1500 = 73.3, kept as 73.
    // Moving no one leaves the fort's 60.
    for (const Case& c : cases) {
        castles[home_].troops = 3000;
        castles[home_].training = 100;
        castles[fort_].troops = c.destinationTroops;
        castles[fort_].training = c.destinationTraining;
        TransportOrder order;
        LoadTransportStocks(&order);
        SetTransportAmount(&order, transportSoldiers, c.moved);
        TransportGoods(&order);
        EXPECT_EQ(castles[fort_].troops, c.destinationTroops + c.moved) << c.what;
        EXPECT_EQ(castles[fort_].training, c.training) << c.what;
    }
}

TEST_F(TransportTest, WhoMaySendFromWhereAndSwap) {
    struct Case {
        const char* what;
        int sender, standsIn, castle, destination;
        bool source;
    };
    const Case cases[] = {
        {"daimyo, his own castle", daimyo_, home_, home_, fort_, true},
        {"daimyo, another direct castle", daimyo_, home_, fort_, home_, true},
        {"daimyo, a corps castle", daimyo_, home_, corpsFort_, home_, false},
        {"daimyo, the destination itself", daimyo_, home_, fort_, fort_, false},
        {"daimyo, another house's castle", daimyo_, home_, foreign_, fort_, false},
        {"commander, a castle of his corps", commander_, corpsHome_, corpsFort_, home_, true},
        {"commander, a direct castle", commander_, corpsHome_, home_, corpsFort_, false},
        {"lord, his castle", lord_, fort_, fort_, home_, true},
        {"lord, another castle", lord_, fort_, home_, corpsFort_, false},
    };
    // The daimyo may send from castles outside the corps but not from corps castles, the commander
    // only from his corps, and the lord only from his own castle. No castle sends to itself or
    // from another house.
    for (const Case& c : cases) {
        uiState.actingPerson = c.sender;
        persons[c.sender].location = c.standsIn;
        EXPECT_EQ(IsTransportSource(c.castle, c.destination), c.source) << c.what;
    }
    // The lord acts from here on. A corps castle is a valid destination from his fort, but the
    // fort itself and another house's castle are not.
    uiState.actingPerson = lord_;
    EXPECT_TRUE(IsTransportDestination(corpsFort_, fort_));
    EXPECT_FALSE(IsTransportDestination(fort_, fort_));
    EXPECT_FALSE(IsTransportDestination(foreign_, fort_));
    // The route is still home to fort from SetUp, the lord may not send from home, and the swap is
    // refused.
    EXPECT_FALSE(CanSwapTransportCastles());
    Route(commander_, corpsHome_, corpsFort_);
    EXPECT_TRUE(CanSwapTransportCastles());
    // With home as the destination, the commander's swap is refused; the cases above bar him from
    // sending from home.
    uiState.secondCastle = home_;
    EXPECT_FALSE(CanSwapTransportCastles());
    // The daimyo may swap home with a corps castle, even though a corps castle is not a source for
    // him in the cases above.
    Route(daimyo_, home_, corpsFort_);
    EXPECT_TRUE(CanSwapTransportCastles());
}

// Percentages outside 0 to 100 act as their bounds: 250 gives the whole stock and -5 gives
// nothing.
TEST_F(TransportTest, ShareOfTheLargestStocksDoesNotOverflow) {
    castles[home_].gold = kCastleStockCap;
    castles[fort_].gold = 0;
    TransportOrder order;
    LoadTransportStocks(&order);
    SetTransportPercentage(&order, 50);
    EXPECT_EQ(GetTransportAmount(&order, transportGold), kCastleStockCap / 2);
    SetTransportPercentage(&order, 250);
    EXPECT_EQ(GetTransportAmount(&order, transportGold), kCastleStockCap);
    SetTransportPercentage(&order, -5);
    EXPECT_EQ(GetTransportAmount(&order, transportGold), 0);
}

TEST_F(TransportTest, NoTransportWithoutTwoCastles) {
    TransportOrder order;
    LoadTransportStocks(&order);
    SetTransportAmount(&order, transportGold, 1000);
    // Each pass sends 1000 gold toward the source itself or toward id 0 or kCastleSlots; home
    // keeps its 5000 every time.
    for (int destination : {home_, 0, kCastleSlots}) {
        uiState.secondCastle = destination;
        TransportGoods(&order);
        EXPECT_EQ(castles[home_].gold, 5000) << destination;
    }
}

}  // namespace
