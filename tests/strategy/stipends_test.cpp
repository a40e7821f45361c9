// Stipends down the chain of command, and the monthly upkeep of houses and
// local powers.
#include "shell/settings.h"
#include "strategy/stipends.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diplomacy/power_upkeep.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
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
using testing_support::ToUtf8;

class StipendsTest : public testing_support::CheckedWorldTest {
protected:
    // Each test starts from one house whose daimyo holds a castle with 10000 rice, so any payment
    // drawn from the castle shows as a drop below 10000; the fixed seed makes any random draw
    // repeat.
    void SetUp() override {
        settings.soundEffectsOff = 1;
        KitSrand(1);
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
        daimyo_ = world_.AddPerson(house_, castle_, statusDaimyo);
        castles[castle_].provisions = 10000;
    }

    // Adds a member of the fixture's house, at its castle, under the given superior, with a fief
    // and starting rice; the status defaults to retainer.
    int AddFollower(int superior, int fief, int provisions = 0, int status = statusRetainer) {
        const int id = world_.AddPerson(house_, castle_, status, {.superior = superior});
        persons[id].fief = fief;
        persons[id].provisions = provisions;
        return id;
    }

    // Members are built in declaration order, so this reset of the game globals runs before world_
    // is constructed.
    struct GlobalsReset {
        GlobalsReset() { testing_support::ResetGameGlobals(); }
    } reset_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, daimyo_ = 0;
};

TEST_F(StipendsTest, StipendsArePaidDepthFirstDownTheChain) {
    // The sub-retainer has the lower id, but his lord is paid first and pays
    // him out of the rice just received.
    const int sub = world_.AddPerson(house_, castle_, statusRetainer);
    // Trace: the castle pays the lord's fief of 500 (10000 to 9500), then the lord pays the sub's
    // 300 out of that 500, leaving himself 200.
    const int lord = AddFollower(daimyo_, 500, 0, statusCastleLord);
    persons[sub].superior = lord;
    persons[sub].fief = 300;
    PayStipends();
    EXPECT_EQ(castles[castle_].provisions, 9500);
    EXPECT_EQ(persons[lord].provisions, 200);
    EXPECT_EQ(persons[sub].provisions, 300);
    EXPECT_EQ(persons[sub].discontent, 0);
}

TEST_F(StipendsTest, ARetainerWithoutFiefIsNotPaidButStillPaysHisOwn) {
    // The lord has no fief, so the castle stays at 10000, but he still pays the sub's 300 out of
    // his own 400 and keeps 100.
    const int lord = AddFollower(daimyo_, 0, 400);
    const int sub = AddFollower(lord, 300);
    PayStipends();
    EXPECT_EQ(persons[lord].provisions, 100);
    EXPECT_EQ(persons[lord].discontent, 0);
    EXPECT_EQ(persons[sub].provisions, 300);
    EXPECT_EQ(castles[castle_].provisions, 10000);
}

TEST_F(StipendsTest, ADispatchedPersonIsPaidByHisDispatchingMasterBeforeHisSuperior) {
    const int superior = AddFollower(daimyo_, 0, 1000, statusCastleLord);
    const int master = AddFollower(daimyo_, 0, 1000);
    const int lent = AddFollower(superior, 400);
    // Only the dispatching master pays: 1000 - 400 leaves him 600, while the superior keeps his
    // 1000.
    persons[lent].dispatchingMaster = master;
    PayStipends();
    EXPECT_EQ(persons[master].provisions, 600);
    EXPECT_EQ(persons[superior].provisions, 1000);
    EXPECT_EQ(persons[lent].provisions, 400);
}

TEST_F(StipendsTest, ACorpsCommanderIsPaidFromHisOwnCastle) {
    const int otherCastle = world_.AddCastle(house_);
    castles[otherCastle].provisions = 700;
    const int commander = world_.AddPerson(house_, otherCastle, statusCorpsCommander, {.superior = daimyo_});
    persons[commander].fief = 600;
    PayStipends();
    // The commander's own castle falls from 700 to 100 by his fief of 600; the daimyo's castle is
    // not touched.
    EXPECT_EQ(castles[otherCastle].provisions, 100);
    EXPECT_EQ(castles[castle_].provisions, 10000);
    EXPECT_EQ(persons[commander].provisions, 600);
}

