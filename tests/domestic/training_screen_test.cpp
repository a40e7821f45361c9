// The training and farming screens: who is in charge, when "決定" may be
// clicked, and what a click does.
#include <gtest/gtest.h>

#include <string>

#include "domestic/training.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/person.h"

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


// Where the two screens put their "決定".
const int kTrainDecideX = 230, kTrainDecideY = 267;
// Both pairs are where ColourOfText reads each screen's "決定". Clicks add 5 to each coordinate so
// that they land inside the text.
const int kFarmDecideX = 200, kFarmDecideY = 275;


// The player is the lord of a castle of his daimyo's house, with a man of his there.
class TrainingScreenTest : public ::testing::Test {
protected:
    // Builds one house with two castles. The lord and his aide stand in castle_, and the daimyo
    // stands in home_. The lord is both player and actor, and castle_ is selected, so both screens
    // open on it. Each man starts with 200 action points, and the castle starts with 1500 gold,
    // enough for one training.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
        home_ = world_.AddCastle(house_);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        lord_ = world_.AddPerson(house_, castle_, statusCastleLord,
                                 {.superior = daimyo_, .familyName = "真柴", .givenName = "長政"});
        aide_ = world_.AddPerson(house_, castle_, statusRetainer,
                                 {.superior = lord_, .familyName = "柳", .givenName = "弥助"});
        for (int p : {lord_, aide_}) persons[p].actionPoints = 200;
        world_.SetPlayer(lord_);
        uiState.actingPerson = lord_;
        uiState.selectedCastle = castle_;
        castles[castle_].troops = 1000;
        castles[castle_].training = 40;
        castles[castle_].gold = 1500;
    }
    // Runs the training screen: wait for it, then the steps, then close it.
    void Train(const std::function<void(ScreenScript&)>& steps) {
        // Waiting for "担当" makes the steps start only once the screen is up. The closing click at
        // (620, 470) with 1 as its third argument ends RunTrainingScreen, so even a step list that
        // leaves the screen open returns.
        ScreenScript script;
        script.WaitText("担当");
        steps(script);
        script.Frames(2).ClickAt(620, 470, 1);
        RunUnderScript(script, [] { RunTrainingScreen(); });
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, home_ = 0, daimyo_ = 0, lord_ = 0, aide_ = 0;
};

TEST_F(TrainingScreenTest, DecideNeedsTheCastles1500GoldAndTheActingPersonsShare) {
    struct Case {
        const char* what;
        int gold, points;
        bool standsElsewhere;
        int colour;
    };
    // Each pair of rows sits on one threshold, with the ink row at the limit and the grey row one
    // below it. The thresholds are 1500 gold, 20 points for the lord standing in castle_, and 30
    // points when he acts from home_.
    const Case cases[] = {
        {"1500 gold", 1500, 200, false, kInkColour},
        {"1499 gold", 1499, 200, false, kGreyColour},
        {"nobody in charge, standing there: 20 points", 1500, 20, false, kInkColour},
        {"nobody in charge, standing there: 19 points", 1500, 19, false, kGreyColour},
        {"nobody in charge, from afar: 30 points", 1500, 30, true, kInkColour},
        {"nobody in charge, from afar: 29 points", 1500, 29, true, kGreyColour},
    };
    // Gold, points and place are set anew for every case. Train only reads the colour and closes,
    // so no case spends anything.
    for (const Case& c : cases) {
        castles[castle_].gold = c.gold;
        persons[lord_].actionPoints = c.points;
        persons[lord_].location = c.standsElsewhere ? home_ : castle_;
        int colour = -1;
        Train([&colour](ScreenScript& s) {
            s.Frames(1).Do([&colour] { colour = ColourOfText("決定", kTrainDecideX, kTrainDecideY); });
        });
        EXPECT_EQ(colour, c.colour) << c.what;
    }
    // An inactive "決定" trains nobody.
    castles[castle_].gold = 1499;
    persons[lord_].location = castle_;
    persons[lord_].actionPoints = 200;
    Train([](ScreenScript& s) { s.ClickAt(kTrainDecideX + 5, kTrainDecideY + 5).Frames(2); });
    EXPECT_EQ(castles[castle_].training, 40);
    EXPECT_EQ(castles[castle_].gold, 1499);
}

TEST_F(TrainingScreenTest, TheLordNamesATrainerAndDrillsTheGarrison) {
    Train([](ScreenScript& s) {
        // Picking the aide as 担当 moves the work onto him. After the drill he keeps 150 of his 200
        // points and holds the wage, and the castle's 1500 gold is spent down to 0.
        s.WaitText("何某").Click("担当").WaitText("柳弥助").Frames(3).Click("柳弥助").WaitText("担当").Frames(2).Click("決定")
            .WaitTextContaining("の兵の錬度が", 1000)  // after the lord's request and the answer
            .PressKey(kReturnScan).Frames(2);
    });
    EXPECT_GT(castles[castle_].training, 40);
    EXPECT_EQ(castles[castle_].gold, 0);
    EXPECT_EQ(persons[aide_].gold, kTrainerWage);
    EXPECT_EQ(persons[aide_].actionPoints, 150);
}

