// A masterless person's castle taking: the march on the castle where he
// stands, and the house he founds when he wins or the service he loses when
// he is beaten; a winning uprising's house.
#include "events/castle_taking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/war_outcome.h"
#include "events/uprisings.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::CheckWarTablesCleared;
using testing_support::CheckWorldInvariants;
using testing_support::RecountWorld;
using testing_support::TestWorld;

// 柘植, masterless with one companion, stands in 葛城's 黒岩城.
class CastleTakingTest : public ::testing::Test {
public:
    // The looped tests below call SetUp again by hand after reassigning world_, so it must rebuild
    // everything from scratch. It reseeds the random generator and zeroes the battle unit table
    // and war state before any house or person is added, so every pass starts from the same world.
    void SetUp() override {
        // A fixed seed makes any random draws repeat from run to run, which the exact gold,
        // support and troop figures asserted below depend on.
        KitSrand(5);
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        gameHeader.captureRate = rateNone;
        owner_ = world_.AddHouse("葛城");
        castle_ = world_.AddCastle(owner_, scaleSmall, 100, 100, "黒岩城");
        seat_ = world_.AddCastle(owner_, scaleLarge, 300, 100);
        head_ = world_.AddPerson(owner_, seat_, statusDaimyo);
        // His family name is the one the tests expect in the name of any house he heads, with 家
        // appended.
        taker_ = world_.AddPerson(0, castle_, statusMasterless, {.leadership = 80, .familyName = "柘植"});
        // The companion follows the taker through superior. A taking carries him into the
        // temporary house, and a lost one leaves him masterless and following the taker again.
        companion_ = world_.AddPerson(0, castle_, statusMasterless, {.superior = taker_});
        persons[taker_].fame = 300;
        persons[taker_].actionPoints = 200;
        // StartCastleTaking takes no arguments. The tests expect it to act for
        // uiState.actingPerson, and to move mainState on from strategyTurn when it starts a war.
        uiState.actingPerson = taker_;
        uiState.mainState = GameState::strategyTurn;
        // The recount is done once the persons are in place. Tests that add persons later call it
        // again before starting a war.
        RecountWorld();
    }

protected:
    TestWorld world_;
    // All of these are zero until SetUp fills them with the ids world_ hands out.
    int owner_ = 0, castle_ = 0, seat_ = 0, head_ = 0, taker_ = 0, companion_ = 0;
};

TEST_F(CastleTakingTest, TheTakerMarchesAtTheHeadOfTheTemporaryHouse) {
    // A nonzero return means the war was set up. The taker then heads the temporary uprising house
    // slot as daimyo, and his companion serves in it as a retainer.
    ASSERT_NE(StartCastleTaking(), 0);
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    EXPECT_EQ(warState.warKind, warCastleTaking);
    EXPECT_EQ(warState.battleCastle, castle_);
    EXPECT_EQ(houses[kUprisingHouse].head, taker_);
    EXPECT_STREQ(houseNames[kUprisingHouse], "柘植家");
    EXPECT_EQ(persons[taker_].status, statusDaimyo);
    EXPECT_EQ(persons[companion_].house, kUprisingHouse);
    EXPECT_EQ(persons[companion_].status, statusRetainer);
}

TEST_F(CastleTakingTest, NoFreeHouseSlotMeansNoTaking) {
    // Giving a head to every scenario house slot from 1 to kLastScenarioHouse leaves none free for
    // a new house. The start then returns 0 and leaves the taker masterless and the turn in
    // strategyTurn.
    for (int h = 1; h <= kLastScenarioHouse; ++h) houses[h].head = head_;
    EXPECT_EQ(StartCastleTaking(), 0);
    EXPECT_EQ(persons[taker_].status, statusMasterless);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
}

