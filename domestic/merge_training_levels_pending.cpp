/*
 * Blends the training of present soldiers with that of newcomers, weighted by the newcomers' share
 * of the present count, and never returns less than the lower of the two levels.
 */
#include <cstdint>

#include "domestic/recruit_soldiers.h"

namespace {

const int64_t kFullShare = 100;
const int64_t kLargestShare = 1000;

}  // namespace

int MergeTrainingLevels(int count, int addedCount, int training, int addedTraining) {
    if (count <= 0) return addedTraining;
    if (addedCount <= 0 || training == addedTraining) return training;
    const int low = training < addedTraining ? training : addedTraining;
    // The newcomers' share of the present soldiers, in whole percent taken upward.
    int64_t share = (kFullShare * addedCount + count - 1) / count;
    if (share < 1) share = 1;
    if (share > kLargestShare) share = kLargestShare;
    // E.g. 200 soldiers at 60 plus 50 at 20: share 25, so (6000+500)/125 = 52.
    const int64_t merged = (kFullShare * training + share * addedTraining) / (kFullShare + share);
    return merged < low ? low : static_cast<int>(merged);
}
