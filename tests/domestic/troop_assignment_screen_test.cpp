// The troop assignment screen: the target list, the buttons that need a
// target, and the buttons for the whole house.
#include <gtest/gtest.h>

#include "domestic/troop_assignment.h"
#include "kit/headless.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace {

using testing_support::ColourOfText;
using testing_support::DigitScan;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::kReturnScan;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;


// The player, lord of the castle, with an officer of his there and a
// visitor of another house.
class TroopAssignmentScreenTest : public ::testing::Test {
protected:
    // Rasterizing is switched off and the game runs windowed. A visitor of another house stands in
    // the castle so that the target list can be checked for leaving him out.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_, scaleLarge);
        // These names are what the script looks for on screen, family name then given name.
        lord_ = world_.AddPerson(house_, castle_, statusCastleLord, {.familyName = "真柴", .givenName = "長政"});
        officer_ = world_.AddPerson(house_, castle_, statusRetainer,
                                    {.superior = lord_, .grade = gradeSamuraiGeneral, .familyName = "柳", .givenName = "弥助"});
        world_.AddPerson(world_.AddHouse(), castle_, statusRetainer, {.familyName = "葛城", .givenName = "客人"});
        world_.SetPlayer(lord_);
        uiState.actingPerson = lord_;
        uiState.selectedCastle = castle_;
        Castle& c = castles[castle_];
        c.troops = 1000;
        c.training = 60;
        c.horses = 300;
        c.guns = 300;
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, lord_ = 0, officer_ = 0;
};

TEST_F(TroopAssignmentScreenTest, TheMaximumButtonsWaitForATarget) {
    int before = -1, after = -1;
    bool visitorListed = true;
    ScreenScript script;
    // The colour of the maximum-soldiers button is taken before any target is chosen and again
    // after one is; the test expects grey, then ink.
    script.WaitText("兵最大").Frames(1).Do([&before] { before = ColourOfText("兵最大", 200, 220); });
    // "兵" without a target asks nothing.
    script.ClickAt(205, 185).Frames(3).WaitText("兵最大");
    script.Click("対象").WaitText("柳弥助").Frames(1).Do([&visitorListed] {
        visitorListed = HeadlessFindText("葛城客人") != nullptr;
    });
    script.Frames(2).Click("柳弥助").WaitText("柳弥助").Frames(2).Do([&after] { after = ColourOfText("兵最大", 200, 220); });
    // Soldiers to the maximum fills the officer up to his grade limit from the castle's 1000. The
    // last click ends the screen, so the run returns.
    script.Click("兵最大").Frames(3).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunTroopAssignmentScreen(); });
    EXPECT_EQ(before, kGreyColour);
    EXPECT_EQ(after, kInkColour);
    EXPECT_FALSE(visitorListed);
    EXPECT_EQ(persons[officer_].troops, classLimits[gradeSamuraiGeneral]);
    EXPECT_EQ(castles[castle_].troops, 1000 - classLimits[gradeSamuraiGeneral]);
    // Leaving the screen clears the chosen officer.
    EXPECT_EQ(uiState.currentOfficer, 0);
}

TEST_F(TroopAssignmentScreenTest, AnAmountOnTheKeypadAndTheWholeHouseAtOnce) {
    ScreenScript script;
    script.WaitText("対象").Click("対象").WaitText("柳弥助").Frames(2).Click("柳弥助").WaitText("兵最大").Frames(2)
        .ClickAt(205, 205).WaitText("決定").Frames(2);  // "馬": 120 horses
    // The amount 120 is typed on the keypad, one digit a frame, then confirmed with Return.
    for (int digit : {1, 2, 0}) script.PressKey(DigitScan(digit)).Frames(1);
    // All guns to the maximum serves the whole house, not only the chosen officer.
    script.PressKey(kReturnScan).WaitText("全馬最大").Frames(2).Click("全鉄砲最大").Frames(3).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunTroopAssignmentScreen(); });
    EXPECT_EQ(persons[officer_].horses, 120);
    // The castle's 300 horses less the 120 handed over.
    EXPECT_EQ(castles[castle_].horses, 180);
    // Equal in strength, the lord comes first by his lower id and takes all 300 guns.
    EXPECT_EQ(persons[lord_].guns, 300);
    EXPECT_EQ(persons[officer_].guns, 0);
    EXPECT_EQ(castles[castle_].guns, 0);
}

}  // namespace
