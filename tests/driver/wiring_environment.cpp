// Every test runs with the game's own state handlers, scene drawers and screen
// hooks in their tables, as the program's entry installs them.
#include <gtest/gtest.h>

#include "frontend/wiring.h"

namespace {

class WiringEnvironment : public testing::Environment {
public:
    void SetUp() override { InstallGameWiring(); }
};

const testing::Environment* const wiringEnvironment = testing::AddGlobalTestEnvironment(new WiringEnvironment);

}  // namespace
