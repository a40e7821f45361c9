// The reward screen: choosing the retainer and the kind, what the screen
// shows before the reward, and giving it.
#include <gtest/gtest.h>

#include <string>

#include "domestic/rewards.h"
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

namespace rewards_screen_test {

using testing_support::ColourOfText;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::TextAtPlace;
using testing_support::U;

// The kind menu's entry of a kind.
int KindY(int kind) { return 130 + 20 * (kind - 1); }

// The player is a daimyo with a long-serving retainer in his castle.
class RewardsScreenTest : public ::testing::Test {
protected:
    // Rasterizing is set to 0 and the game is windowed before the world is built, and the daimyo
    // acts in his own castle during a strategy turn.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        house_ = world_.AddHouse();
        home_ = world_.AddCastle(house_);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo, {.familyName = "鷲尾", .givenName = "元春"});
        retainer_ = world_.AddPerson(house_, home_, statusRetainer,
                                     {.superior = daimyo_, .familyName = "柳", .givenName = "弥助"});
        // Merit and achievement of 9000 and a fief of 1000 leave the fief kind offered, and the
        // lord's 100 action points and the castle's 30000 gold let him pay.
        Person& p = persons[retainer_];
        p.merit = p.achievement = 9000;
        p.fief = 1000;
        persons[daimyo_].actionPoints = 100;
        castles[home_].gold = 30000;
        world_.SetPlayer(daimyo_);
        uiState.actingPerson = daimyo_;
        uiState.selectedCastle = home_;
        uiState.mainState = GameState::strategyTurn;
    }
    // Opens the screen and picks the retainer.
    static void PickRetainer(ScreenScript& s) {
        // Each script starts here: wait for 対象, open the list, wait for the retainer's name,
        // choose it and wait for 褒賞; the Frames calls leave frames between a text appearing and a
        // click on it.
        s.WaitText("対象").Frames(1);
        s.Click("対象").WaitText("柳弥助").Frames(2).Click("柳弥助").WaitText("褒賞").Frames(2);
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, home_ = 0, daimyo_ = 0, retainer_ = 0;
};

// Colours are sampled before anyone is chosen; then a fief of 1000 is picked through the pad's
// +1000 step, confirmed on the pad, read back from the screen, and given by the screen's own 決定.
TEST_F(RewardsScreenTest, AFiefIsChosenShownAndGiven) {
    int kindColour = -1, decideBefore = -1, decideChosen = -1;
    std::string reward, meritAfter, loyaltyAfter;
    ScreenScript script;
    // With no retainer picked, both the 褒賞 kind button and 決定 are expected grey.
    script.WaitText("対象").Frames(1).Do([&] {
        kindColour = ColourOfText("褒賞", 125, 150);
        decideBefore = ColourOfText("決定", 125, 250);
    });
    PickRetainer(script);
    // The pad's 決定 only records the choice; nothing is granted until the screen's 決定 is pressed
    // below.
    script.Click("褒賞").WaitText("与字").Frames(2).ClickAt(130, KindY(rewardFief) + 5).WaitText("+1000").Frames(2)
        .Click("+1000").Frames(2).Click("決定").WaitText("褒賞").Frames(2).Do([&] {
            // Kind and amount are read together. The merit and affinity places at y 210 already
            // show what the grant would leave: merit is 9000 less the 3000 a fief of 1000 costs.
            reward = TextAtPlace(165, 150) + " " + TextAtPlace(205, 150);
            meritAfter = TextAtPlace(165, 210);
            loyaltyAfter = TextAtPlace(255, 210);
            decideChosen = ColourOfText("決定", 125, 250);
        });
    // The scene of the grant plays, and the screen stays on the same man.
    script.Click("決定").Frames(10).WaitText("褒賞", 1000).Frames(2).Do([&] { EXPECT_EQ(TextAtPlace(165, 150), U("－－")); });
    script.ClickAt(620, 470, 1);
    // The lambdas only record values while RunUnderScript drives RunRewardScreen, so the checks
    // run after it returns.
    RunUnderScript(script, [] { RunRewardScreen(); });
    EXPECT_EQ(kindColour, kGreyColour) << "no one chosen";
    EXPECT_EQ(decideBefore, kGreyColour);
    EXPECT_EQ(decideChosen, kInkColour);
    EXPECT_EQ(reward, U("知行") + " 1000");
    EXPECT_EQ(meritAfter, "6000");
    EXPECT_EQ(loyaltyAfter, "80");
    // The world agrees with the preview: fief from 1000 to 2000, merit 6000,
    // affinity[daimyo][retainer] 80.
    EXPECT_EQ(persons[retainer_].fief, 2000);
    EXPECT_EQ(persons[retainer_].merit, 6000);
    EXPECT_EQ(affinity[daimyo_][retainer_], 80);
}

