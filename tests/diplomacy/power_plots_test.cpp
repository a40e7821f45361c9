// Power plots and raids: a sabotage strike and a raid at a fixed seed, when an
// order ends, where a client's loot goes, and the pirates' own raids.
#include "diplomacy/power_plots.h"
#include "diplomacy/power_upkeep.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kit/kit.h"
#include "shell/draw.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

// The first seed from which the draw after `skip` others picks the kind.
unsigned SeedForKind(int skip, int kind) {
    for (unsigned seed = 1;; ++seed) {
        KitSrand(seed);
        for (int i = 0; i < skip; ++i) KitRand();
        if ((KitRand() % 3000) / 1000 == kind) return seed;
    }
}

// 黒潮衆 (pirates, scale 4) at 潮見城 of 白波; 白波 also holds 岩戸城. The
// client 朱鷺 of 朱鷺家 stands in 朱鷺城.
class PowerPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        victim_ = world_.AddHouse("白波");
        client_ = world_.AddHouse("朱鷺家");
        harbour_ = world_.AddCastle(victim_, scaleLarge, 0, 0, "潮見城");
        target_ = world_.AddCastle(victim_, scaleLarge, 100, 0, "岩戸城");
        home_ = world_.AddCastle(client_, scaleLarge, 300, 0, "朱鷺城");
        victimHead_ = world_.AddPerson(victim_, harbour_, statusDaimyo);
        clientHead_ = world_.AddPerson(client_, home_, statusDaimyo, {.givenName = "朱鷺"});
        power_ = 9;
        LocalPower& p = localPowers[power_];
        p.kind = powerPirates;
        p.scale = 4;
        p.location = harbour_;
        p.troops = 5000;
        p.voyageTurns = 4;
        CopyText(powerNames[power_], "黒潮衆");
        powerRelations[victim_][power_].friendship = 60;
        Castle& c = castles[target_];
        c.guard = 0;
        c.intelligence = 0;
        c.totalTroops = 0;
        c.troops = 0;
        c.agriculture = c.commerce = c.smithing = c.ranch = 500;
        c.defense = 800;
        c.publicOrder = 100;
        c.popularSupport = 100;
        c.population = 20000;
    }

    void Hire(int kind, int target) {
        LocalPower& p = localPowers[power_];
        p.orderTarget = target;
        p.orderClient = clientHead_;
        p.orderKind = kind;
        p.strikesDone = 0;
    }

    HeadlessGame game_;
    TestWorld world_;
    int victim_ = 0, client_ = 0, harbour_ = 0, target_ = 0, home_ = 0;
    int victimHead_ = 0, clientHead_ = 0, power_ = 0;
};

TEST_F(PowerPlotTest, ANinjaStrikeAgainstAStrongDefenceAtAFixedSeed) {
    // Scale 10 (330) against guard and intelligence 100 and a lord of 100 and 100 (300).
    localPowers[power_].kind = powerNinja;
    localPowers[power_].scale = 10;
    castles[target_].guard = 100;
    castles[target_].intelligence = 100;
    const int lord = world_.AddPerson(victim_, target_, statusCastleLord, {.leadership = 100, .intellect = 100});
    castles[target_].lord = lord;
    Hire(powerOrderSabotage, target_);
    const unsigned seed = SeedForKind(1, plotDestruction);
    KitSrand(seed);
    const int term = KitRand() % 61 - 30;
    ASSERT_GT(term, -30);  // succeeds without the second chance
    KitRand();
    const int wall = KitRand() % 51 + 100;
    const int order = KitRand() % 11 + 10;
    KitSrand(seed);
    CarryOutPowerPlot(power_);
    EXPECT_EQ(castles[target_].defense, 800 - wall);
    EXPECT_EQ(castles[target_].publicOrder, 100 - order);
    EXPECT_EQ(castles[target_].agriculture, 500);
    EXPECT_EQ(localPowers[power_].strikesDone, 1);
    EXPECT_EQ(localPowers[power_].voyageTurns, 4);
}