TEST_F(CastleTakingTest, AWonTakingFoundsAHouseAndALostOneLeavesEveryoneMasterless) {
    // There are four passes: computer or player taker, each with the war won and lost. The
    // automatic SetUp ran only once for the test, so each pass resets world_ and calls SetUp
    // itself.
    for (int player : {0, 1}) {
        for (int result : {int(resultAttackerWon), int(resultDefenderWon)}) {
            SCOPED_TRACE(testing::Message() << "player " << player << " result " << result);
            world_ = TestWorld();
            SetUp();
            ASSERT_NE(StartCastleTaking(), 0);
            // The player is set only after the start, so the start runs the computer's way and
            // only the outcome sees a played taker.
            if (player == 1) world_.SetPlayer(taker_);
            // ResolveWarOutcome reads the result from warState, so setting it here stands in for a
            // fought battle.
            warState.result = result;

            ResolveWarOutcome();

            const int house = persons[taker_].house;
            if (result == resultAttackerWon) {
                ASSERT_GT(house, 0);
                EXPECT_NE(house, kUprisingHouse);
                EXPECT_EQ(castles[castle_].house, house);
                EXPECT_EQ(castles[castle_].lord, taker_);
                // The castle's gold depends on who plays the taker: 5000 when he is the player's
                // and 15000 when he is the computer's.
                EXPECT_EQ(castles[castle_].gold, player == 1 ? 5000 : 15000);
                EXPECT_EQ(castles[castle_].popularSupport, 53);
                EXPECT_EQ(houses[house].head, taker_);
                EXPECT_STREQ(houseNames[house], "柘植家");
                // The founded house starts at friendship 0 with the house it took the castle from,
                // and that house's head bears a grudge against the taker.
                EXPECT_EQ(houseRelations[house][owner_].friendship, 0);
                EXPECT_EQ(persons[head_].grudgeTarget, taker_);
                EXPECT_EQ(persons[companion_].house, house);
                EXPECT_EQ(persons[companion_].status, statusRetainer);
            } else {
                EXPECT_EQ(house, 0);
                EXPECT_EQ(persons[taker_].status, statusMasterless);
                EXPECT_EQ(persons[companion_].house, 0);
                EXPECT_EQ(persons[companion_].status, statusMasterless);
                EXPECT_EQ(persons[companion_].superior, taker_);
                EXPECT_EQ(castles[castle_].house, owner_);
            }
            // Whichever way the war ends, the temporary house slot is left without a head.
            EXPECT_EQ(houses[kUprisingHouse].head, 0);
            // Their soldiers are spent; the training they marched with stays
            // until their next clamp.
            for (int p : {taker_, companion_}) {
                EXPECT_EQ(persons[p].troops, 0) << p;
                EXPECT_EQ(persons[p].training, 80) << p;
                EXPECT_EQ(persons[p].duty, dutyNone) << "masterless, they bring none: " << p;
            }
            EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
            // Each check returns text for every rule it finds broken. An empty concatenation
            // therefore means the world is consistent and the war tables are cleared.
            EXPECT_EQ(CheckWorldInvariants() + CheckWarTablesCleared(), "");
        }
    }
}

// A taker who followed another masterless man heads the house he founds
// serving nobody; beaten, he follows his leader again. Whoever is played.
TEST_F(CastleTakingTest, ATakerWhoFollowedAnotherHeadsHisHouseServingNobody) {
    // played 0 means nobody is the player, 1 the taker and 2 the leader he follows.
    for (int played : {0, 1, 2}) {
        for (int result : {int(resultAttackerWon), int(resultDefenderWon)}) {
            SCOPED_TRACE(testing::Message() << "played " << played << " result " << result);
            world_ = TestWorld();
            SetUp();
            const int leader = world_.AddPerson(0, castle_, statusMasterless);
            // The leader stays out of the march and must end masterless and houseless in every
            // case.
            persons[taker_].superior = leader;
            RecountWorld();
            ASSERT_NE(StartCastleTaking(), 0);
            if (played > 0) world_.SetPlayer(played == 1 ? taker_ : leader);
            warState.result = result;

            ResolveWarOutcome();

            const Person& taker = persons[taker_];
            if (result == resultAttackerWon) {
                ASSERT_GT(taker.house, 0);
                EXPECT_EQ(houses[taker.house].head, taker_);
                EXPECT_EQ(taker.status, statusDaimyo);
                EXPECT_EQ(taker.superior, 0);
            } else {
                EXPECT_EQ(taker.house, 0);
                EXPECT_EQ(taker.superior, leader);
            }
            // In both outcomes the taker ends with no dispatching master.
            EXPECT_EQ(taker.dispatchingMaster, 0);
            EXPECT_EQ(persons[leader].house, 0);
            EXPECT_EQ(persons[leader].status, statusMasterless);
            EXPECT_EQ(CheckWorldInvariants() + CheckWarTablesCleared(), "");
        }
    }
}

