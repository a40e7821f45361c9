// The computer moving goods between the castles of a house: surplus sent
// through the transport order to the castle that needs it most, and castles
// near the enemy drawing gold, rice and soldiers from their lord's stores.
#include <gtest/gtest.h>

#include "ai/goods_transport.h"
#include "ai/recruitment_appointments.h"
#include "domestic/transport.h"
#include "kit/headless.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

// Far enough from every castle of the house that only a road brings it near.
const int kFarAway = 5000;

// A daimyo's house of three castles on one spot (the source, and two
// others), and an enemy house whose castle lies far off until a test links
// it by road or moves it near.
class GoodsTransportTest : public testing_support::CheckedWorldTest {
protected:
    void SetUp() override {
        house_ = world_.AddHouse();
        enemy_ = world_.AddHouse();
        source_ = world_.AddCastle(house_, scaleHuge);
        first_ = world_.AddCastle(house_, scaleHuge);
        second_ = world_.AddCastle(house_, scaleHuge);
        foe_ = world_.AddCastle(enemy_, scaleMedium, kFarAway, kFarAway);
        daimyo_ = world_.AddPerson(house_, source_, statusDaimyo);
        Reset();
    }
    // Back to the house as SetUp left it, for the next case of a table.
    void Reset() {
        for (int c : {source_, first_, second_}) {
            Empty(c);
            castles[c].policy = policyFree;
            for (int other = 1; other <= kLastCastle; ++other) castleLinks[c][other] = castleLinks[other][c] = 0;
        }
        castles[source_].lord = daimyo_;
        castles[foe_].mapX = castles[foe_].mapY = kFarAway;
        uiState.actingPerson = daimyo_;
        uiState.actingHouse = house_;
        uiState.selectedCastle = source_;
    }
    static void Empty(int castle) {
        Castle& c = castles[castle];
        c.gold = c.provisions = c.troops = c.horses = c.guns = 0;
        c.cannons = c.warships = c.ironShips = 0;
        c.reservedGold = 0;
    }
    // The enemy castle at the end of a road from the castle: it is threatened.
    void Threaten(int castle) { world_.Link(castle, foe_); }
    static int Stock(int castle, int good) { return GetTransportStock(castle, good); }

    TestWorld world_;
    int house_ = 0, enemy_ = 0, source_ = 0, first_ = 0, second_ = 0, foe_ = 0, daimyo_ = 0;
};

TEST_F(GoodsTransportTest, EnemyNearMeansARoadOrAShortMarchToACastleWithNoTreaty) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int ally = world_.AddHouse();
    const int allied = world_.AddCastle(ally, scaleMedium, kFarAway, kFarAway);
    const int empty = world_.AddCastle(0, scaleSmall, kFarAway, kFarAway);
    houseRelations[house_][ally].treaty = treatyAlliance;
    struct Case {
        const char* what;
        int other;
        int mapX;  // the other castle's place; -1 far off at the end of a road
        int byRoad, byRoadOrMarch;
    };
    const Case cases[] = {
        {"enemy by road", foe_, -1, 1, 1},
        {"enemy 180 away", foe_, 180, 0, 1},
        {"enemy 181 away", foe_, 181, 0, 0},
        {"ally by road", allied, -1, 0, 0},
        {"ally next door", allied, 0, 0, 0},
        {"nobody's castle by road", empty, -1, 1, 1},
        {"nobody's castle next door", empty, 0, 0, 1},
        {"own castle by road", first_, -1, 0, 0},
    };
    for (const Case& c : cases) {
        Reset();
        for (int far : {allied, empty}) castles[far].mapX = castles[far].mapY = kFarAway;
        castles[first_].mapX = castles[first_].mapY = kFarAway;
        if (c.mapX < 0) {
            world_.Link(second_, c.other);
        } else {
            castles[c.other].mapX = c.mapX;
            castles[c.other].mapY = 0;
        }
        EXPECT_EQ(IsEnemyCastleNear(second_, enemyByRoad), c.byRoad) << c.what;
        EXPECT_EQ(IsEnemyCastleNear(second_, enemyByRoadOrMarch), c.byRoadOrMarch) << c.what;
    }
    EXPECT_EQ(IsEnemyCastleNear(0, enemyByRoadOrMarch), 0);
    EXPECT_EQ(IsEnemyCastleNear(kLastCastle + 1, enemyByRoadOrMarch), 0);
}

