// A lord founding his own house: what goes with him, who goes back to the
// master who lent him, and when there is no room for another house.
#include "events/house_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/succession.h"
#include "domestic/magistrates.h"

#include "kit/headless.h"
#include "personal/castle_knowledge.h"
#include "shell/settings.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/new_game_rules.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::CheckWorldInvariants;
using testing_support::RecountWorld;
using testing_support::TestWorld;

// 鷲尾's corps commander 柘植 holds a castle and commands a lordless one and
// one with its own lord; a retainer and an officer lent by the head serve him.
class IndependenceTest : public ::testing::Test {
public:
    void SetUp() override {
        old_ = world_.AddHouse("鷲尾");
        seat_ = world_.AddCastle(old_);
        own_ = world_.AddCastle(old_);
        lordless_ = world_.AddCastle(old_);
        lorded_ = world_.AddCastle(old_);
        head_ = world_.AddPerson(old_, seat_, statusDaimyo);
        rebel_ = world_.AddPerson(old_, own_, statusCorpsCommander, {.superior = head_, .familyName = "柘植"});
        for (int c : {own_, lordless_, lorded_}) world_.AssignCorps(c, rebel_);
        otherLord_ = world_.AddPerson(old_, lorded_, statusCastleLord, {.superior = head_});
        follower_ = world_.AddPerson(old_, own_, statusRetainer, {.superior = rebel_});
        lent_ = world_.AddPerson(old_, own_, statusRetainer, {.superior = rebel_});
        persons[lent_].dispatchingMaster = head_;
        persons[rebel_].fame = 1000;
        RecomputePosts();
    }

protected:
    TestWorld world_;
    int old_ = 0, seat_ = 0, own_ = 0, lordless_ = 0, lorded_ = 0;
    int head_ = 0, rebel_ = 0, otherLord_ = 0, follower_ = 0, lent_ = 0;
};

TEST_F(IndependenceTest, TheLordTakesHisCastlesAndHisFollowersButNotALentOfficer) {
    const int house = DeclareIndependence(rebel_, 1);

    ASSERT_GT(house, 0);
    EXPECT_STREQ(houseNames[house], "柘植家");
    EXPECT_EQ(houses[house].head, rebel_);
    EXPECT_EQ(persons[rebel_].status, statusDaimyo);
    EXPECT_EQ(persons[rebel_].fame, 1200);
    EXPECT_EQ(persons[rebel_].notoriety, 0);
    EXPECT_EQ(castles[own_].house, house);
    EXPECT_EQ(castles[lordless_].house, house);
    // The lord of the other corps castle serves the rebel and goes with his castle.
    EXPECT_EQ(castles[lorded_].house, house);
    EXPECT_EQ(persons[otherLord_].house, house);
    EXPECT_EQ(persons[follower_].house, house);
    EXPECT_EQ(persons[lent_].house, old_);
    EXPECT_EQ(persons[lent_].superior, head_);
    EXPECT_EQ(houseRelations[house][old_].friendship, 0);
    EXPECT_EQ(persons[head_].grudgeTarget, rebel_);
    EXPECT_EQ(persons[rebel_].grudgeTarget, head_);
    EXPECT_EQ(affinity[rebel_][head_], 0);
    RecountWorld();
    EXPECT_EQ(CheckWorldInvariants(), "");
}

