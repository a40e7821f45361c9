// How the training of a group of soldiers comes out when others join it.
#include <gtest/gtest.h>

#include "domestic/recruit_soldiers.h"

namespace {

// The cases fit the following. The share is added × 100 / count, rounded to a whole percent and
// capped at 1000. The merge is (training × 100 + addedTraining × share) / (100 + share), cut to a
// whole number. For example, 3000 men at 120 joined by 500 at 80 give a share of 17, and (12000 +
// 1360) / 117 = 114. A count of 0 or below yields the newcomers' training.
TEST(MergeTrainingLevels, TheNewcomersWeighByTheirShareAndNeverPullBelowTheLower) {
    struct Case {
        int count, added, training, addedTraining, merged;
        const char* what;
    };
    const Case cases[] = {
        {0, 50, 70, 80, 80, "no soldiers yet: the newcomers' training"},
        {100, 0, 70, 80, 70, "nobody joins"},
        {100, 100, 60, 80, 70, "as many again: the mean"},
        {100, 1, 60, 80, 60, "a share of 1 % barely counts"},
        {100, 2000, 100, 80, 81, "a share above 1000 % counts as 1000 %"},
        {3000, 500, 120, 80, 114, "a share of 16.7 % is taken as 17 %"},
        {1000, 200, 60, 100, 66, "200 trained men join a garrison of 1000"},
        {650, 50, 90, 60, 87, "a share of 7.7 % is taken as 8 %"},
        {100, 100, 80, 80, 80, "the same training"},
        {99999999, 99999999, 10, 150, 80, "the largest stocks do not overflow"},
        {-5, 100, 70, 80, 80, "a count below 0 counts as none"},
        {100, -5, 70, 80, 70, "a newcomer count below 0 adds nobody"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MergeTrainingLevels(c.count, c.added, c.training, c.addedTraining), c.merged) << c.what;
    }
}

}  // namespace