TEST_F(GoodsTransportTest, SpareGoldGoesOutATenthAtATimeAndMayEndBelowTheLine) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    struct Case {
        const char* what;
        int gold, reserved, otherGold;
        int sourceAfter;
    };
    const Case cases[] = {
        // 2500, 2250 and 2025 leave, and the line of 20000 is passed.
        {"25000 spare", 25000, 0, 0, 18225},
        {"one over the line", 20001, 0, 0, 18001},
        {"down to the line exactly", 22222, 0, 0, 20000},
        {"at the line", 20000, 0, 0, 20000},
        {"the magistrates' budgets are not spare", 25000, 5000, 0, 25000},
        // After one load the other castle holds more than the source.
        {"a neighbour almost as rich", 25000, 0, 21000, 22500},
        {"a richer neighbour", 25000, 0, 30000, 25000},
    };
    for (const Case& c : cases) {
        Reset();
        castles[source_].gold = c.gold;
        castles[source_].reservedGold = c.reserved;
        castles[first_].gold = c.otherGold;
        castles[second_].gold = 30000;  // never the poorer one
        TransportSurplusAi();
        EXPECT_EQ(castles[source_].gold, c.sourceAfter) << c.what;
        EXPECT_EQ(castles[source_].gold + castles[first_].gold, c.gold + c.otherGold) << c.what;
    }
}

TEST_F(GoodsTransportTest, LoadsUnderAThousandStayButASingleCannonTravels) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    castles[source_].policy = policyTransport;
    Threaten(first_);
    struct Case {
        int good, stock, shipments, left;
    };
    const Case cases[] = {
        {transportRice, 9000, 0, 9000},
        {transportRice, 10000, 1, 9000},  // the next tenth is 900
        {transportGuns, 9990, 0, 9990},
        {transportCannons, 10, 1, 9},
        {transportCannons, 19, 5, 14},    // five loads at most
        {transportWarships, 9, 0, 9},
        {transportIronShips, 30, 5, 19},  // 3, then 2 a load
    };
    for (const Case& c : cases) {
        Empty(source_);
        Empty(first_);
        if (c.good == transportRice) castles[source_].provisions = c.stock;
        if (c.good == transportGuns) castles[source_].guns = c.stock;
        if (c.good == transportCannons) castles[source_].cannons = c.stock;
        if (c.good == transportWarships) castles[source_].warships = c.stock;
        if (c.good == transportIronShips) castles[source_].ironShips = c.stock;
        EXPECT_EQ(SendTransport(c.good, 0), c.shipments) << "good " << c.good << " stock " << c.stock;
        EXPECT_EQ(Stock(source_, c.good), c.left) << "good " << c.good << " stock " << c.stock;
        EXPECT_EQ(Stock(first_, c.good), c.stock - c.left) << "good " << c.good;
    }
}

TEST_F(GoodsTransportTest, SoldiersSentToAFullGarrisonLeaveAndItsLimitCutsThem) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    castles[source_].policy = policyTransport;
    castles[source_].troops = 20000;
    castles[first_].troops = kCastleTroopCaps[scaleHuge];
    Threaten(first_);
    // Five loads go, 2000, 1800, 1620, 1458 and 1312, and the full garrison
    // keeps none of them.
    EXPECT_EQ(SendTransport(transportSoldiers, 6000), 5);
    EXPECT_EQ(castles[source_].troops, 11810);
    EXPECT_EQ(castles[first_].troops, kCastleTroopCaps[scaleHuge]);
}

