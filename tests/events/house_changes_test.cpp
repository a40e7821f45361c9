// A lord founding his own house: what goes with him, who goes back to the
// master who lent him, and when there is no room for another house.
#include "events/house_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/succession.h"
#include "domestic/magistrates.h"

#include "kit/headless.h"
#include "shell/settings.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/house.h"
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

// The head's castle has its three guard places filled: the officer going back
// there keeps his guard duty, a fourth holder waiting for a place, and the
// follower, whose castle goes with the new house, keeps his.
TEST_F(IndependenceTest, TheLentOfficerTakesHisMagistrateDutyBackToHisMaster) {
    persons[lent_].duty = persons[follower_].duty = dutyGuard;
    for (int k = 0; k < kMagistratePlaces; ++k)
        persons[world_.AddPerson(old_, seat_, statusRetainer, {.superior = head_})].duty = dutyGuard;
    RecomputePosts();

    ASSERT_GT(DeclareIndependence(rebel_, 1), 0);
    RecountWorld();

    EXPECT_EQ(persons[lent_].homeCastle, seat_);
    EXPECT_EQ(persons[lent_].duty, dutyGuard);
    EXPECT_EQ(persons[follower_].duty, dutyGuard);
    EXPECT_EQ(CheckWorldInvariants(), "");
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
