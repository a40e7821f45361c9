// Lending retainers as yoriki: who may be lent or asked for, what asking
// costs, the lending itself with everyone under the lent man, and his return.
#include "domestic/yoriki.h"

#include <gtest/gtest.h>

#include "domestic/castle_lords.h"
#include "domestic/corps.h"
#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// A daimyo at his castle with two retainers, one of whom leads a man who
// leads another; a corps commander at a second castle. Nobody is the player.
class YorikiTest : public ::testing::Test {
protected:
    void SetUp() override {
        house_ = world_.AddHouse();
        home_ = world_.AddCastle(house_, scaleMedium, 0, 0);
        far_ = world_.AddCastle(house_, scaleMedium, 100, 0);
        away_ = world_.AddCastle(house_, scaleMedium, 200, 0);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        commander_ = world_.AddPerson(house_, far_, statusCorpsCommander, {.superior = daimyo_});
        world_.AssignCorps(far_, commander_);
        lent_ = world_.AddPerson(house_, home_, statusRetainer, {.superior = daimyo_});
        other_ = world_.AddPerson(house_, home_, statusRetainer, {.superior = daimyo_});
        follower_ = world_.AddPerson(house_, home_, statusRetainer, {.superior = lent_});
        second_ = world_.AddPerson(house_, home_, statusRetainer, {.superior = follower_});
        world_.SetPlayer(0);
        uiState.actingPerson = daimyo_;
    }

    TestWorld world_;
    int house_ = 0, home_ = 0, far_ = 0, away_ = 0;
    int daimyo_ = 0, commander_ = 0, lent_ = 0, other_ = 0, follower_ = 0, second_ = 0;
};

TEST_F(YorikiTest, TheMenuGreysByStatusAndByBeingLent) {
    struct Case {
        const char* who;
        int status, lent;
        int greyed[kYorikiMenuEntries];
    } cases[] = {
        {"daimyo", statusDaimyo, 0, {0, 0, 1, 1, 1}},
        {"retainer", statusRetainer, 0, {0, 0, 0, 0, 1}},
        {"lent retainer", statusRetainer, 1, {0, 0, 0, 0, 0}},
        {"lent castle lord", statusCastleLord, 1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        persons[lent_].status = c.status;
        persons[lent_].dispatchingMaster = c.lent ? daimyo_ : 0;
        int32_t flags[kYorikiMenuEntries];
        GetYorikiMenuAvailability(c.status == statusDaimyo ? daimyo_ : lent_, flags);
        for (int e = 0; e < kYorikiMenuEntries; ++e) EXPECT_EQ(flags[e], c.greyed[e]) << c.who << " entry " << e;
    }
}

TEST_F(YorikiTest, InfluencePricesAndExactlyEqualIsEnough) {
    Person& p = persons[lent_];
    p.leadership = 61, p.valor = 70, p.intellect = 80, p.politics = 90, p.martialArts = 40;
    p.achievement = 1239;
    world_.AddPerson(house_, home_, statusRetainer, {.superior = lent_, .sex = sexFemale});  // women are not counted
    // 341 / 2 + 1239 / 10 + 100 for the one man under him
    EXPECT_EQ(YorikiRequestPrice(lent_), 170 + 123 + 100);

    const int small = world_.AddCastle(house_, scaleSmall), huge = world_.AddCastle(house_, scaleHuge);
    const int medium = far_, large = world_.AddCastle(house_, scaleLarge);
    struct Price {
        int castle, addition, lordship;
    } prices[] = {{small, 500, 2500}, {medium, 700, 3500}, {large, 900, 4500}, {huge, 1100, 5500}, {0, 500, 0}};
    for (const Price& c : prices) {
        EXPECT_EQ(CastleAdditionPrice(c.castle), c.addition) << c.castle;
        EXPECT_EQ(CastleLordshipPrice(c.castle), c.lordship) << c.castle;
    }
    EXPECT_EQ(kOwnReturnPrice, 300);
    EXPECT_EQ(kResidenceChangePrice, 300);

    for (int price : {300, 393, 5500}) {
        for (int shortBy : {1, 0, -1}) {
            p.influence = price - shortBy;
            EXPECT_EQ(HasInfluenceFor(lent_, price), shortBy > 0 ? 0 : 1) << price << " short by " << shortBy;
        }
    }
}

TEST_F(YorikiTest, WhoMayBeLentAndWhoAskedFor) {
    const int wife = world_.AddPerson(house_, home_, statusRetainer, {.superior = daimyo_, .sex = sexFemale});
    persons[daimyo_].spouse = wife;
    persons[wife].spouse = daimyo_;
    const int lord = world_.AddPerson(house_, away_, statusCastleLord, {.superior = daimyo_});
    const int alreadyLent = world_.AddPerson(house_, far_, statusRetainer, {.superior = daimyo_});
    persons[alreadyLent].dispatchingMaster = commander_;
    struct Case {
        int person, commander, asCommander, lent, askedFor;
    } cases[] = {
        {lent_, 0, 1, 1, 1},
        {other_, other_, 1, 0, 1},      // not lent to himself
        {wife, 0, 0, 0, 0},             // a woman, and the lord's wife
        {lord, 0, 1, 0, 0},             // castle lords are never lent
        {alreadyLent, 0, 0, 0, 0},      // lent already: his lender would be lost
        {follower_, 0, 0, 0, 0},        // not the daimyo's own man
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLendableRetainer(daimyo_, c.person, c.commander, 0), c.asCommander) << c.person;
        EXPECT_EQ(IsLendableRetainer(daimyo_, c.person, c.commander, 1), c.lent) << c.person;
        EXPECT_EQ(IsRequestableYoriki(commander_, c.person), c.askedFor) << c.person;
    }
    EXPECT_EQ(IsRequestableYoriki(lent_, lent_), 0) << "not himself";
    const int masterless = world_.AddPerson(0, home_, statusMasterless);
    EXPECT_EQ(IsRequestableYoriki(masterless, other_), 0) << "a man with no lord asks nobody";
}