TEST_F(StipendsTest, TheUnpaidTakeItByTheirRewardBias) {
    struct Case { int bias; int affinity; int discontent; };
    // Each case gives the unpaid person's bias and the affinity (checked in both directions) and
    // discontent he must end with; for example, bias 1 leaves affinity 0 and discontent 100.
    const Case cases[] = {{0, 10, 50}, {1, 0, 100}, {2, 20, 35}, {3, 30, 20}};
    for (const Case& c : cases) {
        // A lord with 900 rice pays the first of two fiefs of 500, not the second.
        const int lord = AddFollower(daimyo_, 0, 900);
        const int first = AddFollower(lord, 500);
        const int second = AddFollower(lord, 500);
        persons[second].rewardBias = c.bias;
        PayStipends();
        EXPECT_EQ(persons[first].provisions, 500);
        EXPECT_EQ(persons[first].discontent, 0);
        EXPECT_EQ(persons[second].provisions, 0) << c.bias;
        EXPECT_EQ(persons[lord].provisions, 400) << c.bias;
        EXPECT_EQ(affinity[second][lord], c.affinity) << c.bias;
        EXPECT_EQ(affinity[lord][second], c.affinity) << c.bias;
        EXPECT_EQ(persons[second].discontent, c.discontent) << c.bias;
        // The three are set absent before the next case adds three new persons under the same
        // daimyo.
        for (int id : {lord, first, second}) persons[id].state = personAbsent;
    }
}

TEST_F(StipendsTest, NobodyPaysTheMasterlessOrADaimyo) {
    persons[daimyo_].fief = 500;
    const int ronin = world_.AddPerson(0, castle_, statusMasterless);
    persons[ronin].fief = 500;
    // Slot 0 holds 5000 rice and must still hold 5000 afterwards, so no payment is drawn from it.
    persons[0].provisions = 5000;
    PayStipends();
    EXPECT_EQ(persons[daimyo_].provisions, 0);
    EXPECT_EQ(persons[daimyo_].discontent, 0);
    EXPECT_EQ(persons[ronin].discontent, 0);
    EXPECT_EQ(persons[0].provisions, 5000);
}

TEST_F(StipendsTest, ThePlayerIsToldWhomHeCouldNotPay) {
    HeadlessGame game;
    world_.SetPlayer(daimyo_);
    castles[castle_].provisions = 100;
    const int follower = AddFollower(daimyo_, 500);
    std::vector<std::string> seen;
    // The hook joins every text shown in a frame into one string per frame.
    HeadlessSetFrameHook(
        [](void* user) {
            std::string frame;
            for (int i = 0; i < HeadlessTextCount(); ++i) frame += HeadlessText(i)->text;
            static_cast<std::vector<std::string>*>(user)->push_back(frame);
        },
        &seen);
    // Return is held so the notice is dismissed after its first frame; exactly one frame must be
    // seen.
    HeadlessSetKey(kReturnScan, 1);
    PayStipends();
    HeadlessSetFrameHook(nullptr, nullptr);
    HeadlessSetKey(kReturnScan, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("米が足りないため人物2への俸禄が支払えませんでした。"), std::string::npos)
        << ToUtf8(seen[0]);
    // The castle's 100 rice cannot cover the fief of 500, so the follower goes unpaid and, with no
    // bias set, takes discontent 50, as in the bias 0 case above.
    EXPECT_EQ(persons[follower].discontent, 50);
}

TEST_F(StipendsTest, EachHouseOfAPairWearsTheirFriendshipDownInTurnAboveFifty) {
    const int other = world_.AddHouse();
    const int otherCastle = world_.AddCastle(other);
    world_.AddPerson(other, otherCastle, statusDaimyo);
    const int headless = world_.AddHouse();
    // Each house in being takes its turn at the pair, so the friendship of two
    // houses in being falls twice; towards a house without head, once.
    struct Case { int friendship; int refusal; int pairAfter; int refusalAfter; int headlessAfter; };
    // Reading the rows: from 60 the pair falls 2 per turn to 56 while its refusal drops from 2 to
    // 1, and the headless side falls once to 58; from 51 both stop at 50; at 50 or below nothing
    // moves.
    const Case cases[] = {{60, 2, 56, 1, 58}, {51, 0, 50, 0, 50}, {50, 2, 50, 2, 50}, {30, 1, 30, 1, 30}};
    for (const Case& c : cases) {
        for (int a : {house_, other, headless})
            for (int b : {house_, other, headless}) {
                houseRelations[a][b].friendship = c.friendship;
                houseRelations[a][b].refusalCooldown = c.refusal;
            }
        ProcessHousesMonthly();
        EXPECT_EQ(houseRelations[house_][other].friendship, c.pairAfter) << c.friendship;
        EXPECT_EQ(houseRelations[other][house_].friendship, c.pairAfter) << c.friendship;
        // A refusal is forgotten only while the friendship is still above 50.
        EXPECT_EQ(houseRelations[house_][other].refusalCooldown, c.refusalAfter) << c.friendship;
        EXPECT_EQ(houseRelations[other][house_].refusalCooldown, c.refusalAfter) << c.friendship;
        // Towards a house without head: decayed from the living side, mirrored.
        EXPECT_EQ(houseRelations[headless][house_].friendship, c.headlessAfter) << c.friendship;
        // The refusal towards the headless house stays at its starting value in every case.
        EXPECT_EQ(houseRelations[headless][house_].refusalCooldown, c.refusal) << c.friendship;
    }
}