// Whoever goes over with the rebel keeps his magistrate duty where the
// castle he stands in goes over with him, for the lord who named him still
// rules it: the rebel and his men in his castle, one of his men in the
// lordless castle of his corps, the lord of the other corps castle and that
// lord's man. One of his men who stands in a castle that stays (the old
// house's, or a third house's he visits) arrives without his. The officer
// lent to him goes back to the head with his duty; the nameless officer, who
// moves with nobody, is left as he was. The player may be any of them.
TEST_F(IndependenceTest, WhoeverStandsInACastleThatGoesOverWithHimKeepsHisDuty) {
    enum Part { nobody, theRebel, hisFollower, theLordOfHisCorps, thatLordsMan, aVisitor };
    for (int part = nobody; part <= aVisitor; ++part) {
        world_ = TestWorld();
        SetUp();
        const int third = world_.AddHouse("榎");
        const int thirdSeat = world_.AddCastle(third);
        world_.AddPerson(third, thirdSeat, statusDaimyo);
        const int followersMan = world_.AddPerson(old_, own_, statusRetainer, {.superior = follower_});
        const int lordsMan = world_.AddPerson(old_, lorded_, statusRetainer, {.superior = otherLord_});
        const int inLordless = world_.AddPerson(old_, own_, statusRetainer, {.superior = rebel_});
        const int atOldSeat = world_.AddPerson(old_, own_, statusRetainer, {.superior = rebel_});
        const int atThirdSeat = world_.AddPerson(old_, own_, statusRetainer, {.superior = rebel_});
        const int players[] = {0, rebel_, follower_, otherLord_, lordsMan, atOldSeat};
        world_.SetPlayer(players[part]);
        RecomputePosts();
        // Visiting: they stand away from the castle they live in.
        persons[inLordless].location = lordless_;
        persons[atOldSeat].location = seat_;
        persons[atThirdSeat].location = thirdSeat;
        Person& nameless = persons[kNamelessPerson];
        const Person namelessBefore = nameless;
        nameless.state = personActive;
        nameless.house = old_;
        nameless.location = own_;
        const int everyone[] = {rebel_, follower_, followersMan, otherLord_, lordsMan, inLordless, lent_,
                                atOldSeat, atThirdSeat, kNamelessPerson};
        for (int p : everyone) persons[p].duty = dutyGuard;

        const int house = DeclareIndependence(rebel_, 1);
        ASSERT_GT(house, 0) << part;

        for (int p : {rebel_, follower_, followersMan, otherLord_, lordsMan, inLordless, atOldSeat, atThirdSeat})
            EXPECT_EQ(persons[p].house, house) << part << ", person " << p;
        for (int p : {rebel_, follower_, followersMan, otherLord_, lordsMan, inLordless, lent_})
            EXPECT_EQ(persons[p].duty, dutyGuard) << part << ", person " << p;
        for (int p : {atOldSeat, atThirdSeat}) EXPECT_EQ(persons[p].duty, dutyNone) << part << ", person " << p;
        EXPECT_EQ(persons[lent_].house, old_) << part;
        EXPECT_EQ(nameless.house, old_) << part;
        EXPECT_EQ(nameless.duty, dutyGuard) << part;
        nameless = namelessBefore;
        RecountWorld();
        for (int p : {rebel_, follower_, followersMan, otherLord_, lordsMan, inLordless})
            EXPECT_EQ(persons[p].duty, dutyGuard) << part << ", person " << p << " after the month end";
        EXPECT_EQ(persons[lent_].homeCastle, seat_) << part;
        EXPECT_EQ(CheckWorldInvariants(), "") << part;
    }
}

// Into no house a castle lord takes his castle with him, yet no duty is held
// out of every house: he leaves his behind.
TEST_F(IndependenceTest, MovedIntoNoHouseALordLeavesHisDutyThoughHisCastleGoesWithHim) {
    persons[otherLord_].duty = dutyGuard;
    MovePersonToHouse(0, 0, otherLord_);
    EXPECT_EQ(persons[otherLord_].house, 0);
    EXPECT_EQ(castles[lorded_].house, 0);
    EXPECT_EQ(persons[otherLord_].duty, dutyNone);
}