// A man lent to a commander, directly or through another lent man, may not
// ask their lord for that commander: lent to him, the commander would serve
// the man who serves him, and the two would serve each other once the lender
// stood no longer between them (a house that falls leaves them masterless).
// Another of the lord's men may be asked for as before.
TEST_F(YorikiTest, ALentManMayNotAskForTheCommanderHeServes) {
    for (const bool throughAnother : {false, true}) {
        SCOPED_TRACE(throughAnother ? "lent to a man lent to the commander" : "lent to the commander");
        world_ = TestWorld();
        SetUp();
        const int commander = other_;
        const int third = world_.AddPerson(house_, home_, statusRetainer, {.superior = daimyo_});
        const int between = throughAnother ? world_.AddPerson(house_, home_, statusRetainer, {.superior = daimyo_}) : 0;
        YorikiOrder order{};
        if (throughAnother) {
            order.commander = commander;
            order.persons[0] = between;
            DispatchYoriki(order, 0);
        }
        order.commander = throughAnother ? between : commander;
        order.persons[0] = lent_;
        DispatchYoriki(order, 0);
        ASSERT_EQ(persons[lent_].dispatchingMaster, daimyo_);

        EXPECT_EQ(IsRequestableYoriki(lent_, commander), 0);
        EXPECT_EQ(IsRequestableYoriki(lent_, third), 1);
        if (throughAnother) {
            EXPECT_EQ(IsRequestableYoriki(between, commander), 0);
        }
    }
}

TEST_F(YorikiTest, ALentManAndEveryoneUnderHimGoToTheCommandersHomeCastle) {
    persons[commander_].location = away_;  // away this turn: they go where he lives
    gameHeader.staffOfficer = lent_;
    for (int p : {lent_, follower_, second_}) persons[p].duty = dutyCommerce;
    YorikiOrder order{};
    order.commander = commander_;
    order.persons[0] = lent_;
    order.persons[1] = commander_;  // the commander himself is never lent to himself
    DispatchYoriki(order, 0);

    EXPECT_EQ(persons[lent_].superior, commander_);
    EXPECT_EQ(persons[lent_].dispatchingMaster, daimyo_);
    EXPECT_EQ(persons[lent_].duty, dutyNone);
    // His men are not lent: they only follow him, and keep their duties.
    EXPECT_EQ(persons[follower_].duty, dutyCommerce);
    EXPECT_EQ(persons[second_].duty, dutyCommerce);
    EXPECT_EQ(gameHeader.staffOfficer, 0);
    for (int p : {lent_, follower_, second_}) {
        EXPECT_EQ(persons[p].homeCastle, far_) << p;
        EXPECT_EQ(persons[p].location, far_) << p;
    }
    EXPECT_EQ(persons[commander_].dispatchingMaster, 0);
    EXPECT_EQ(order.commander, 0);
    EXPECT_EQ(order.persons[0], 0);

    // Asked for by the commander: lent by his present superior.
    uiState.actingPerson = commander_;
    YorikiOrder asked{};
    asked.commander = commander_;
    asked.persons[0] = other_;
    DispatchYoriki(asked, 1);
    EXPECT_EQ(persons[other_].dispatchingMaster, daimyo_);
    EXPECT_EQ(persons[other_].superior, commander_);
}