TEST_F(StipendsTest, KnowledgeFadesButOwnedCastlesStayKnownAndEnvoysComeCloser) {
    const int far = world_.AddCastle(0);
    const int gone = world_.AddCastle(0);
    castles[gone].exists = 0;
    // The owned castle starts unknown, the far one fully known, and a castle that no longer exists
    // at 5.
    castleKnowledge[house_][castle_] = 0;
    castleKnowledge[house_][far] = kFullyKnown;
    castleKnowledge[house_][gone] = 5;
    houses[house_].envoyCooldown = 1;
    ProcessHousesMonthly();
    // After one month the owned castle's knowledge has risen from 0 to 1, the far one reads 98,
    // the gone castle keeps 5, and the envoy cooldown goes from 1 to 0; a second month leaves it
    // at 0, not below.
    EXPECT_EQ(castleKnowledge[house_][castle_], 1);
    EXPECT_EQ(castleKnowledge[house_][far], 98);
    EXPECT_EQ(castleKnowledge[house_][gone], 5);
    EXPECT_EQ(houses[house_].envoyCooldown, 0);
    ProcessHousesMonthly();
    EXPECT_EQ(houses[house_].envoyCooldown, 0);
}

TEST_F(StipendsTest, AHouseWhoseHeadHasLeftItEndsInsteadOfItsUpkeep) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int other = world_.AddHouse();
    // Moving the daimyo to another house leaves this house without its head, so the month ends it:
    // head, cooldown and knowledge are cleared and its castle becomes unowned.
    persons[daimyo_].house = other;
    houses[house_].envoyCooldown = 3;
    castleKnowledge[house_][castle_] = 7;
    ProcessHousesMonthly();
    EXPECT_EQ(houses[house_].head, 0);
    EXPECT_EQ(houses[house_].envoyCooldown, 0);
    EXPECT_EQ(castleKnowledge[house_][castle_], 0);
    EXPECT_EQ(castles[castle_].house, 0);
}

TEST_F(StipendsTest, LocalPowersGrowRegrowTroopsAndLetGoodwillSink) {
    struct Case {
        int kind, scale, funds, troops;
        int scaleAfter, fundsAfter, troopsAfter;
    };
    // One row per month. A court at scale 3 grows at 70000 funds but not at 69999, and growing
    // spends the funds down to 0. Ninja at scale 10 stay at 10 yet still spend to 0. The troop
    // rows show how far each kind regrows in one month.
    const Case cases[] = {
        {powerMerchants, 3, 40000, 1000, 4, 0, 1000},
        {powerCourt, 3, 69999, 1000, 3, 69999, 1000},
        {powerCourt, 3, 70000, 1000, 4, 0, 1000},
        {powerNinja, 10, 110000, 1000, 10, 0, 1000},
        {powerLocalSamurai, 1, 0, 4900, 1, 0, 8000},
        {powerLocalSamurai, 1, 0, 8000, 1, 0, 8000},
        {powerPirates, 2, 0, 1000, 2, 0, 1500},
        {powerMonks, 5, 0, 8000, 5, 0, 8800},
        {powerMonks, 5, 0, 8300, 5, 0, 12000},
    };
    const int other = world_.AddHouse();
    const int otherCastle = world_.AddCastle(other);
    world_.AddPerson(other, otherCastle, statusDaimyo);
    for (const Case& c : cases) {
        LocalPower& p = localPowers[1];
        p.kind = c.kind;
        p.scale = c.scale;
        p.funds = c.funds;
        p.troops = c.troops;
        p.location = castle_;
        // Set to 1 so the month can be seen clearing it.
        p.actedThisMonth = 1;
        // Both friendships are reset on each row, so every month starts from 60 and 52.
        powerRelations[house_][1].friendship = 60;
        powerRelations[other][1].friendship = 52;
        ProcessHousesMonthly();
        EXPECT_EQ(p.scale, c.scaleAfter) << c.kind << " " << c.funds;
        EXPECT_EQ(p.funds, c.fundsAfter) << c.kind << " " << c.funds;
        EXPECT_EQ(p.troops, c.troopsAfter) << c.kind << " " << c.troops;
        EXPECT_EQ(p.actedThisMonth, 0);
        // The house holding the power's castle loses 2, any other 4, never below 50.
        EXPECT_EQ(powerRelations[house_][1].friendship, 58);
        EXPECT_EQ(powerRelations[other][1].friendship, 50);
    }
    powerRelations[other][1].friendship = 50;
    // At exactly 50, a single power update leaves the friendship at 50.
    UpdatePowerMonthly(1);
    EXPECT_EQ(powerRelations[other][1].friendship, 50);
    UpdatePowerMonthly(5000);  // no such power: nothing happens
}

}  // namespace