// Moved into a house with nobody named as the lord he moves under, a man
// lent out by any master goes back to that master with his duty; one not
// lent out changes house and leaves his duty behind.
TEST_F(IndependenceTest, MovedUnderNobodyALentManGoesBackWithHisDuty) {
    const int other = world_.AddHouse("梶");
    world_.AddPerson(other, world_.AddCastle(other), statusDaimyo);
    persons[lent_].duty = persons[follower_].duty = dutyGuard;

    MovePersonToHouse(other, 0, lent_);
    MovePersonToHouse(other, 0, follower_);

    EXPECT_EQ(persons[lent_].house, old_);
    EXPECT_EQ(persons[lent_].superior, head_);
    EXPECT_EQ(persons[lent_].duty, dutyGuard);
    EXPECT_EQ(persons[follower_].house, other);
    EXPECT_EQ(persons[follower_].duty, dutyNone);
}

// A man lent to the rebel by one who died or went masterless earlier in the
// turn has nobody to go back to: he goes into the new house as the rebel's
// own men do, a castle lord with his castle, and keeps his duty, for the
// castle he stands in goes over with him. A
// lender gone over to another house takes a plain retainer back, and into
// that house when the posts are next settled. The player may be the rebel,
// the lent man or the lender.
TEST_F(IndependenceTest, AManWhoseLenderHasLeftTheHouseGoesWithTheRebelAsHisOwnMenDo) {
    enum Player { nobody, theRebel, theMan, theLender };
    struct Case {
        const char* route;
        TestWorld::Departure how;
        bool castleLord;  // the lent man is the castle lord of the rebel's corps, else a retainer
        Player player;
    };
    const Case cases[] = {
        {"a retainer whose lender died", TestWorld::departDied, false, nobody},
        {"a retainer whose lender went masterless", TestWorld::departWentMasterless, false, nobody},
        {"the player, whose lender died", TestWorld::departDied, false, theMan},
        {"the player lent him and went masterless", TestWorld::departWentMasterless, false, theLender},
        {"the player breaks away; the retainer's lender went masterless", TestWorld::departWentMasterless,
         false, theRebel},
        {"a castle lord whose lender died", TestWorld::departDied, true, nobody},
        {"the player, a castle lord, whose lender went masterless", TestWorld::departWentMasterless, true,
         theMan},
        {"a retainer whose lender went over", TestWorld::departWentOver, false, nobody},
    };
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int rival = world_.AddHouse("梶");
        const int rivalSeat = world_.AddCastle(rival);
        world_.AddPerson(rival, rivalSeat, statusDaimyo);
        const int lender = world_.AddPerson(old_, seat_, statusRetainer, {.superior = head_});
        const int man = c.castleLord ? otherLord_ : lent_;
        const int hisMan = world_.AddPerson(old_, persons[man].homeCastle, statusRetainer, {.superior = man});
        persons[man].dispatchingMaster = lender;
        persons[man].duty = dutyGuard;
        const int players[] = {0, rebel_, man, lender};
        world_.SetPlayer(players[c.player]);
        ASSERT_EQ(persons[man].superior, rebel_) << c.route;
        world_.Depart(lender, c.how, rival, rivalSeat);

        const int house = DeclareIndependence(rebel_, 1);
        ASSERT_GT(house, 0) << c.route;

        const Person& m = persons[man];
        const bool over = c.how == TestWorld::departWentOver;
        EXPECT_EQ(m.dispatchingMaster, 0) << c.route;
        if (over) {
            EXPECT_EQ(m.superior, lender) << c.route;
        } else {
            EXPECT_EQ(m.house, house) << c.route;
            EXPECT_EQ(m.superior, rebel_) << c.route;
            EXPECT_EQ(m.duty, dutyGuard) << c.route;
            EXPECT_EQ(m.status, c.castleLord ? statusCastleLord : statusRetainer) << c.route;
            EXPECT_EQ(m.homeCastle, c.castleLord ? lorded_ : own_) << c.route;
            if (c.castleLord) {
                EXPECT_EQ(castles[lorded_].lord, man) << c.route;
                EXPECT_EQ(castles[lorded_].house, house) << c.route;
            }
        }
        RecountWorld();
        const int expectedHouse = over ? rival : house;
        EXPECT_EQ(m.house, expectedHouse) << c.route << " after the month end";
        EXPECT_EQ(persons[hisMan].house, expectedHouse) << c.route << " after the month end";
        EXPECT_EQ(persons[hisMan].superior, man) << c.route << " after the month end";
        EXPECT_EQ(CheckWorldInvariants(), "") << c.route;
    }
}

