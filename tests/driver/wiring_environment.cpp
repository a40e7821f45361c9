// Every test runs with the hooks the program installs at start-up, so a rule
// that asks the player opens the same screen as in the game.
#include <gtest/gtest.h>

#include "frontend/wiring.h"

namespace {

class WiringEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallGameWiring(); }
};

const ::testing::Environment* const wiringEnvironment =
    ::testing::AddGlobalTestEnvironment(new WiringEnvironment);

}  // namespace