TEST_F(TrainingScreenTest, ARetainerDrillsHisOwnMenAndCannotNameAnother) {
    // With the aide as actor and player, he is shown in charge and "担当" at (230, 187) is grey, so
    // he cannot name another.
    uiState.actingPerson = aide_;
    world_.SetPlayer(aide_);
    // His own troops at training 40 are what the drill raises. The castle's 1500 gold and training
    // 40 must stay as they were.
    persons[aide_].troops = 300;
    persons[aide_].training = 40;
    persons[aide_].grade = gradeElder;
    int inCharge = -1;
    Train([&inCharge](ScreenScript& s) {
        s.WaitText("柳弥助").Do([&inCharge] { inCharge = ColourOfText("担当", 230, 187); });
        s.Click("決定").WaitTextContaining("の兵の錬度が").PressKey(kReturnScan).Frames(2);
    });
    EXPECT_EQ(inCharge, kGreyColour);
    EXPECT_GT(persons[aide_].training, 40);
    EXPECT_EQ(castles[castle_].gold, 1500);
    EXPECT_EQ(castles[castle_].training, 40);
}

// With nobody to send (the count at 0) "決定" is grey, and a click on it
// sends nobody home and charges nothing.
TEST_F(TrainingScreenTest, FarmingSendsNobodyHomeWhileTheCountIs0) {
    // 5000 rice would feed 500 soldiers, so only the count of 0 greys the button here. Troops,
    // rice, people and the lord's points must all be unchanged after the click.
    castles[castle_].provisions = 5000;
    castles[castle_].population = 10000;
    int colour = -1;
    ScreenScript script;
    script.WaitText("帰農人数").Frames(2).Do([&colour] { colour = ColourOfText("決定", kFarmDecideX, kFarmDecideY); });
    script.ClickAt(kFarmDecideX + 5, kFarmDecideY + 5).Frames(3).WaitText("帰農人数").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunReturnToFarmingScreen(); });
    EXPECT_EQ(colour, kGreyColour);
    EXPECT_EQ(castles[castle_].troops, 1000);
    EXPECT_EQ(castles[castle_].provisions, 5000);
    EXPECT_EQ(castles[castle_].population, 10000);
    EXPECT_EQ(persons[lord_].actionPoints, 200);
}

TEST_F(TrainingScreenTest, FarmingNeedsTenRiceASoldier) {
    struct Case {
        int rice;
        int colour;
    };
    // 4999 rice is one short of 500 soldiers at ten each, and 5000 is exactly enough. The count
    // 500 is typed as three digits into 帰農人数 and confirmed with Return before the colour is read.
    for (const Case& c : {Case{4999, kGreyColour}, Case{5000, kInkColour}}) {
        castles[castle_].provisions = c.rice;
        int colour = -1;
        ScreenScript script;
        script.WaitText("帰農人数").Click("帰農人数").WaitText("決定");
        for (int digit : {5, 0, 0}) script.PressKey(DigitScan(digit)).Frames(1);
        script.PressKey(kReturnScan).WaitText("帰農人数").Frames(2).Do([&colour] {
            colour = ColourOfText("決定", kFarmDecideX, kFarmDecideY);
        });
        // Each case ends with the right click and no click on "決定", so troops stay at 1000.
        script.ClickAt(620, 470, 1);
        RunUnderScript(script, [] { RunReturnToFarmingScreen(); });
        EXPECT_EQ(colour, c.colour) << c.rice;
        EXPECT_EQ(castles[castle_].troops, 1000) << "a right click sends nobody home";
    }
    // With the rice, "決定" sends them home and closes the screen.
    ScreenScript script;
    script.WaitText("帰農人数").Click("帰農人数").WaitText("決定");
    for (int digit : {5, 0, 0}) script.PressKey(DigitScan(digit)).Frames(1);
    // This time the click on "決定" sends the 500. Troops fall from 1000 to 500, rice falls from
    // 5000 to 0, and the castle's 10000 people become 10500.
    script.PressKey(kReturnScan).WaitText("帰農人数").Frames(2).ClickAt(kFarmDecideX + 5, kFarmDecideY + 5)
        .WaitText("城兵500を帰農させました。").PressKey(kReturnScan);
    RunUnderScript(script, [] { RunReturnToFarmingScreen(); });
    EXPECT_EQ(castles[castle_].troops, 500);
    EXPECT_EQ(castles[castle_].provisions, 0);
    EXPECT_EQ(castles[castle_].population, 10500);
}

}  // namespace