TEST_F(IndependenceTest, AFallenHousesLentOfficerFollowsTheManHeServedIntoHisNewHouse) {
    DestroyHouse(old_, 0, 1);
    EXPECT_EQ(persons[lent_].status, statusMasterless);
    EXPECT_EQ(persons[lent_].dispatchingMaster, 0);

    // The man he served takes a castle and founds a house with his band.
    const int house = world_.AddHouse("梶");
    persons[rebel_].house = house;
    persons[rebel_].status = statusDaimyo;
    houses[house].head = rebel_;
    castles[own_].house = house;
    castles[own_].lord = rebel_;
    MoveFollowersToHouse(rebel_, house);
    RecomputePosts();
    EXPECT_EQ(persons[lent_].house, house);
    EXPECT_EQ(persons[lent_].status, statusRetainer);
    RecountWorld();
    EXPECT_EQ(CheckWorldInvariants(), "");
}

// Founding a house writes nothing into its slot's knowledge of castles: a
// house founded where a fallen one stood knows nothing of what that one knew.
TEST_F(IndependenceTest, AHouseFoundedInAFallenHousesSlotKnowsNoCastle) {
    const int fallen = world_.AddHouse("葛城");
    world_.AddPerson(fallen, world_.AddCastle(fallen), statusDaimyo);
    castleKnowledge[fallen][seat_] = 5;
    castleKnowledge[fallen][lorded_] = 2;
    DestroyHouse(fallen, 0, 1);

    const int house = DeclareIndependence(rebel_, 1);

    ASSERT_EQ(house, fallen);
    for (int c = 1; c <= kLastCastle; ++c) EXPECT_EQ(castleKnowledge[house][c], 0) << c;
}