TEST_F(GoodsTransportTest, ATransportCastleArmsOnlyCastlesWithTheEnemyAtTheGate) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    auto stockUp = [this] {
        Castle& s = castles[source_];
        s.policy = policyTransport;
        s.horses = 50000;
        s.guns = 40000;
        s.cannons = 30;
        s.warships = 20;
        s.ironShips = 10;
    };
    const int heavy[] = {transportHorses, transportGuns, transportCannons, transportWarships, transportIronShips};

    // Nobody threatened: everything stays.
    stockUp();
    TransportSurplusAi();
    for (int good : heavy) {
        EXPECT_EQ(Stock(first_, good) + Stock(second_, good), 0) << "good " << good;
    }

    // The threatened castle gets it all; the quiet one, poorer still, nothing.
    Reset();
    stockUp();
    Threaten(second_);
    const int before[] = {50000, 40000, 30, 20, 10};
    TransportSurplusAi();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Stock(first_, heavy[i]), 0) << "good " << heavy[i];
        EXPECT_GT(Stock(second_, heavy[i]), 0) << "good " << heavy[i];
        EXPECT_EQ(Stock(source_, heavy[i]) + Stock(second_, heavy[i]), before[i]) << "good " << heavy[i];
    }
    EXPECT_LT(Stock(source_, transportCannons), 30);
}

TEST_F(GoodsTransportTest, SurplusGoesToTheNeediestCastleAndOnceAThreatenedOneIsTakenOnlyToThreatenedOnes) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    struct Case {
        const char* what;
        int policy, good;
        int firstStock, secondStock;
        bool firstThreatened, secondThreatened;
        int receiver;  // 0 none
    };
    const Case cases[] = {
        {"the poorer one", policyFree, transportGold, 3000, 1000, false, false, 2},
        {"the earlier on ties", policyFree, transportGold, 1000, 1000, false, false, 1},
        {"a threatened castle before a poorer quiet one", policyFree, transportGold, 3000, 1000, true, false, 1},
        {"a poorer quiet castle found first stays", policyFree, transportGold, 1000, 3000, false, true, 1},
        {"horses only where the enemy is", policyFree, transportHorses, 0, 0, false, false, 0},
        {"horses to the threatened one", policyFree, transportHorses, 1000, 0, true, false, 1},
        {"no soldiers to quiet castles with 5000", policyFree, transportSoldiers, 5000, 6000, false, false, 0},
        {"soldiers to a quiet castle with 4999", policyFree, transportSoldiers, 4999, 6000, false, false, 1},
        {"a transport castle helps only the threatened", policyTransport, transportGold, 0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        Reset();
        castles[source_].policy = c.policy;
        if (c.firstThreatened) Threaten(first_);
        if (c.secondThreatened) Threaten(second_);
        const int stock = 20000;
        if (c.good == transportGold) castles[source_].gold = stock;
        if (c.good == transportHorses) castles[source_].horses = stock;
        if (c.good == transportSoldiers) castles[source_].troops = stock;
        if (c.good == transportGold) castles[first_].gold = c.firstStock, castles[second_].gold = c.secondStock;
        if (c.good == transportHorses) castles[first_].horses = c.firstStock, castles[second_].horses = c.secondStock;
        if (c.good == transportSoldiers) castles[first_].troops = c.firstStock, castles[second_].troops = c.secondStock;
        SendTransport(c.good, 0);
        const int gotFirst = Stock(first_, c.good) - c.firstStock;
        const int gotSecond = Stock(second_, c.good) - c.secondStock;
        const int receiver = gotFirst > 0 ? 1 : gotSecond > 0 ? 2 : 0;
        EXPECT_EQ(receiver, c.receiver) << c.what;
        EXPECT_TRUE(gotFirst == 0 || gotSecond == 0) << c.what;
    }
}

