// Handing a castle's soldiers, horses and guns to the persons standing in it,
// one at a time or to all of the house at once.
#include <gtest/gtest.h>

#include "domestic/troop_assignment.h"
#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace {

using testing_support::TestWorld;

class TroopAssignmentTest : public ::testing::Test {
protected:
    // Horses and guns are set to 5000 so that the grade limit, not the castle's stock, cuts them
    // in the tests below.
    void SetUp() override {
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_, scaleLarge);
        lord_ = world_.AddPerson(house_, castle_, statusCastleLord);
        Castle& c = castles[castle_];
        c.troops = 1000;
        c.training = 60;
        c.horses = 5000;
        c.guns = 5000;
        uiState.selectedCastle = castle_;
        uiState.actingPerson = lord_;
    }

    TestWorld world_;
    int house_ = 0, castle_ = 0, lord_ = 0;
};

// The officer's 650 rise to his limit of 700, taking 50 from the castle. Training merges by
// weight: (650 × 90 + 50 × 60) / 700 = 61500 / 700 = 87.9, kept as 87.
TEST_F(TroopAssignmentTest, SoldiersFillThePersonUpToHisGradeAndMergeTheirTraining) {
    const int officer = world_.AddPerson(house_, castle_, statusRetainer, {.grade = gradeSamuraiGeneral});
    persons[officer].troops = 650;
    persons[officer].training = 90;
    AssignTroopsToRetainer(castle_, officer, assignSoldiers);
    EXPECT_EQ(persons[officer].troops, 700);
    EXPECT_EQ(persons[officer].training, 87);
    EXPECT_EQ(castles[castle_].troops, 950);
}

// One limit from classLimits caps horses and guns alike for the same grade.
TEST_F(TroopAssignmentTest, HorsesAndGunsAreCappedByTheSameGradeLimit) {
    const int officer = world_.AddPerson(house_, castle_, statusRetainer, {.grade = gradeNone});
    AssignTroopsToRetainer(castle_, officer, assignHorses);
    AssignTroopsToRetainer(castle_, officer, assignGuns);
    EXPECT_EQ(persons[officer].horses, classLimits[gradeNone]);
    EXPECT_EQ(persons[officer].guns, classLimits[gradeNone]);
    EXPECT_EQ(castles[castle_].horses, 5000 - classLimits[gradeNone]);
    // Horses brought from elsewhere above the limit are kept, and no more come.
    persons[officer].horses = 800;
    AssignTroopsToRetainer(castle_, officer, assignHorses);
    EXPECT_EQ(persons[officer].horses, 800);
    EXPECT_EQ(castles[castle_].horses, 5000 - classLimits[gradeNone]);
}

// A senior elder's limit is 1000 here, so the move is the least of the castle's stock, the room
// left under the limit and the amount asked, and never below 0.
TEST_F(TroopAssignmentTest, AnAmountIsCutToTheCastleAndTheRoom) {
    const int officer = world_.AddPerson(house_, castle_, statusRetainer, {.grade = gradeSeniorElder});
    struct Case {
        int castleTroops, held, asked;
        int moved;
    };
    const Case cases[] = {
        {1000, 0, 300, 300},
        {200, 0, 300, 200},
        {1000, 900, 300, 100},
        {1000, 1000, 300, 0},
        {1000, 0, -30, 0},
        {0, 0, 300, 0},
    };
    // Traced: 900 held leaves room for 100 of the 300 asked, and 200 in the castle allow only 200.
    // A negative request or an empty castle moves nothing.
    for (const Case& k : cases) {
        castles[castle_].troops = k.castleTroops;
        persons[officer].troops = k.held;
        EXPECT_EQ(AssignTroopAmount(castle_, officer, assignSoldiers, k.asked), k.moved);
        EXPECT_EQ(castles[castle_].troops, k.castleTroops - k.moved);
        EXPECT_EQ(persons[officer].troops, k.held + k.moved);
    }
    // Kind 3 is not an assignment kind and personLimit names no person; neither moves anything.
    EXPECT_EQ(AssignTroopAmount(castle_, officer, 3, 100), 0);
    EXPECT_EQ(AssignTroopAmount(castle_, personLimit, assignSoldiers, 100), 0);
}

// The retainers are added out of strength order, so the result shows that strength, not id,
// decides who is served first.
TEST_F(TroopAssignmentTest, AllToTheMaximumServesTheStrongestFirst) {
    persons[lord_].troops = classLimits[gradeHouseHead];  // already full
    const int second = world_.AddPerson(house_, castle_, statusRetainer,
                                        {.grade = gradeSeniorElder, .leadership = 80, .valor = 80});
    const int third = world_.AddPerson(house_, castle_, statusRetainer,
                                       {.grade = gradeSeniorElder, .leadership = 40, .valor = 40});
    const int first = world_.AddPerson(house_, castle_, statusRetainer,
                                       {.grade = gradeSeniorElder, .leadership = 90, .valor = 90});
    const int visitor = world_.AddPerson(world_.AddHouse(), castle_, statusRetainer, {.grade = gradeSeniorElder});
    persons[second].troops = 900;
    castles[castle_].troops = 1500;
    // Worked: the lord is already full. The strongest takes 1000, the next tops his 900 up by 100,
    // the weakest gets the remaining 400 of 1500, and the visitor of another house gets none.
    AssignAllTroopsToMaximum(castle_, assignSoldiers);
    EXPECT_EQ(persons[first].troops, 1000);
    EXPECT_EQ(persons[second].troops, 1000);
    EXPECT_EQ(persons[third].troops, 400);
    EXPECT_EQ(persons[visitor].troops, 0);
    EXPECT_EQ(castles[castle_].troops, 0);
}

// On the player's turn, the castle's total is recomputed at once from the garrison and the persons
// there.
TEST_F(TroopAssignmentTest, OnThePlayersTurnTheTotalsFollowAtOnce) {
    world_.SetPlayer(lord_);
    const int officer = world_.AddPerson(house_, castle_, statusRetainer, {.grade = gradeSeniorElder});
    castles[castle_].totalTroops = 0;
    AssignTroopsToRetainer(castle_, officer, assignSoldiers);
    EXPECT_EQ(castles[castle_].totalTroops, 1000) << "the garrison's 0 and the officer's 1000";
}

// All to the maximum on the player's turn: the men are handed out strongest
// first, and the totals stand as the last hand-out leaves them.
TEST_F(TroopAssignmentTest, AllToTheMaximumOnThePlayersTurnLeavesTheTotalsAsTheLastHandOut) {
    world_.SetPlayer(lord_);
    persons[lord_].troops = classLimits[persons[lord_].grade];
    // Leadership alone separates them: 90 is served before 30.
    const int weak = world_.AddPerson(house_, castle_, statusRetainer, {.grade = gradeSeniorElder, .leadership = 30});
    const int strong = world_.AddPerson(house_, castle_, statusRetainer, {.grade = gradeSeniorElder, .leadership = 90});
    castles[castle_].troops = 1500;
    castles[castle_].totalTroops = 0;
    AssignAllTroopsToMaximum(castle_, assignSoldiers);
    EXPECT_EQ(persons[strong].troops, 1000);
    EXPECT_EQ(persons[weak].troops, 500);
    EXPECT_EQ(castles[castle_].troops, 0);
    // The castle's 1500, now held by the two retainers, plus the lord's full limit.
    EXPECT_EQ(castles[castle_].totalTroops, 1500 + persons[lord_].troops);
}

}  // namespace
