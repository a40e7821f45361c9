// Persons for tasks: the computer's choice among the candidates and the
// staff officer's forecasts.
#include "world/task_persons.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "tests/driver/test_world.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// Fixture for the task-person rules. skillDefs and effectDefs are process-wide, so they are zeroed
// both before and after each test, and rows written here cannot leak out. Each test gets a fresh
// house, castle and daimyo lord.
class TaskPersonsRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
        lord_ = world_.AddPerson(house_, castle_, statusDaimyo);
    }
    void TearDown() override {
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
    }

    TestWorld world_;
    int house_ = 0, castle_ = 0, lord_ = 0;
};

TEST_F(TaskPersonsRuleTest, PickBestCandidateSkipsUnavailableRowsAndStopsAtTheEnd) {
    // Static storage keeps these personLimit-sized arrays off the stack. rows is zeroed by the
    // memset that follows.
    static ListRow rows[personLimit];
    static int32_t scores[personLimit];
    std::memset(rows, 0, sizeof rows);
    // Row 0 has the top score of 300 but state 1, so it is skipped. Row 3 keeps id 0 and ends the
    // list, so row 4 with 500 is never read. Of rows 1 and 2, row 2 wins with 20 over 10, and its
    // id 5 is returned.
    rows[0].id = 4;
    rows[0].state = 1;
    rows[1].id = 7;
    rows[2].id = 5;
    rows[4].id = 9;  // past the end of the list
    scores[0] = 300;
    scores[1] = 10;
    scores[2] = 20;
    scores[4] = 500;
    EXPECT_EQ(PickBestCandidate(lord_, rows, scores), 5);
    // Once rows 1 and 2 are unavailable too, no row is left, and the result is 0.
    rows[1].state = rows[2].state = 1;
    EXPECT_EQ(PickBestCandidate(lord_, rows, scores), 0);
}

TEST_F(TaskPersonsRuleTest, AStrongStaffOfficerWithInsightIsAlwaysRight) {
    const int staff = world_.AddPerson(house_, castle_, statusRetainer, {.superior = lord_, .politics = 120});
    gameHeader.staffOfficer = staff;
    // This chain gives insight: skill 30 points through effect1 at effect 90, whose category is
    // special skill, and slot 0 of the officer's skills holds skill 30.
    effectDefs[90].category = categorySpecialSkill;
    skillDefs[30].effect1 = 90;
    personSkills[staff].skill[0] = 30;
    KitSrand(7);
    // With politics 120 and insight, 200 draws in a row from seed 7 must all come out right;
    // ASSERT stops at the first miss.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(IsStaffPredictionCorrect(2), 1);
    gameHeader.staffOfficer = 0;
    // With no staff officer set, every forecast is wrong.
    EXPECT_EQ(IsStaffPredictionCorrect(2), 0);
}

TEST_F(TaskPersonsRuleTest, AForecastIsRightByTheAskedAbilityUpTo85WithInsightAndForty) {
    struct Case {
        int kind;
        bool insight;
        int limit;  // right when the draw % 1410 falls below
    } cases[] = {
        {0, false, 900},   // leadership 50 + 40
        {1, false, 1250},  // intellect 110, counted as 85, + 40
        {2, true, 1000},   // politics 30 + 30 + 40
    };
    const int staff = world_.AddPerson(house_, castle_, statusRetainer,
                                       {.superior = lord_, .leadership = 50, .intellect = 110, .politics = 30});
    gameHeader.staffOfficer = staff;
    effectDefs[90].category = categorySpecialSkill;
    skillDefs[30].effect1 = 90;
    for (const Case& c : cases) {
        // Skill 0 in slot 0 is no skill, so these cases run without insight.
        personSkills[staff].skill[0] = c.insight ? 30 : 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            KitSrand(seed);
            // The expected result is computed from the first draw after seeding. Reseeding then
            // makes the function's own draw the same value, so the expectation follows its
            // threshold exactly; for kind 0, 900 of every 1410 values are right.
            const int right = KitRand() % 1410 < c.limit ? 1 : 0;
            KitSrand(seed);
            EXPECT_EQ(IsStaffPredictionCorrect(c.kind), right) << "kind " << c.kind << " seed " << seed;
        }
    }
}

}  // namespace