TEST_F(PowerPlotTest, IncitementBelowThirtyReadiesAnUprising) {
    castles[target_].popularSupport = 35;
    Hire(powerOrderSabotage, target_);
    KitSrand(SeedForKind(1, plotIncitement));
    CarryOutPowerPlot(power_);
    EXPECT_LT(castles[target_].popularSupport, 30);
    EXPECT_EQ(castles[target_].unrestPending, 1);
}

TEST_F(PowerPlotTest, AnOrderEndsAfterThreeStrikesOrWhenItsTargetIsTheClients) {
    Hire(powerOrderSabotage, target_);
    KitSrand(1);
    for (int i = 0; i < 3; ++i) CarryOutPowerPlot(power_);
    EXPECT_EQ(localPowers[power_].orderTarget, 0);
    EXPECT_EQ(localPowers[power_].orderKind, 0);
    EXPECT_EQ(localPowers[power_].strikesDone, 0);
    EXPECT_EQ(localPowers[power_].voyageTurns, 4);  // the pirates' voyage is its own count

    Hire(powerOrderRaid, target_);
    castles[target_].house = client_;
    castles[target_].provisions = 7000;
    CarryOutPowerRaid(power_, 0);
    EXPECT_EQ(localPowers[power_].orderTarget, 0);
    EXPECT_EQ(castles[target_].provisions, 7000);
}

TEST_F(PowerPlotTest, ARaidOnAThousandRiceLootsAsIfThreeThousand) {
    castles[target_].provisions = 1000;
    castles[home_].provisions = 0;
    Hire(powerOrderRaid, target_);
    const unsigned seed = SeedForKind(1, powerSupplyRice);
    KitSrand(seed);
    KitRand();
    KitRand();
    const int gain = 3000 * (KitRand() % 41 + 80) / 100;
    KitSrand(seed);
    CarryOutPowerRaid(power_, 0);
    EXPECT_EQ(castles[target_].provisions, 0);
    EXPECT_EQ(castles[home_].provisions, gain);
    EXPECT_EQ(localPowers[power_].funds, gain);
    EXPECT_EQ(localPowers[power_].strikesDone, 1);
}

TEST_F(PowerPlotTest, RaidLootLeavesTheCastleAndReachesTheClientsHouseOnly) {
    // The client stands in the castle raided: the goods go to his home castle.
    persons[clientHead_].location = target_;
    for (int kind : {powerSupplyRice, powerSupplyHorses, powerSupplyGuns}) {
        SCOPED_TRACE(kind);
        Castle& x = castles[target_];
        x.provisions = 50000;
        x.horses = 50000;
        x.guns = 50000;
        castles[home_].provisions = castles[home_].horses = castles[home_].guns = 0;
        Hire(powerOrderRaid, target_);
        localPowers[power_].funds = 0;
        KitSrand(SeedForKind(1, kind));
        CarryOutPowerRaid(power_, 0);
        const int taken[3] = {50000 - x.provisions, 50000 - x.horses, 50000 - x.guns};
        const int got[3] = {castles[home_].provisions, castles[home_].horses, castles[home_].guns};
        const int planned[3] = {4 * 1000 + 3000, 4 * 200 + 1000, 4 * 100 + 500};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(taken[k], k == kind ? planned[k] : 0);
            if (k != kind) {
                EXPECT_EQ(got[k], 0);
            }
        }
        EXPECT_GE(got[kind], planned[kind] * 80 / 100);
        EXPECT_LE(got[kind], planned[kind] * 120 / 100);
        EXPECT_EQ(localPowers[power_].funds, got[kind] * (kind + 1));
    }
}

TEST_F(PowerPlotTest, RaidersAndGarrisonLoseAShareOfTheOthers) {
    castles[target_].totalTroops = 2000;
    castles[target_].troops = 2000;
    Hire(powerOrderRaid, target_);
    KitSrand(3);
    CarryOutPowerRaid(power_, 0);
    EXPECT_EQ(localPowers[power_].troops, 4900);
    EXPECT_EQ(castles[target_].troops, 2000 - 4900 / 20);
    EXPECT_EQ(powerRelations[victim_][power_].friendship, 50);
}