// 黒岩城's villagers rise and win: their leader's copy heads a new house in
// the castle, at odds with 葛城 and neutral towards 榎, and the uprising's
// temporary house and leader are gone.
TEST_F(CastleTakingTest, AWinningUprisingFoundsAHouseUnderItsLeader) {
    // A third house with its own daimyo and castle gives the new house a relation besides the one
    // with the owner. The test expects 50 with it and 0 with the owner.
    const int third = world_.AddHouse("榎");
    world_.AddPerson(third, world_.AddCastle(third), statusDaimyo);
    castles[castle_].gold = 2000;
    castles[castle_].provisions = 4000;
    castles[castle_].troopQuality = qualityNormal;
    // A return of 1 means the uprising was raised, with a temporary person at the head of
    // kUprisingHouse.
    ASSERT_EQ(StartUprisingBattle(castle_), 1);
    const int leader = houses[kUprisingHouse].head;
    ASSERT_GE(leader, kFirstTemporaryPerson);
    // The family name is copied now because resolving the outcome clears the temporary leader
    // (birthYear 0 below).
    const std::string family = familyNames[leader];
    warState.result = resultAttackerWon;

    ResolveUprisingOutcome();

    // The new lord is not the temporary leader. He must be a generic person who carries the
    // leader's family name.
    const int b = castles[castle_].lord;
    ASSERT_GE(b, kFirstGenericPerson);
    ASSERT_LE(b, kLastGenericPerson);
    const int n = persons[b].house;
    ASSERT_GT(n, 0);
    ASSERT_NE(n, kUprisingHouse);
    EXPECT_EQ(houses[n].head, b);
    EXPECT_EQ(std::string(houseNames[n]), family + "家");
    EXPECT_EQ(std::string(familyNames[b]), family);
    const Castle& k = castles[castle_];
    EXPECT_EQ(k.house, n);
    EXPECT_EQ(k.corpsCommander, 0);
    EXPECT_EQ(k.publicOrder, 70);
    EXPECT_EQ(k.popularSupport, 120);
    EXPECT_EQ(k.defense, 1000);
    // 12000 and 34000 are the 2000 and 4000 set above plus 10000 and 30000.
    EXPECT_EQ(k.gold, 12000);
    EXPECT_EQ(k.provisions, 34000);
    EXPECT_EQ(k.troops, 5000);
    EXPECT_EQ(k.training, 70) << "the leader's training";
    EXPECT_EQ(k.incomeRate, 40);
    const Person& head = persons[b];
    EXPECT_EQ(head.status, statusDaimyo);
    EXPECT_EQ(head.grade, gradeHouseHead);
    EXPECT_EQ(head.location, castle_);
    EXPECT_EQ(head.homeCastle, castle_);
    EXPECT_EQ(head.troops, 1000);
    EXPECT_EQ(head.training, 80);
    EXPECT_EQ(head.fief, 1000);
    EXPECT_EQ(head.duty, dutyNone) << "a leader made for the uprising holds none";
    for (int other : {owner_, third}) {
        const int expected = other == owner_ ? 0 : 50;
        EXPECT_EQ(houseRelations[n][other].friendship, expected) << other;
        EXPECT_EQ(houseRelations[other][n].friendship, expected) << other;
    }
    EXPECT_EQ(persons[leader].birthYear, 0) << "the temporary leader is cleared";
    EXPECT_EQ(houses[kUprisingHouse].head, 0);
    EXPECT_EQ(houseRelations[n][kUprisingHouse].friendship, 0) << "house 350's entries go with it";
}