// A house founded where a fallen one stood keeps nothing of it, yet stands
// no worse than one founded in a slot no house has used, under every rule a
// new game can switch: it knows the castles such a house knows, stands with
// each local power and each house as such a house stands, and nobody aims at
// it. Two of the head's corps commanders break away after the fall: the
// first into the fallen house's slot, the second into an unused one.
TEST_F(IndependenceTest, AHouseInAFallenHousesSlotStandsAsOneInAnUnusedSlot) {
    const struct {
        const char* rules;
        int revealAll, powersForbidden, housesForbidden;
        bool monthEndPassed, played;
    } cases[] = {
        {"no rule switched", 0, 0, 0, true, false},
        {"every castle revealed", 1, 0, 0, true, false},
        {"every castle revealed, before the first month end", 1, 0, 0, false, false},
        {"dealings with the local powers forbidden", 0, 1, 0, true, false},
        {"dealings between houses forbidden", 0, 0, 1, true, false},
        {"every rule switched", 1, 1, 1, true, false},
        {"every rule switched, the player founding", 1, 1, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        world_ = TestWorld();
        SetUp();
        const int fallen = world_.AddHouse("葛城");
        const int fallenSeat = world_.AddCastle(fallen);
        world_.AddPerson(fallen, fallenSeat, statusDaimyo);
        const int third = world_.AddHouse("榎");
        world_.AddPerson(third, world_.AddCastle(third), statusDaimyo);
        const int secondCastle = world_.AddCastle(old_);
        const int second = world_.AddPerson(old_, secondCastle, statusCorpsCommander, {.superior = head_});
        world_.AssignCorps(secondCastle, second);
        // Three powers, the pirates at the fallen house's seat. Every house
        // slot starts at 50 with each power, the house holding its castle at
        // 80, as the world's scenarios are written.
        const int kinds[] = {powerCourt, powerPirates, powerNinja};
        for (int p = 1; p <= 3; ++p) {
            localPowers[p].kind = kinds[p - 1];
            localPowers[p].location = p == 2 ? fallenSeat : seat_;
            for (int h = 1; h <= kLastHouse; ++h) powerRelations[h][p].friendship = 50;
            powerRelations[castles[localPowers[p].location].house][p].friendship = 80;
        }
        powerRelations[fallen][1].contribution = 400;
        houses[third].targetHouse = fallen;
        gameHeader.revealAllCastles = c.revealAll;
        gameHeader.powerDiplomacyForbidden = c.powersForbidden;
        gameHeader.daimyoDiplomacyForbidden = c.housesForbidden;
        ApplyNewGameRules(0);
        if (c.played) world_.SetPlayer(rebel_);
        // The fallen house had scouted; the month end's reveal comes first.
        castleKnowledge[fallen][seat_] = 5;
        castleKnowledge[fallen][lorded_] = 2;
        if (c.monthEndPassed && c.revealAll == 1) RevealAllCastles();
        DestroyHouse(fallen, third, 1);

        const int inFallen = DeclareIndependence(rebel_, 1);
        const int inUnused = DeclareIndependence(second, 1);
        ASSERT_EQ(inFallen, fallen);
        ASSERT_GT(inUnused, third);

        // Before the first month end an unused slot knows nothing yet.
        int unlike = 0, firstUnlike = 0;
        for (int k = 1; k <= kLastCastle; ++k) {
            const int a = castleKnowledge[inFallen][k], b = castleKnowledge[inUnused][k];
            if (c.monthEndPassed ? a == b : a >= b) continue;
            if (unlike++ == 0) firstUnlike = k;
        }
        EXPECT_EQ(unlike, 0) << "castles known otherwise, the first " << firstUnlike << ": "
                             << castleKnowledge[inFallen][firstUnlike] << " against "
                             << castleKnowledge[inUnused][firstUnlike];
        for (int p = 1; p <= 3; ++p) {
            const PowerRelation& a = powerRelations[inFallen][p];
            const PowerRelation& b = powerRelations[inUnused][p];
            EXPECT_EQ(a.friendship, b.friendship) << "power " << p;
            EXPECT_EQ(a.contribution, b.contribution) << "power " << p;
            EXPECT_EQ(a.treaty, b.treaty) << "power " << p;
            EXPECT_EQ(a.married, b.married) << "power " << p;
        }
        for (int h : {old_, third}) {
            EXPECT_EQ(houseRelations[inFallen][h].friendship, houseRelations[inUnused][h].friendship) << "house " << h;
            EXPECT_EQ(houseRelations[inFallen][h].treaty, houseRelations[inUnused][h].treaty) << "house " << h;
        }
        for (int h = 1; h <= kLastHouse; ++h) {
            EXPECT_NE(houses[h].targetHouse, inFallen) << "house " << h;
            EXPECT_NE(houses[h].targetHouse, inUnused) << "house " << h;
        }
        RecountWorld();
        EXPECT_EQ(CheckWorldInvariants(), "");
    }
}

// House 0 is no house: bringing it down changes none of its rows.
TEST_F(IndependenceTest, HouseZeroIsNeverBroughtDown) {
    castleKnowledge[0][seat_] = 7;
    powerRelations[0][1].friendship = 60;
    houseRelations[0][old_].friendship = 70;
    DestroyHouse(0, old_, 1);
    EXPECT_EQ(castleKnowledge[0][seat_], 7);
    EXPECT_EQ(powerRelations[0][1].friendship, 60);
    EXPECT_EQ(houseRelations[0][old_].friendship, 70);
    EXPECT_EQ(houses[old_].head, head_);
}

// Announced, the break costs the rebel 500 notoriety; the house he founds
// starts from half his fame and notoriety, neutral towards every other house
// but the one he left.
TEST_F(IndependenceTest, AnAnnouncedBreakAddsNotorietyAndGreetsTheOtherHouses) {
    testing_support::HeadlessGame game;
    HeadlessSetRasterizing(0);
    settings.soundEffectsOff = 1;
    const int third = world_.AddHouse("榎");
    world_.AddPerson(third, world_.AddCastle(third), statusDaimyo);
    persons[rebel_].notoriety = 200;

    const int house = DeclareIndependence(rebel_, 0);

    ASSERT_GT(house, 0);
    EXPECT_EQ(houses[house].fame, (1000 + 200) / 2);
    EXPECT_EQ(persons[rebel_].fame, 1200);
    EXPECT_EQ(persons[rebel_].notoriety, 700);
    EXPECT_EQ(persons[rebel_].grade, gradeHouseHead);
    for (int other : {old_, third}) {
        const int expected = other == old_ ? 0 : 50;
        EXPECT_EQ(houseRelations[house][other].friendship, expected) << other;
        EXPECT_EQ(houseRelations[other][house].friendship, expected) << other;
    }
}

// The break's fame and notoriety are added whole to a rebel near the top:
// only the houses' fame is held to its range at the break.
TEST_F(IndependenceTest, TheBreakAddsFameAndNotorietyToTheRebelUnclamped) {
    testing_support::HeadlessGame game;
    HeadlessSetRasterizing(0);
    settings.soundEffectsOff = 1;
    persons[rebel_].fame = 9900;
    persons[rebel_].notoriety = 9800;

    const int house = DeclareIndependence(rebel_, 0);

    ASSERT_GT(house, 0);
    EXPECT_EQ(houses[house].fame, (9900 + 9800) / 2);
    EXPECT_EQ(persons[rebel_].fame, 10100);
    EXPECT_EQ(persons[rebel_].notoriety, 10300);
}

TEST_F(IndependenceTest, WithEveryHouseSlotTakenNothingChanges) {
    for (int h = 1; h <= kLastScenarioHouse; ++h) houses[h].head = head_;
    EXPECT_EQ(DeclareIndependence(rebel_, 1), 0);
    EXPECT_EQ(persons[rebel_].house, old_);
    EXPECT_EQ(castles[own_].house, old_);
}

// The corps commander breaks away, announced (a lord's own break at the
// month end) and silent (in a historical event), played once by the computer
// in every part and once with the player in each: the player's person, his
// house and his castles end as the computer's would, and the player plays the
// same person after.
TEST_F(IndependenceTest, ThePlayerInAnyPartOfABreakEndsWhereTheComputerWould) {
    testing_support::HeadlessGame game;
    HeadlessSetRasterizing(0);
    enum Part { nobody, rebel, head, lordInHisCorps, follower, followersMan, lent, headsMan };
    const char* const names[] = {"nobody", "the rebel", "the head he leaves", "the lord in his corps",
                                 "his follower", "the follower's man", "the officer lent to him",
                                 "a man of the head in the rebel's castle"};
    for (int silent : {0, 1}) {
        SCOPED_TRACE(silent == 1 ? "silent" : "announced");
        std::vector<std::string> computer;
        for (int part = nobody; part <= headsMan; ++part) {
            SCOPED_TRACE(names[part]);
            world_ = TestWorld();
            SetUp();
            settings.soundEffectsOff = 1;
            const int extras[] = {world_.AddPerson(old_, own_, statusRetainer, {.superior = follower_}),
                                  world_.AddPerson(old_, own_, statusRetainer, {.superior = head_})};
            const int players[] = {0, rebel_, head_, otherLord_, follower_, extras[0], lent_, extras[1]};
            const int player = players[part];
            world_.SetPlayer(player);

            ASSERT_GT(DeclareIndependence(rebel_, silent), 0);

            EXPECT_EQ(gameHeader.playerPerson, player);
            if (player == 0) {
                computer = testing_support::DescribeStanding();
                continue;
            }
            EXPECT_EQ(testing_support::StandingDifferences("with the computer", computer, "with the player",
                                                           testing_support::DescribeStanding()),
                      "");
        }
    }
}

}  // namespace