TEST_F(YorikiTest, CountsAndACircleOfSuperiorsEnds) {
    persons[other_].superior = commander_;
    persons[other_].dispatchingMaster = daimyo_;
    persons[lent_].superior = commander_;
    YorikiOrder order{};
    order.commander = commander_;
    order.persons[3] = commander_;
    CountCommanderRetainers(order);
    EXPECT_EQ(order.directCount, 1);
    EXPECT_EQ(order.yorikiCount, 1);
    EXPECT_EQ(order.persons[3], 0);

    // A saved game where two men serve each other.
    persons[follower_].superior = second_;
    persons[second_].superior = follower_;
    FollowSuperiorsHomeCastle(commander_, follower_);
    EXPECT_EQ(persons[follower_].homeCastle, far_);
    EXPECT_EQ(persons[second_].homeCastle, far_);
}

TEST_F(YorikiTest, ARecalledManGoesToHisMastersHomeCastleWithHisMenAndTheirDuties) {
    persons[lent_].superior = commander_;
    persons[lent_].dispatchingMaster = daimyo_;
    for (int p : {lent_, follower_, second_}) {
        persons[p].location = persons[p].homeCastle = far_;
        persons[p].duty = dutyGuard;
    }
    persons[daimyo_].location = away_;  // the master is away: they go to where he lives
    YorikiOrder order{};
    order.commander = lent_;
    ReturnYoriki(order);
    EXPECT_EQ(persons[lent_].superior, daimyo_);
    EXPECT_EQ(persons[lent_].dispatchingMaster, 0);
    for (int p : {lent_, follower_, second_}) {
        EXPECT_EQ(persons[p].homeCastle, home_) << p;
        EXPECT_EQ(persons[p].duty, dutyGuard) << p;
    }
    EXPECT_EQ(order.commander, 0);
}

// Only a yoriki goes back: a man nobody lent has no master to return to, so
// sending him back leaves him with his lord and his home, and his men with him.
TEST_F(YorikiTest, AManNeverLentStaysWhereHeServes) {
    persons[lent_].dispatchingMaster = 0;
    persons[0].location = persons[0].homeCastle = away_;
    YorikiOrder order{};
    order.commander = lent_;
    ReturnYoriki(order);
    EXPECT_EQ(persons[lent_].superior, daimyo_);
    EXPECT_EQ(persons[lent_].homeCastle, home_);
    EXPECT_EQ(persons[follower_].superior, lent_);
    EXPECT_EQ(persons[follower_].homeCastle, home_);
    EXPECT_EQ(order.commander, 0);
}

TEST_F(YorikiTest, ARecalledCastleLordKeepsHisCastleNowRuledDirectly) {
    const int castle = world_.AddCastle(house_, scaleSmall, 50, 50);
    world_.AssignCorps(castle, commander_);
    Person& y = persons[lent_];
    y.status = statusCastleLord;
    y.superior = commander_;
    y.dispatchingMaster = daimyo_;
    y.location = away_;  // he stands elsewhere this turn: the castle he holds is what returns
    y.homeCastle = castle;
    castles[castle].lord = lent_;
    YorikiOrder order{};
    order.commander = lent_;
    ReturnYoriki(order);
    EXPECT_EQ(castles[castle].corpsCommander, 0);
    EXPECT_EQ(castles[castle].lord, lent_);
    EXPECT_EQ(y.status, statusCastleLord);
    EXPECT_EQ(y.homeCastle, castle);
    EXPECT_EQ(y.superior, daimyo_);
    EXPECT_EQ(y.dispatchingMaster, 0);
}

TEST_F(YorikiTest, IdsThatNameNobodyInARecordAreTakenAsNobody) {
    persons[lent_].dispatchingMaster = 9000;
    persons[lent_].superior = commander_;
    YorikiOrder order{};
    order.commander = lent_;
    ReturnYoriki(order);
    EXPECT_EQ(persons[lent_].superior, commander_) << "no master to go back to";

    YorikiOrder stray{};
    stray.commander = -4;
    stray.persons[0] = other_;
    stray.persons[1] = 123456;
    DispatchYoriki(stray, 0);
    EXPECT_EQ(persons[other_].superior, daimyo_);
    EXPECT_EQ(persons[other_].dispatchingMaster, 0);
    persons[commander_].homeCastle = 4000;
    FollowSuperiorsHomeCastle(commander_, other_);
    EXPECT_EQ(persons[other_].homeCastle, home_) << "a home castle outside the table moves nobody";
    EXPECT_EQ(IsRequestableYoriki(other_, 70000), 0);
    EXPECT_EQ(YorikiRequestPrice(-1), 0);
}

}  // namespace