// A recount of the posts while the uprising's army stands (a fallen man's
// death) has its leader serve the castle's lord; the house he founds is
// headed by nobody's man all the same.
TEST_F(CastleTakingTest, TheHeadOfAHouseAnUprisingFoundsServesNobody) {
    // With a lord in the castle, serving the owner's head, the recount has someone for the
    // uprising's leader to serve.
    const int lord = world_.AddPerson(owner_, castle_, statusCastleLord, {.superior = head_});
    RecountWorld();
    ASSERT_EQ(StartUprisingBattle(castle_), 1);
    const int leader = houses[kUprisingHouse].head;
    ASSERT_GE(leader, kFirstTemporaryPerson);
    // Recomputing posts mid-war makes the temporary leader the lord's man. The outcome must still
    // leave the founded house's head with superior 0.
    RecomputePosts();
    ASSERT_EQ(persons[leader].superior, lord);
    warState.result = resultAttackerWon;

    ResolveWarOutcome();

    const int b = castles[castle_].lord;
    ASSERT_GE(b, kFirstGenericPerson);
    const int n = persons[b].house;
    ASSERT_GT(n, 0);
    EXPECT_EQ(houses[n].head, b);
    EXPECT_EQ(persons[b].status, statusDaimyo);
    EXPECT_EQ(persons[b].superior, 0);
    EXPECT_EQ(persons[b].dispatchingMaster, 0);
    EXPECT_EQ(CheckWorldInvariants() + CheckWarTablesCleared(), "");
}

TEST_F(CastleTakingTest, AWinningUprisingWithoutALeaderRansacksTheCastle) {
    // No uprising was started here, so warState is filled by hand and there is no leader.
    // Population falls from 10000 to 8000, a fifth, and agriculture from 1000 to 600, two fifths,
    // and the castle is left with house 0.
    castles[castle_].population = 10000;
    castles[castle_].agriculture = 1000;
    warState.battleCastle = castle_;
    warState.result = resultAttackerWon;
    warState.defenderHouse = owner_;

    ResolveUprisingOutcome();

    EXPECT_EQ(castles[castle_].house, 0);
    EXPECT_EQ(castles[castle_].population, 8000);
    EXPECT_EQ(castles[castle_].agriculture, 600);
}

// A taking and an uprising at 黒岩城, held now by its own lord with a
// retainer, won and lost, played once by the computer in every part and once
// with the player in each: the player's person, his house and his castles
// end as the computer's would (the taker's gold and rice aside), and the
// player plays the same person after.
TEST_F(CastleTakingTest, ThePlayerInAnyPartOfATakingOrAnUprisingEndsWhereTheComputerWould) {
    // nobody is the baseline run with no player involved. Every other part makes that person the
    // player.
    enum Part { nobody, taker, companion, ownersHead, castleLord, lordsRetainer };
    struct Case {
        const char* name;
        bool taking;
        int result;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"a won taking", true, resultAttackerWon, {taker, companion, ownersHead, castleLord, lordsRetainer}},
        {"a lost taking", true, resultDefenderWon, {taker, companion, ownersHead, castleLord, lordsRetainer}},
        {"a won uprising", false, resultAttackerWon, {ownersHead, castleLord, lordsRetainer}},
        {"a lost uprising", false, resultDefenderWon, {ownersHead, castleLord, lordsRetainer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> computer;
        std::vector<Part> parts = c.parts;
        // nobody goes first, so the computer's standing is recorded before any player run is
        // compared with it.
        parts.insert(parts.begin(), nobody);
        for (Part part : parts) {
            SCOPED_TRACE(testing::Message() << "the player in part " << part);
            world_ = TestWorld();
            SetUp();
            const int lord = world_.AddPerson(owner_, castle_, statusCastleLord, {.superior = head_});
            const int retainer = world_.AddPerson(owner_, castle_, statusRetainer, {.superior = lord});
            RecountWorld();
            // Part nobody gives player 0, so SetPlayer is called with 0 for the computer run.
            const int player = part == taker        ? taker_
                               : part == companion  ? companion_
                               : part == ownersHead ? head_
                               : part == castleLord ? lord
                               : part == lordsRetainer ? retainer
                                                       : 0;
            // The player's own taking goes through his sortie screen: it is
            // launched as the computer's would be, then his.
            if (part != taker) world_.SetPlayer(player);
            // Uprising cases list no taker or companion parts. Only the owner's side can be played
            // in them.
            ASSERT_NE(c.taking ? StartCastleTaking() : StartUprisingBattle(castle_), 0);
            // The played taker is set after the start, as in the taking-only tests above.
            if (part == taker) world_.SetPlayer(player);
            warState.result = c.result;

            ResolveWarOutcome();

            EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
            // The player ends on the same person he started with, or on none in the computer run.
            EXPECT_EQ(gameHeader.playerPerson, player);
            if (part == nobody) {
                // The computer run's description is kept, and each later pass must yield the same
                // lines, so StandingDifferences returns an empty string.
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