// A surname grant plays a scene whose drawn texts are gathered after 30 frames. The retainer's new
// full name, the daimyo's family name before the retainer's given name, must be among them.
TEST_F(RewardsScreenTest, TheSurnameScenePreviewsTheNewName) {
    std::string spoken;
    ScreenScript script;
    PickRetainer(script);
    script.Click("褒賞").WaitText("与字").Frames(2).ClickAt(130, KindY(rewardSurname) + 5).WaitText("与姓").Frames(2)
        .Click("決定").Frames(30).Do([&spoken] {
            // The lines are drawn a character at a time, in reading order.
            for (int i = 0; i < HeadlessTextCount(); ++i) spoken += HeadlessText(i)->text;
        });
    script.WaitText("褒賞", 1000).Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunRewardScreen(); });
    // The joined text is searched, not matched whole, because other lines are drawn with the name.
    EXPECT_NE(U(spoken.c_str()).find(U("鷲尾弥助")), std::string::npos) << U(spoken.c_str());
    EXPECT_EQ(U(fullNames[retainer_]), U("鷲尾弥助"));
    // The preview written into the placeholder person during the scene is put back to dashes
    // afterwards.
    EXPECT_EQ(U(fullNames[kPlaceholderPerson]), U("－－－－－－－－－－－－"));
}

// Merit 299 is one under the 300 these kinds need, so fief, promotion, commendation and both names
// turn grey. Item and gold depend on a free hand and the castle's gold instead.
TEST_F(RewardsScreenTest, TheKindMenuGreysWhatCannotBeGiven) {
    persons[retainer_].merit = 299;
    int colours[kRewardKinds + 1] = {};
    ScreenScript script;
    PickRetainer(script);
    script.Click("褒賞").WaitText("与字").Frames(1).Do([&colours] {
        // The labels are indexed by kind, with an empty entry at 0 because rewardFief is kind 1.
        const char* labels[] = {"", "知行", "昇進", "物品", "金", "感状", "与姓", "与字"};
        for (int kind = rewardFief; kind <= rewardNameCharacter; ++kind) {
            colours[kind] = ColourOfText(labels[kind], 125, KindY(kind));
        }
    });
    // A right click leaves the menu and the order as they were.
    script.ClickAt(620, 470, 1).WaitText("対象").Frames(2).Do([] { EXPECT_EQ(TextAtPlace(165, 150), U("－－")); });
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunRewardScreen(); });
    for (int kind : {rewardFief, rewardPromotion, rewardCommendation, rewardSurname, rewardNameCharacter}) {
        EXPECT_EQ(colours[kind], kGreyColour) << kind;
    }
    EXPECT_EQ(colours[rewardItem], kInkColour) << "a free hand";
    EXPECT_EQ(colours[rewardGold], kInkColour) << "the castle has gold";
}

