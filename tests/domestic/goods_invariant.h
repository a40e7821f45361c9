// The goods ledger: every good of the world summed, so that a command that
// only moves goods can be shown to create and destroy nothing but what its
// prices and wages say. Rows of the invariant test name a command, set up a
// small world, run it and say how much gold and how many treasures it may
// create or destroy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

// Sums over every person, castle, market and the storehouse.
struct GoodsLedger {
    int64_t gold = 0;
    int64_t rice = 0;
    int64_t horses = 0;
    int64_t guns = 0;
    int64_t cannons = 0;
    int64_t ships = 0;
    int64_t men = 0;  // soldiers of persons and garrisons, and the towns' people
    int64_t items = 0;
};
GoodsLedger CountGoods();

// What a command may change of the ledger.
struct GoodsChange {
    int64_t gold = 0;
    int64_t items = 0;
    int64_t rice = 0;    // soldiers sent home to farm take theirs along, a full market loses some
    int64_t horses = 0;  // what a store or a market at its limit cannot take
    int64_t guns = 0;
    int64_t cannons = 0;
    int64_t ships = 0;
    int64_t men = 0;  // soldiers a full garrison or people a full town cannot take
};

struct GoodsCase {
    std::string name;
    // Builds its world (the test's TestWorld is fresh), runs the command and
    // returns the change the rules allow. The ledger is taken just before the
    // command runs through the Mark callback it receives.
    std::function<GoodsChange(const std::function<void()>& mark)> run;
};

}  // namespace testing_support