TEST_F(GoodsTransportTest, ACastleNearTheEnemyDrawsATenthAtATimeFromItsSupplier) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    // A castle lord at the source; the castle in need is another of the house.
    const int lord = world_.AddPerson(house_, source_, statusCastleLord, {.superior = daimyo_});
    struct Case {
        const char* what;
        int acting;
        int inNeed;
        bool near;
        int supplierGold, needGold;
        int needAfter;
    };
    const Case cases[] = {
        {"one tenth fills it", lord, 0, true, 50000, 1000, 6000},
        // 800, 720, 648, 583, 524, 472: then it holds more than the supplier.
        {"until it holds as much as the supplier", lord, 0, true, 8000, 1000, 4747},
        {"a lord's home castle never supplies itself", lord, 1, true, 50000, 1000, 1000},
        {"only near the enemy", lord, 0, false, 50000, 1000, 1000},
        {"a daimyo's castle with under 6600 is no supplier", daimyo_, 0, true, 6599, 1000, 1000},
        {"a daimyo's castle with 6600 is", daimyo_, 0, true, 6600, 1000, 1660},
    };
    for (const Case& c : cases) {
        Reset();
        const int inNeed = c.inNeed == 1 ? source_ : first_;
        castles[source_].gold = c.supplierGold;
        castles[inNeed].gold = c.needGold;
        const int total = castles[source_].gold + castles[first_].gold;
        if (c.near) {
            castles[foe_].mapX = castles[foe_].mapY = 0;
        }
        uiState.actingPerson = c.acting;
        // The daimyo holds the source himself only in his own cases.
        castles[source_].lord = c.acting;
        persons[c.acting].homeCastle = source_;
        RequestSupplyForCastle(inNeed, transportGold);
        EXPECT_EQ(castles[inNeed].gold, c.needAfter) << c.what;
        EXPECT_EQ(castles[source_].gold + castles[first_].gold, total) << c.what;
    }
}

// A castle asks while it holds under 5000, and a tenth of the fullest
// supplier, even of a huge castle's garrison, still fits into the smallest
// castle: the tenth always arrives whole and leaves the supplier. So does the
// tenth of a garrison above every cap, though it leaves the castle in need
// above its own: a supply is added as it comes, and the castle's clamps deal
// with the surplus when they run.
TEST_F(GoodsTransportTest, ATenthOfTheFullestSupplierArrivesWholeAtTheSmallestCastle) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int small = world_.AddCastle(house_, scaleSmall);
    Threaten(small);
    struct Case {
        int good;
        int supplied;  // the supplier's stock: the most its castle may hold
    };
    const Case cases[] = {
        {transportSoldiers, kCastleTroopCaps[scaleHuge]},
        {transportGold, kCastleStockCap},
        {transportRice, kCastleStockCap},
        {transportSoldiers, 3 * kCastleTroopCaps[scaleHuge]},
    };
    for (const Case& c : cases) {
        Reset();
        Empty(small);
        castles[small].troops = castles[small].gold = castles[small].provisions = 4999;
        castles[source_].troops = castles[source_].gold = castles[source_].provisions = 0;
        if (c.good == transportSoldiers) castles[source_].troops = c.supplied;
        if (c.good == transportGold) castles[source_].gold = c.supplied;
        if (c.good == transportRice) castles[source_].provisions = c.supplied;
        EXPECT_EQ(RequestSupplyForCastle(small, c.good), 1) << c.good;
        EXPECT_EQ(Stock(small, c.good), 4999 + c.supplied / 10) << c.good;
        EXPECT_EQ(Stock(source_, c.good), c.supplied - c.supplied / 10) << c.good;
    }
}

TEST_F(GoodsTransportTest, ADaimyoDrawsFromHisRichestDirectCastleWithNoOtherLord) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    castles[foe_].mapX = castles[foe_].mapY = 0;
    const int third = world_.AddCastle(house_, scaleHuge);
    const int corpsCastle = world_.AddCastle(house_, scaleHuge);
    const int commander = world_.AddPerson(house_, corpsCastle, statusCorpsCommander, {.superior = daimyo_});
    world_.AssignCorps(corpsCastle, commander);
    const int lord = world_.AddPerson(house_, third, statusCastleLord, {.superior = daimyo_});
    (void)lord;
    castles[source_].provisions = 20000;   // his own castle
    castles[second_].provisions = 20000;   // lordless, and later on ties
    castles[third].provisions = 90000;     // another lord's
    castles[corpsCastle].provisions = 90000;  // in a corps
    castles[first_].provisions = 3500;
    RequestSupplyForCastle(first_, transportRice);
    // Of two equals the later gives.
    EXPECT_EQ(castles[first_].provisions, 3500 + 2000);
    EXPECT_EQ(castles[second_].provisions, 18000);
    EXPECT_EQ(castles[source_].provisions, 20000);
    EXPECT_EQ(castles[third].provisions, 90000);
    EXPECT_EQ(castles[corpsCastle].provisions, 90000);

    // The corps commander draws from his corps only.
    castles[corpsCastle].provisions = 9000;
    uiState.actingPerson = commander;
    const int corpsNeed = world_.AddCastle(house_, scaleHuge);
    world_.AssignCorps(corpsNeed, commander);
    castles[corpsNeed].provisions = 0;
    RequestSupplyForCastle(corpsNeed, transportRice);
    EXPECT_EQ(castles[corpsNeed].provisions, 900 + 810 + 729);
    EXPECT_EQ(castles[corpsCastle].provisions, 9000 - 2439);
}

