// A test fixture whose world is checked after each test's run of the rules.
#pragma once

#include <gtest/gtest.h>

#include "tests/driver/world_invariants.h"

namespace testing_support {

class CheckedWorldTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (!partialWorld_) {
            EXPECT_EQ(CheckWorldInvariantsMidTurn(), "") << "the world after the run";
        }
    }
    // Set, with its reason, by a test whose world the checker cannot hold on.
    bool partialWorld_ = false;
};

}  // namespace testing_support