// The pirates' own raid is told to whoever their record names as client.
TEST_F(PowerPlotTest, PiratesOwnRaidIsToldToTheirClient) {
    world_.SetPlayer(clientHead_);
    localPowers[power_].orderClient = clientHead_;
    castles[harbour_].provisions = 0;
    castles[target_].provisions = 0;
    world_.Link(harbour_, target_);
    powerRelations[victim_][power_].friendship = 0;  // both castles pass their draw
    std::strcpy(textLine, "-");
    KitSrand(SeedForKind(3, powerSupplyRice));
    CarryOutPowerRaid(power_, 1);
    EXPECT_EQ(testing_support::ToUtf8(textLine),
              testing_support::ToUtf8("黒潮衆が岩戸城を襲撃し兵糧を奪ったようです。"));
    EXPECT_GE(localPowers[power_].funds, 2 * 2400);
    EXPECT_LE(localPowers[power_].funds, 2 * 3600);
    EXPECT_EQ(localPowers[power_].orderClient, clientHead_);
}

TEST_F(PowerPlotTest, TheClientAndTheVictimHearOfTheRaid) {
    struct Case {
        bool playerIsClient;
        const char* heard;
    };
    for (const Case& c : {Case{true, "黒潮衆が岩戸城を襲撃し兵糧を奪ったようです。"},
                          Case{false, "黒潮衆が岩戸城下を襲撃し兵糧を奪っていきました。"}}) {
        // The victim's daimyo stands in 潮見城; 岩戸城 is ruled directly.
        world_.SetPlayer(c.playerIsClient ? clientHead_ : victimHead_);
        castles[target_].provisions = 9000;
        Hire(powerOrderRaid, target_);
        KitSrand(SeedForKind(1, powerSupplyRice));
        CarryOutPowerRaid(power_, 0);
        EXPECT_EQ(testing_support::ToUtf8(textLine), testing_support::ToUtf8(c.heard));
    }
}

// 岩戸城's lord, a retainer of 白波, hears of a raid on it only while he is
// there; being its lord alone does not tell him.
TEST_F(PowerPlotTest, ALordAwayFromHisCastleDoesNotHearOfTheRaid) {
    const int lord = world_.AddPerson(victim_, harbour_, statusCastleLord, {.superior = victimHead_});
    castles[target_].lord = lord;
    castles[target_].corpsCommander = 0;
    world_.SetPlayer(lord);
    for (int standsIn : {harbour_, target_}) {
        SCOPED_TRACE(standsIn);
        persons[lord].location = standsIn;
        castles[target_].provisions = 9000;
        Hire(powerOrderRaid, target_);
        std::strcpy(textLine, "-");
        KitSrand(SeedForKind(1, powerSupplyRice));
        CarryOutPowerRaid(power_, 0);
        EXPECT_EQ(testing_support::ToUtf8(textLine),
                  testing_support::ToUtf8(standsIn == target_ ? "黒潮衆が岩戸城下を襲撃し兵糧を奪っていきました。" : "-"));
    }
}

