// A masterless person's castle taking: the march on the castle where he
// stands, and the house he founds when he wins or the service he loses when
// he is beaten; a winning uprising's house.
#include "events/castle_taking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    void SetUp() override {
        KitSrand(5);
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        gameHeader.captureRate = rateNone;
        owner_ = world_.AddHouse("葛城");
        castle_ = world_.AddCastle(owner_, scaleSmall, 100, 100, "黒岩城");
        seat_ = world_.AddCastle(owner_, scaleLarge, 300, 100);
        head_ = world_.AddPerson(owner_, seat_, statusDaimyo);
        taker_ = world_.AddPerson(0, castle_, statusMasterless, {.leadership = 80, .familyName = "柘植"});
        companion_ = world_.AddPerson(0, castle_, statusMasterless, {.superior = taker_});
        persons[taker_].fame = 300;
        persons[taker_].actionPoints = 200;
        uiState.actingPerson = taker_;
        uiState.mainState = GameState::strategyTurn;
        RecountWorld();
    }

protected:
    TestWorld world_;
    int owner_ = 0, castle_ = 0, seat_ = 0, head_ = 0, taker_ = 0, companion_ = 0;
};

TEST_F(CastleTakingTest, TheTakerMarchesAtTheHeadOfTheTemporaryHouse) {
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
    for (int h = 1; h <= kLastScenarioHouse; ++h) houses[h].head = head_;
    EXPECT_EQ(StartCastleTaking(), 0);
    EXPECT_EQ(persons[taker_].status, statusMasterless);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
}

TEST_F(CastleTakingTest, AWonTakingFoundsAHouseAndALostOneLeavesEveryoneMasterless) {
    for (int player : {0, 1}) {
        for (int result : {int(resultAttackerWon), int(resultDefenderWon)}) {
            SCOPED_TRACE(testing::Message() << "player " << player << " result " << result);
            world_ = TestWorld();
            SetUp();
            ASSERT_NE(StartCastleTaking(), 0);
            if (player == 1) world_.SetPlayer(taker_);
            warState.result = result;

            ResolveWarOutcome();

            const int house = persons[taker_].house;
            if (result == resultAttackerWon) {
                ASSERT_GT(house, 0);
                EXPECT_NE(house, kUprisingHouse);
                EXPECT_EQ(castles[castle_].house, house);
                EXPECT_EQ(castles[castle_].lord, taker_);
                EXPECT_EQ(castles[castle_].gold, player == 1 ? 5000 : 15000);
                EXPECT_EQ(castles[castle_].popularSupport, 53);
                EXPECT_EQ(houses[house].head, taker_);
                EXPECT_STREQ(houseNames[house], "柘植家");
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
            EXPECT_EQ(houses[kUprisingHouse].head, 0);
            // Their soldiers spent, they keep no training.
            EXPECT_EQ(persons[taker_].troops + persons[taker_].training, 0);
            EXPECT_EQ(persons[companion_].troops + persons[companion_].training, 0);
            EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
            EXPECT_EQ(CheckWorldInvariants() + CheckWarTablesCleared(), "");
        }
    }
}

TEST_F(CastleTakingTest, AWinningUprisingWithoutALeaderRansacksTheCastle) {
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

}  // namespace
