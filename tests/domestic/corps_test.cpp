// Corps: the menu's entries by rank, offering a corps, castles moving
// between a corps and direct rule with their lords and followers, the corps
// list and the castles one may ask one's superior for.
#include "domestic/corps.h"
#include "world/record_upkeep.h"

#include <gtest/gtest.h>

#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "widgets/castle_list.h"
#include "widgets/house_lists.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// A daimyo with a corps of two castles (the commander's and a lord's), a
// castle ruled directly with its lord, and the lord's men. Nobody is the
// player; the daimyo acts.
class CorpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        house_ = world_.AddHouse();
        capital_ = world_.AddCastle(house_, scaleLarge, 0, 0);
        corpsSeat_ = world_.AddCastle(house_, scaleMedium, 100, 0);
        corpsCastle_ = world_.AddCastle(house_, scaleSmall, 150, 0);
        direct_ = world_.AddCastle(house_, scaleMedium, 0, 100);
        daimyo_ = world_.AddPerson(house_, capital_, statusDaimyo);
        commander_ = world_.AddPerson(house_, corpsSeat_, statusCorpsCommander, {.superior = daimyo_});
        world_.AssignCorps(corpsSeat_, commander_);
        world_.AssignCorps(corpsCastle_, commander_);
        corpsLord_ = world_.AddPerson(house_, corpsCastle_, statusCastleLord, {.superior = commander_});
        persons[corpsLord_].dispatchingMaster = daimyo_;
        directLord_ = world_.AddPerson(house_, direct_, statusCastleLord, {.superior = daimyo_});
        man_ = world_.AddPerson(house_, direct_, statusRetainer, {.superior = directLord_});
        hisMan_ = world_.AddPerson(house_, direct_, statusRetainer, {.superior = man_});
        uiState.actingPerson = daimyo_;
    }

    TestWorld world_;
    int house_ = 0, capital_ = 0, corpsSeat_ = 0, corpsCastle_ = 0, direct_ = 0;
    int daimyo_ = 0, commander_ = 0, corpsLord_ = 0, directLord_ = 0, man_ = 0, hisMan_ = 0;
};