// Unhired, 黒潮衆 raid only their own castle or one a road links to it,
// however near another lies; among those the least friendly house's, a later
// castle on a tie. Every raid, good or bad, shakes the castle's order.
TEST_F(PowerPlotTest, PiratesRaidTheirOwnCastleOrOneARoadLinksToIt) {
    const struct {
        const char* what;
        bool linkTarget, linkHome;
        int targetX;
        int raided;  // 0 潮見城, 1 岩戸城, 2 朱鷺城
    } cases[] = {
        {"no road: their own castle", false, false, 100, 0},
        {"no road, 岩戸城 10 units away: still their own", false, false, 10, 0},
        {"a road to 岩戸城, the later on a tie", true, false, 100, 1},
        {"a road to 朱鷺城 of another house", false, true, 100, 2},
    };
    for (const auto& c : cases) {
        TestWorld fresh;
        SetUp();
        const int ids[3] = {harbour_, target_, home_};
        for (int id : ids) {
            castleLinks[harbour_][id] = castleLinks[id][harbour_] = 0;
            castles[id].publicOrder = 100;
        }
        castles[target_].mapX = c.targetX;
        if (c.linkTarget) world_.Link(harbour_, target_);
        if (c.linkHome) world_.Link(harbour_, home_);
        powerRelations[victim_][power_].friendship = 0;
        powerRelations[client_][power_].friendship = 0;
        KitSrand(5);
        CarryOutPowerRaid(power_, 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(castles[ids[i]].publicOrder < 100, i == c.raided) << c.what << ", castle " << i;
    }
}

// 黒潮衆 (scale 4) raid 潮見城 for themselves: their funds grow by twice the
// gain of rice, four times that of horses, six times that of guns, the gain
// being 80 % to 120 % of what they took.
TEST_F(PowerPlotTest, PiratesOwnRaidFundsGrowByTwoFourOrSixTimesTheGain) {
    const int factor[3] = {2, 4, 6};
    const int taken[3] = {4 * 1000 + 3000, 4 * 200 + 1000, 4 * 100 + 500};
    bool seen[3] = {false, false, false};
    for (unsigned seed = 1; seed < 400 && !(seen[0] && seen[1] && seen[2]); ++seed) {
        Castle& x = castles[harbour_];
        x.provisions = x.horses = x.guns = 50000;
        localPowers[power_].funds = 0;
        localPowers[power_].troops = 5000;
        powerRelations[victim_][power_].friendship = 0;
        KitSrand(seed);
        CarryOutPowerRaid(power_, 1);
        const int lost[3] = {50000 - x.provisions, 50000 - x.horses, 50000 - x.guns};
        for (int k = 0; k < 3; ++k) {
            if (lost[k] == 0) continue;
            seen[k] = true;
            const int funds = localPowers[power_].funds;
            EXPECT_EQ(lost[k], taken[k]) << k;
            EXPECT_EQ(funds % factor[k], 0) << k;
            EXPECT_GE(funds, factor[k] * (taken[k] * 80 / 100)) << k;
            EXPECT_LE(funds, factor[k] * (taken[k] * 120 / 100)) << k;
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Funds a raid would carry past the stores' limit are held at it; held or
// not, funds that far past the growth threshold raise the scale and are spent
// to nothing at the month end, which comes before anything else reads them.
TEST_F(PowerPlotTest, RaidFundsPastTheStoresLimitGrowTheScaleAsUnheldFundsWould) {
    bool raided = false;
    for (unsigned seed = 1; seed < 400 && !raided; ++seed) {
        Castle& x = castles[harbour_];
        x.provisions = x.horses = x.guns = 50000;
        localPowers[power_].funds = kCastleStockCap - 10;
        localPowers[power_].troops = 5000;
        localPowers[power_].scale = 4;
        powerRelations[victim_][power_].friendship = 0;
        KitSrand(seed);
        CarryOutPowerRaid(power_, 1);
        raided = x.provisions + x.horses + x.guns < 150000;
    }
    ASSERT_TRUE(raided);
    EXPECT_EQ(localPowers[power_].funds, kCastleStockCap);
    UpdatePowerMonthly(power_);
    EXPECT_EQ(localPowers[power_].scale, 5);
    EXPECT_EQ(localPowers[power_].funds, 0);
}

TEST_F(PowerPlotTest, PiratesWithFewerThanAHundredNeverRaid) {
    localPowers[power_].troops = 99;
    castles[harbour_].provisions = 9000;
    powerRelations[victim_][power_].friendship = 0;
    KitSrand(1);
    CarryOutPowerRaid(power_, 1);
    EXPECT_EQ(castles[harbour_].provisions, 9000);
    EXPECT_EQ(localPowers[power_].funds, 0);
}

}  // namespace
