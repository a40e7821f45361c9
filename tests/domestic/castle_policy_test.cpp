// Stepping a castle's delegation policy, and the screen that does it.
#include "domestic/castle_policy.h"

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::U;

// Values outside the four policies, here -1 and 7, get the manual label and step to free, the same
// as manual.
TEST(CastlePolicy, StepsRoundAndReadsAStrayValueAsManual) {
    struct Case {
        int policy, next;
        const char* label;
    } cases[] = {
        {policyManual, policyFree, "無し"},
        {policyFree, policyDefend, "委任（自由）"},
        {policyDefend, policyTransport, "委任（防衛）"},
        {policyTransport, policyManual, "委任（輸送）"},
        {-1, policyFree, "無し"},
        {7, policyFree, "無し"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextCastlePolicy(c.policy), c.next) << c.policy;
        // U converts both sides, so the labels are compared as text, not as pointers.
        EXPECT_EQ(U(CastlePolicyLabel(c.policy)), U(c.label)) << c.policy;
    }
}

TEST(CastlePolicyScreen, FourChangesBringTheCastleBackToWhereItStarted) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    TestWorld world;
    settings.windowed = 1;
    int house = world.AddHouse();
    // The castle name is the first text awaited, which confirms the screen has been drawn before
    // any click.
    int castle = world.AddCastle(house, scaleMedium, 0, 0, "白鷺城");
    castles[castle].policy = policyDefend;
    uiState.selectedCastle = castle;
    uiState.mainState = GameState::strategyTurn;
    // Starting from defend, four clicks pass through transport, manual and free and return to
    // defend; there are five labels because the starting one is awaited too.
    const char* const labels[] = {"委任（防衛）", "委任（輸送）", "無し", "委任（自由）", "委任（防衛）"};
    ScreenScript script;
    script.WaitText("白鷺城").Frames(1);
    for (int step = 0; step < 5; ++step) {
        script.WaitText(labels[step]);
        // No click follows the fifth label, so the policy ends on its starting value.
        if (step < 4) script.Frames(2).Click("方針変更").Frames(2);
    }
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunCastlePolicyScreen(); });
    // Finished holds only if every step was matched, and Failure explains which one was not.
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(castles[castle].policy, policyDefend);
}

}  // namespace