// Each case opens a fresh gold pad and presses one step repeatedly: five +10 presses still show
// the floor of 100, and two +10000 presses stop at the ceiling of 10000.
TEST_F(RewardsScreenTest, AGoldRewardIsKeptWithin100And10000) {
    struct Case {
        const char* step;
        int clicks;
        const char* shown;
    };
    for (const Case& c : {Case{"+10", 5, "100"}, Case{"+10000", 2, "10000"}}) {
        std::string shown;
        ScreenScript script;
        PickRetainer(script);
        script.Click("褒賞").WaitText("与字").Frames(2).ClickAt(130, KindY(rewardGold) + 5).WaitText(c.step);
        for (int k = 0; k < c.clicks; ++k) script.Frames(2).Click(c.step);
        // The amount is read after the pad's 決定; the screen's own 決定 is never pressed, so nothing
        // is paid.
        script.Frames(2).Click("決定").WaitText("褒賞").Frames(2).Do([&shown] { shown = TextAtPlace(205, 150); });
        script.ClickAt(620, 470, 1);
        RunUnderScript(script, [] { RunRewardScreen(); });
        EXPECT_EQ(shown, c.shown) << c.step;
        // The retainer starts with no gold, so any grant would show here.
        EXPECT_EQ(persons[retainer_].gold, 0) << "nothing given before 決定";
    }
}

// The pad opens on the amount already chosen, whatever its kind: with a
// fief of 1000 chosen, gold whose entry is cancelled is gold of 1000.
TEST_F(RewardsScreenTest, AKindsPadOpensOnTheAmountAlreadyChosen) {
    std::string shown;
    ScreenScript script;
    PickRetainer(script);
    script.Click("褒賞").WaitText("与字").Frames(2).ClickAt(130, KindY(rewardFief) + 5).WaitText("+1000").Frames(2)
        .Click("+1000").Frames(2).Click("決定").WaitText("対象").Frames(2);
    // The gold pad is cancelled with the space key without pressing any step, so the 1000 it keeps
    // comes from the fief chosen before.
    script.Click("褒賞").WaitText("与字").Frames(2).ClickAt(130, KindY(rewardGold) + 5).WaitText("+1000").Frames(2)
        .PressKey(testing_support::kSpaceScan).WaitText("対象").Frames(2).Do([&shown] {
            shown = TextAtPlace(165, 150) + " " + TextAtPlace(205, 150);
        });
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunRewardScreen(); });
    EXPECT_EQ(shown, U("金") + " 1000");
    EXPECT_EQ(persons[retainer_].gold, 0) << "nothing given before 決定";
}

// Only another man makes a new reward: picking the same retainer again
// keeps the fief chosen for him; picking someone else starts afresh.
TEST_F(RewardsScreenTest, TheSameRetainerPickedAgainKeepsHisReward) {
    // A second retainer under the same daimyo gives the list another name to pick.
    world_.AddPerson(house_, home_, statusRetainer,
                     {.superior = daimyo_, .familyName = "楓", .givenName = "主水"});
    const struct {
        const char* picked;
        std::string shown;
    } cases[] = {{"柳弥助", U("知行") + " 1000"}, {"楓主水", U("－－") + " (nothing)"}};
    // Each run chooses a fief of 1000 for the first retainer, opens the list again, and picks the
    // case's man.
    for (const auto& c : cases) {
        std::string shown;
        ScreenScript script;
        PickRetainer(script);
        script.Click("褒賞")
            .WaitText("与字")
            .Frames(2)
            .ClickAt(130, KindY(rewardFief) + 5)
            .WaitText("+1000")
            .Frames(2)
            .Click("+1000")
            .Frames(2)
            .Click("決定")
            .WaitText("対象")
            .Frames(2);
        script.Click("対象").WaitText(c.picked).Frames(2).Click(c.picked).WaitText("褒賞").Frames(2).Do(
            [&shown] { shown = TextAtPlace(165, 150) + " " + TextAtPlace(205, 150); });
        script.ClickAt(620, 470, 1);
        RunUnderScript(script, [] { RunRewardScreen(); });
        // A wait that never met its text would leave shown empty; Finished and Failure report
        // which step stalled.
        EXPECT_TRUE(script.Finished()) << c.picked << ": " << script.Failure();
        // For the other man the kind place is blank and the amount place holds no text.
        EXPECT_EQ(shown, c.shown) << c.picked;
    }
}

}  // namespace rewards_screen_test
