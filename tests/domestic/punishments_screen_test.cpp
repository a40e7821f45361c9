// The punishment screen: choosing the man and the punishment, the loyalty it
// will leave, and carrying it out.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "domestic/punishments.h"
#include "kit/headless.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/person.h"

namespace {

using testing_support::ColourOfText;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::TextAtPlace;
using testing_support::U;

// Kind rows are 20 pixels apart, starting at 130, so KindY(1) is 130 and KindY(5) is 210.
int KindY(int kind) { return 130 + 20 * (kind - 1); }

// The player is a daimyo with a retainer of loyalty 80 in his castle.
class PunishmentsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        house_ = world_.AddHouse();
        home_ = world_.AddCastle(house_);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo, {.familyName = "鷲尾", .givenName = "元春"});
        retainer_ = world_.AddPerson(house_, home_, statusRetainer,
                                     {.superior = daimyo_, .grade = gradeFootCaptain, .familyName = "柳", .givenName = "弥助"});
        // A fief of 2000 lets the cut of 1000 leave 1000.
        persons[retainer_].fief = 2000;
        persons[retainer_].rewardBias = rewardBalanced;
        // Affinity is set both ways to 80, and the fief cut forecasts and leaves 60.
        affinity[daimyo_][retainer_] = affinity[retainer_][daimyo_] = 80;
        castleIncome[home_].provisions = 5000;
        world_.SetPlayer(daimyo_);
        uiState.actingPerson = daimyo_;
        uiState.selectedCastle = home_;
        uiState.mainState = GameState::strategyTurn;
    }
    // The helper opens the target list, clicks the retainer by his shown name, and waits until the
    // punishment button is back.
    static void PickRetainer(ScreenScript& s) {
        s.WaitText("対象").Frames(1);
        s.Click("対象").WaitText("柳弥助").Frames(2).Click("柳弥助").WaitText("処分").Frames(2);
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, home_ = 0, daimyo_ = 0, retainer_ = 0;
};

// The cut is typed on the keypad.
void TypeOnKeypad(ScreenScript& s, std::initializer_list<int> digits) {
    // The script waits for the keypad's button, presses each digit with a frame between, and
    // confirms with return.
    s.WaitText("戻す").Frames(2);
    for (int d : digits) s.PressKey(testing_support::DigitScan(d)).Frames(1);
    s.PressKey(testing_support::kReturnScan);
}

TEST_F(PunishmentsScreenTest, AFiefCutIsChosenForecastAndCarriedOut) {
    int decideBefore = -1;
    std::string chosen, result;
    // The -1 start proves the screen itself wrote 1000 into the message context for the lines that
    // follow.
    uiState.messageContext[contextItem] = -1;
    ScreenScript script;
    // The decide button is read before any man or punishment is chosen, and it is expected to be
    // grey.
    script.WaitText("対象").Frames(1).Do([&] { decideBefore = ColourOfText("決定", 125, 250); });
    PickRetainer(script);
    // Clicking 5 pixels below the top of the fief-cut row picks that kind from the menu.
    script.Click("処分").WaitText("追放").Frames(2).ClickAt(130, KindY(punishReduceFief) + 5);
    TypeOnKeypad(script, {1, 0, 0, 0});
    script.WaitText("処分").Frames(2).Do([&] {
            // The chosen kind and amount sit at y 150, and the forecast loyalty is read at y 210.
            chosen = TextAtPlace(165, 150) + " " + TextAtPlace(205, 150);
            result = TextAtPlace(165, 210);
        });
    // After deciding, the chosen cell shows the dashes again, so the screen is reset for another
    // punishment.
    script.Click("決定").Frames(10).WaitText("処分", 1000).Frames(2).Do([&] { EXPECT_EQ(TextAtPlace(165, 150), U("－－")); });
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunPunishmentScreen(); });
    EXPECT_EQ(decideBefore, kGreyColour);
    EXPECT_EQ(chosen, U("減封") + " 1000");
    EXPECT_EQ(result, "60");
    EXPECT_EQ(persons[retainer_].fief, 1000);
    EXPECT_EQ(affinity[daimyo_][retainer_], 60);
    EXPECT_EQ(uiState.messageContext[contextItem], 1000) << "the lines name the cut";
}

// The keypad opens on the amount already chosen, whatever its kind: a
// demotion to grade 2, then a cut whose entry is cancelled, is a cut of 2.
TEST_F(PunishmentsScreenTest, TheCutsKeypadOpensOnTheAmountAlreadyChosen) {
    // Grade 3 leaves room to demote to grade 2.
    persons[retainer_].grade = 3;
    std::string chosen;
    ScreenScript script;
    PickRetainer(script);
    script.Click("処分").WaitText("追放").Frames(2).ClickAt(130, KindY(punishDemote) + 5).WaitText("対象").Frames(2);
    // Space cancels the keypad, yet the kind still switches to a cut that keeps the demotion's
    // amount of 2.
    script.Click("処分").WaitText("追放").Frames(2).ClickAt(130, KindY(punishReduceFief) + 5).WaitText("戻す").Frames(2)
        .PressKey(testing_support::kSpaceScan).WaitText("対象").Frames(2).Do([&] {
            chosen = TextAtPlace(165, 150) + " " + TextAtPlace(205, 150);
        });
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunPunishmentScreen(); });
    EXPECT_EQ(chosen, U("減封") + " 2");
}

TEST_F(PunishmentsScreenTest, TheKindMenuGreysWhatCannotBeUsed) {
    // The array has one extra slot so it can be indexed by kind directly; slot 0, like the empty
    // label, is unused.
    int colours[kPunishmentKinds + 1] = {};
    ScreenScript script;
    PickRetainer(script);
    // The pointer is moved to 600,400, away from the rows, before the label colours are read.
    script.Click("処分").WaitText("追放").MoveTo(600, 400).Frames(2).Do([&colours] {
        const char* labels[] = {"", "減封", "降格", "没収", "解任", "追放"};
        for (int kind = punishReduceFief; kind <= punishBanish; ++kind) colours[kind] = ColourOfText(labels[kind], 125, KindY(kind));
    });
    // The first close leaves the kind menu, and the second leaves the screen.
    script.ClickAt(620, 470, 1).WaitText("対象").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunPunishmentScreen(); });
    EXPECT_EQ(colours[punishReduceFief], kInkColour);
    EXPECT_EQ(colours[punishDemote], kInkColour);
    // Confiscation and dismissal are greyed because the retainer carries nothing and holds no
    // post.
    EXPECT_EQ(colours[punishConfiscate], kGreyColour) << "he carries nothing";
    EXPECT_EQ(colours[punishDismiss], kGreyColour) << "he holds no post";
    EXPECT_EQ(colours[punishBanish], kInkColour);
}

}  // namespace