TEST_F(GoodsTransportTest, SuppliedSoldiersMixTheirTrainingByHeadCount) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    castles[foe_].mapX = castles[foe_].mapY = 0;
    castles[second_].troops = 20000;
    castles[second_].training = 80;
    castles[first_].troops = 4000;
    castles[first_].training = 20;
    RequestSupplyForCastle(first_, transportSoldiers);
    EXPECT_EQ(castles[first_].troops, 6000);
    EXPECT_EQ(castles[second_].troops, 18000);
    // 2000 newcomers are half again the 4000 there: (20 + 80 / 2) / 1.5.
    EXPECT_EQ(castles[first_].training, 40);
    EXPECT_EQ(castles[second_].training, 80);
}

TEST_F(GoodsTransportTest, EveryCastleButATransportCastleAsksForWhatItLacks) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    castles[foe_].mapX = castles[foe_].mapY = 0;
    castles[source_].gold = castles[source_].provisions = 60000;
    castles[source_].troops = 20000;
    castles[first_].gold = 4999;
    castles[first_].provisions = 5000;
    castles[first_].troops = 0;
    castles[second_].policy = policyTransport;
    RequestSuppliesAi();
    EXPECT_EQ(castles[first_].gold, 4999 + 6000);
    EXPECT_EQ(castles[first_].provisions, 5000);
    EXPECT_EQ(castles[first_].troops, 2000 + 1800 + 1620);
    EXPECT_EQ(castles[second_].gold + castles[second_].provisions + castles[second_].troops, 0);
}

TEST_F(GoodsTransportTest, ThePlayersLordIsToldOfTheSupplies) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    HeadlessGame game;
    Reset();
    const int lord = world_.AddPerson(house_, first_, statusCastleLord, {.superior = daimyo_});
    castles[source_].gold = 50000;
    struct Case {
        const char* what;
        int player;
        bool near, told;
    };
    const Case cases[] = {
        {"the player's castle supplied", lord, true, true},
        {"the player's castle far from the enemy", lord, false, false},
        {"a computer lord's castle", 0, true, false},
    };
    for (const Case& c : cases) {
        world_.SetPlayer(c.player);
        castles[foe_].mapX = castles[foe_].mapY = c.near ? 0 : kFarAway;
        castles[first_].gold = 1000;
        const int frames = HeadlessFrameCount();
        RequestSupplyForCastle(first_, transportGold);
        EXPECT_EQ(HeadlessFrameCount() > frames, c.told) << c.what;
    }

    // A castle lord's home castle with under ten gold has no tenth to send:
    // nothing moves, and the player's lord hears of no supplies.
    world_.SetPlayer(lord);
    castles[foe_].mapX = castles[foe_].mapY = 0;
    const int sender = world_.AddPerson(house_, second_, statusCastleLord, {.superior = daimyo_});
    uiState.actingPerson = sender;
    castles[second_].gold = 9;
    castles[first_].gold = 0;
    const int frames = HeadlessFrameCount();
    EXPECT_EQ(RequestSupplyForCastle(first_, transportGold), 0);
    EXPECT_EQ(castles[first_].gold, 0);
    EXPECT_EQ(castles[second_].gold, 9);
    EXPECT_EQ(HeadlessFrameCount(), frames);
}

}  // namespace
