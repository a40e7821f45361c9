/*
 * Owns the one marks array and queue that every chain walk shares, handing them out with the marks
 * cleared.
 */
#include "domestic/chain_of_command.h"

namespace {

int32_t visitedMarks[kPersonSlots];
int32_t walkQueue[kPersonSlots];

}  // namespace

ChainWalkBuffers StartChainWalk() {
    for (int32_t& v : visitedMarks) v = 0;
    return ChainWalkBuffers{visitedMarks, walkQueue};
}