TEST_F(CorpsTest, TheMenuOffersEachRankItsEntries) {
    const int underLord = world_.AddPerson(house_, direct_, statusRetainer, {.superior = directLord_});
    const int underDaimyo = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_});
    const int underCommander = world_.AddPerson(house_, corpsSeat_, statusRetainer, {.superior = commander_});
    const int masterless = world_.AddPerson(0, capital_, statusMasterless);
    struct Case {
        const char* who;
        int person;
        int greyed[kCorpsMenuEntries];
    } cases[] = {
        {"daimyo", daimyo_, {0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"corps commander", commander_, {1, 1, 0, 0, 0, 0, 0, 1, 1}},
        {"castle lord", directLord_, {1, 1, 1, 1, 1, 1, 1, 0, 1}},
        {"the daimyo's retainer", underDaimyo, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"the commander's retainer", underCommander, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"a lord's retainer", underLord, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"masterless", masterless, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        int32_t flags[kCorpsMenuEntries];
        GetCorpsMenuAvailability(c.person, flags);
        for (int e = 0; e < kCorpsMenuEntries; ++e) EXPECT_EQ(flags[e], c.greyed[e]) << c.who << " entry " << e;
    }
}

TEST_F(CorpsTest, ALordOfferedACorpsTakesItAndLikesHisLordTheMoreForHonour) {
    struct Case {
        int bias, affinity;
    } cases[] = {{rewardBalanced, 65}, {rewardHonour, 80}};
    for (const Case& c : cases) {
        Person& l = persons[directLord_];
        l.status = statusCastleLord;
        l.rewardBias = c.bias;
        castles[direct_].corpsCommander = 0;
        affinity[daimyo_][directLord_] = affinity[directLord_][daimyo_] = 50;
        OfferCorpsCommand(direct_);
        EXPECT_EQ(l.status, statusCorpsCommander);
        EXPECT_EQ(castles[direct_].corpsCommander, directLord_);
        EXPECT_EQ(affinity[daimyo_][directLord_], c.affinity);
        EXPECT_EQ(affinity[directLord_][daimyo_], c.affinity);
    }
}

TEST_F(CorpsTest, ACastleAddedToACorpsLendsItsLordToTheCommander) {
    AddCastleToCorps(commander_, direct_);
    EXPECT_EQ(castles[direct_].corpsCommander, commander_);
    EXPECT_EQ(persons[directLord_].superior, commander_);
    EXPECT_EQ(persons[directLord_].dispatchingMaster, daimyo_);

    // A lord lent already keeps the master who lent him.
    const int other = world_.AddPerson(house_, corpsSeat_, statusCorpsCommander, {.superior = daimyo_});
    AddCastleToCorps(other, direct_);
    EXPECT_EQ(persons[directLord_].superior, other);
    EXPECT_EQ(persons[directLord_].dispatchingMaster, daimyo_);
}

TEST_F(CorpsTest, ACastleBackUnderDirectRuleKeepsAnAttachedLordAndMovesAnyOther) {
    // Attached: he stays lord and serves his master again.
    ReturnCastleToDirectRule(corpsCastle_);
    EXPECT_EQ(castles[corpsCastle_].corpsCommander, 0);
    EXPECT_EQ(castles[corpsCastle_].lord, corpsLord_);
    EXPECT_EQ(persons[corpsLord_].superior, daimyo_);
    EXPECT_EQ(persons[corpsLord_].dispatchingMaster, 0);
    EXPECT_EQ(persons[corpsLord_].homeCastle, corpsCastle_);

    // Not attached: he loses the castle and goes to the commander's home
    // castle (not where the commander stands this turn), his men with him.
    // They keep their magistrate duties.
    castles[direct_].corpsCommander = commander_;
    persons[commander_].location = capital_;
    for (int p : {directLord_, man_, hisMan_}) persons[p].duty = dutyCommerce;
    ReturnCastleToDirectRule(direct_);
    EXPECT_EQ(castles[direct_].lord, 0);
    EXPECT_EQ(persons[directLord_].status, statusRetainer);
    for (int p : {directLord_, man_, hisMan_}) {
        EXPECT_EQ(persons[p].homeCastle, corpsSeat_) << p;
        EXPECT_EQ(persons[p].location, corpsSeat_) << p;
        EXPECT_EQ(persons[p].duty, dutyCommerce) << p;
    }

    // With no commander he goes to the house head's castle.
    const int lordless = world_.AddCastle(house_, scaleSmall);
    const int lord = world_.AddPerson(house_, lordless, statusCastleLord, {.superior = daimyo_});
    ReturnCastleToDirectRule(lordless);
    EXPECT_EQ(persons[lord].homeCastle, capital_);
}

// The commander's own castle, or one whose lord holds a higher post, stays
// his when it returns to direct rule; lent, he serves his lender again.
TEST_F(CorpsTest, ACommandersCastleBackUnderDirectRuleKeepsHimItsLord) {
    struct Case {
        const char* who;
        bool ownCastle, lent;
    } cases[] = {
        {"the commander in his own castle", true, false},
        {"the commander lent, in his own castle", true, true},
        {"another commander holding a castle of the corps", false, false},
        {"another commander, lent, holding a castle of the corps", false, true},
    };
    for (const Case& c : cases) {
        const int castle = world_.AddCastle(house_, scaleSmall, 300, 300);
        const int lord = world_.AddPerson(house_, castle, statusCorpsCommander, {.superior = daimyo_});
        world_.AssignCorps(castle, c.ownCastle ? lord : commander_);
        persons[lord].dispatchingMaster = c.lent ? directLord_ : 0;
        const int hisMan = world_.AddPerson(house_, castle, statusRetainer, {.superior = lord});
        ReturnCastleToDirectRule(castle);
        EXPECT_EQ(castles[castle].corpsCommander, 0) << c.who;
        EXPECT_EQ(castles[castle].lord, lord) << c.who;
        EXPECT_EQ(persons[lord].status, statusCorpsCommander) << c.who;
        EXPECT_EQ(persons[lord].homeCastle, castle) << c.who;
        EXPECT_EQ(persons[lord].superior, c.lent ? directLord_ : daimyo_) << c.who;
        EXPECT_EQ(persons[lord].dispatchingMaster, 0) << c.who;
        EXPECT_EQ(persons[hisMan].homeCastle, castle) << c.who;
    }
}

TEST_F(CorpsTest, AFollowerLentByAnotherGoesBackToHisLenderOnce) {
    const int lender = world_.AddPerson(house_, corpsSeat_, statusRetainer, {.superior = commander_});
    persons[man_].dispatchingMaster = lender;
    ReassignCastleFollowers(man_);
    EXPECT_EQ(persons[man_].superior, lender);
    EXPECT_EQ(persons[man_].dispatchingMaster, 0);
    EXPECT_EQ(persons[man_].homeCastle, corpsSeat_);
    EXPECT_EQ(persons[hisMan_].homeCastle, corpsSeat_) << "his own man lived with him and goes with him";

    // Lent by the one his superior serves: he stays.
    const int kept = world_.AddPerson(house_, direct_, statusRetainer, {.superior = directLord_});
    persons[kept].dispatchingMaster = daimyo_;
    ReassignCastleFollowers(kept);
    EXPECT_EQ(persons[kept].superior, directLord_);
    EXPECT_EQ(persons[kept].homeCastle, direct_);

    // Two men who serve each other in a saved game.
    persons[man_].superior = hisMan_;
    persons[hisMan_].superior = man_;
    persons[man_].homeCastle = direct_;
    persons[hisMan_].homeCastle = corpsSeat_;
    ReassignCastleFollowers(man_);
    EXPECT_EQ(persons[man_].homeCastle, corpsSeat_);
    EXPECT_EQ(persons[hisMan_].homeCastle, corpsSeat_);
}

// A man lent to a castle's lord by a lender who died or went masterless this
// turn has nobody to go back to when the castle returns to direct rule: he
// loses only his lender and stays with his lord, wherever the lord now lives;
// so does the man under him. A lender gone over to another house takes him
// there, as the posts would at the month end.
TEST_F(CorpsTest, AFollowerWhoseLenderHasLeftTheHouseStaysWithHisLord) {
    const int rival = world_.AddHouse();
    const int rivalSeat = world_.AddCastle(rival, scaleMedium, 500, 500);
    world_.AddPerson(rival, rivalSeat, statusDaimyo);
    struct Lord {
        const char* what;
        int person, castle, livesAfter;
    };
    const Lord lords[] = {
        {"a lent lord, who keeps his castle", corpsLord_, corpsCastle_, corpsCastle_},
        {"a lord not lent, who moves to the commander's castle", directLord_, direct_, corpsSeat_},
    };
    struct Case {
        const char* who;
        TestWorld::Departure how;
    };
    const Case cases[] = {{"the lender died", TestWorld::departDied},
                          {"the lender went masterless", TestWorld::departWentMasterless},
                          {"the lender went over", TestWorld::departWentOver}};
    for (const Lord& l : lords) {
        for (const Case& k : cases) {
            const std::string who = std::string(l.what) + ", " + k.who;
            Person& lord = persons[l.person];
            lord.status = statusCastleLord;
            lord.superior = commander_;
            lord.dispatchingMaster = l.person == corpsLord_ ? daimyo_ : 0;
            MoveResidence(l.person, l.castle);
            castles[l.castle].lord = l.person;
            world_.AssignCorps(l.castle, commander_);
            const int lender = world_.AddPerson(house_, capital_, statusRetainer, {.superior = daimyo_});
            const int lent = world_.AddPerson(house_, l.castle, statusRetainer, {.superior = l.person});
            persons[lent].dispatchingMaster = lender;
            const int hisMan = world_.AddPerson(house_, l.castle, statusRetainer, {.superior = lent});
            world_.Depart(lender, k.how, rival, rivalSeat);
            ReturnCastleToDirectRule(l.castle);
            const bool over = k.how == TestWorld::departWentOver;
            const Person& f = persons[lent];
            EXPECT_EQ(f.dispatchingMaster, 0) << who;
            EXPECT_EQ(f.superior, over ? lender : l.person) << who;
            EXPECT_EQ(f.homeCastle, over ? rivalSeat : l.livesAfter) << who;
            EXPECT_EQ(persons[hisMan].homeCastle, f.homeCastle) << who << ": his man goes where he goes";
            ValidateCastleLords();
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << who;
            EXPECT_EQ(f.house, over ? rival : house_) << who << " after the month end";
            EXPECT_EQ(f.homeCastle, over ? rivalSeat : l.livesAfter) << who << " after the month end";
            EXPECT_EQ(persons[hisMan].house, f.house) << who << " after the month end";
            // Out of the way of the next case.
            for (int q : {lent, hisMan}) world_.Depart(q, TestWorld::departDied);
        }
    }
}

TEST_F(CorpsTest, TheCorpsListCountsEachCorpsAndFreesItsManualCastles) {
    castles[capital_].troops = 3000;
    castles[direct_].troops = 1000;
    castles[corpsSeat_].troops = 2000;
    castles[corpsCastle_].troops = 500;
    castles[capital_].officerCount = 4;
    castles[corpsSeat_].officerCount = 2;
    castles[corpsCastle_].officerCount = 1;
    persons[commander_].troops = 700;
    affinity[daimyo_][commander_] = 120;
    castles[corpsCastle_].policy = policyManual;
    castles[corpsSeat_].policy = policyDefend;
    ListRow rows[kCorpsListRows];
    ASSERT_EQ(BuildCorpsRows(rows), 2);
    EXPECT_EQ(rows[0].id, daimyo_);
    EXPECT_EQ(rows[0].values[0], 2);
    EXPECT_EQ(rows[0].values[1], 4);
    EXPECT_EQ(rows[0].values[2], 4000);
    EXPECT_EQ(rows[0].values[3], 999);
    EXPECT_EQ(rows[1].id, commander_);
    EXPECT_EQ(rows[1].values[0], 2);
    EXPECT_EQ(rows[1].values[1], 3);
    EXPECT_EQ(rows[1].values[2], 700 + 2000 + 500);
    EXPECT_EQ(rows[1].values[3], 120);
    EXPECT_EQ(castles[corpsCastle_].policy, policyFree);
    EXPECT_EQ(castles[corpsSeat_].policy, policyDefend);

    // The player's own corps is left as he set it.
    castles[corpsCastle_].policy = policyManual;
    world_.SetPlayer(commander_);
    BuildCorpsRows(rows);
    EXPECT_EQ(castles[corpsCastle_].policy, policyManual);
}

TEST_F(CorpsTest, TheCastlesOneMayAskOnesSuperiorFor) {
    const int lordless = world_.AddCastle(house_, scaleSmall, 50, 50);
    const int foreign = world_.AddCastle(world_.AddHouse(), scaleSmall, 60, 60);
    auto pickable = [](int castle) {
        ListRow rows[kCastleListRows];
        ListPage page{};
        const int count = BuildRequestCastleList(rows, &page);
        for (int i = 0; i < count; ++i)
            if (rows[i].id == castle) return rows[i].state == 0 && CastleRowRing(rows[i]) == 1;
        ADD_FAILURE() << "castle " << castle << " not listed";
        return false;
    };
    // The corps commander asks his daimyo: the castles ruled directly, not the daimyo's own.
    uiState.actingPerson = commander_;
    EXPECT_TRUE(pickable(direct_));
    EXPECT_TRUE(pickable(lordless));
    EXPECT_FALSE(pickable(capital_));
    EXPECT_FALSE(pickable(corpsCastle_));
    EXPECT_FALSE(pickable(foreign));
    // The corps' lord asks his commander: the corps' castles, not his own nor the commander's.
    uiState.actingPerson = corpsLord_;
    EXPECT_FALSE(pickable(corpsCastle_));
    EXPECT_FALSE(pickable(corpsSeat_));
    EXPECT_FALSE(pickable(direct_));
    castles[lordless].corpsCommander = commander_;
    EXPECT_TRUE(pickable(lordless));
}

TEST_F(CorpsTest, AMagistrateWhoMovesHomeKeepsHisDuty) {
    persons[man_].duty = 3;
    persons[hisMan_].duty = 3;
    MoveResidence(man_, capital_);
    MoveResidence(hisMan_, direct_);
    EXPECT_EQ(persons[man_].duty, 3);
    EXPECT_EQ(persons[man_].homeCastle, capital_);
    EXPECT_EQ(persons[man_].location, capital_);
    EXPECT_EQ(persons[hisMan_].duty, 3);
}

TEST_F(CorpsTest, IdsThatNameNobodyInARecordAreTakenAsNobody) {
    // A saved game with a lord, a commander, a superior and a lender outside
    // their tables, and a castle of no known scale.
    castles[direct_].lord = 99999;
    castles[corpsCastle_].corpsCommander = -7;
    castles[corpsCastle_].scale = 9;
    persons[man_].superior = 5000;
    persons[man_].dispatchingMaster = -3;
    persons[hisMan_].dispatchingMaster = 70000;
    OfferCorpsCommand(direct_);
    EXPECT_EQ(castles[direct_].corpsCommander, 0) << "no lord to offer the corps";
    AddCastleToCorps(commander_, direct_);
    EXPECT_EQ(castles[direct_].corpsCommander, commander_);
    ReturnCastleToDirectRule(direct_);
    ReturnCastleToDirectRule(corpsCastle_);
    EXPECT_EQ(castles[corpsCastle_].corpsCommander, 0);
    ReassignCastleFollowers(man_);
    ReassignCastleFollowers(hisMan_);
    EXPECT_EQ(persons[man_].homeCastle, direct_);
    EXPECT_EQ(CastleAdditionPrice(corpsCastle_), 500);
    int32_t flags[kCorpsMenuEntries];
    GetCorpsMenuAvailability(man_, flags);
    EXPECT_EQ(flags[corpsRequestLordship], 1);
    ListRow rows[kCorpsListRows];
    EXPECT_EQ(BuildCorpsRows(rows), 2);
}

TEST(CorpsPolicy, StepsFreeDefenceTransportAndAStrayValueStartsAtFree) {
    const int cases[][2] = {{policyFree, policyDefend}, {policyDefend, policyTransport}, {policyTransport, policyFree},
                            {policyManual, policyFree}, {9, policyFree}, {-2, policyFree}};
    for (const auto& c : cases) EXPECT_EQ(NextCorpsPolicy(c[0]), c[1]) << c[0];
}

}  // namespace
