// The deposit and withdrawal dialogues: their refusals, the amount asked on
// the step pad, and the report.
#include <gtest/gtest.h>

#include <string>

#include "domestic/deposits.h"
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

using testing_support::HeadlessGame;
using testing_support::kReturnScan;
using testing_support::kSpaceScan;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::U;


// A retainer of the player's house standing in its castle "清洲城".
// The giver's offer and the lord's answer, each read as drawn (a character at
// a time, the speaker's name first) and then closed.
ScreenScript ReadTheExchange(std::string* offer, std::string* thanks) {
    auto shown = [](std::string* into) {
        return [into] {
            for (int i = 0; i < HeadlessTextCount(); ++i) *into += HeadlessText(i)->text;
        };
    };
    ScreenScript script;
    script.Frames(3).Do(shown(offer)).PressKey(kReturnScan).Frames(3).Do(shown(thanks)).PressKey(kReturnScan);
    return script;
}

class DepositsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_, scaleSmall, 100, 100, "清洲城");
        retainer_ = world_.AddPerson(house_, castle_, statusRetainer, {.grade = gradeElder});
        world_.SetPlayer(retainer_);
        uiState.actingPerson = retainer_;
        uiState.selectedCastle = castle_;
    }
    // The dialogue of the kind shows first the text; a message is closed with
    // RETURN, the number pad with SPACE.
    void ExpectFirst(int kind, const char* text) {
        ScreenScript script;
        script.WaitText(text).Frames(2).PressKey(kReturnScan);
        if (std::string(text).find("入力") != std::string::npos) script.WaitText("中止").Frames(2).PressKey(kSpaceScan);
        RunUnderScript(script, [kind] { RunDepositWithdrawScreen(kind); });
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, retainer_ = 0;
};

TEST_F(DepositsScreenTest, EachKindRefusesAGiverOfLessThan100) {
    struct Case {
        int kind;
        int32_t Person::*good;
        const char* refusal;
    };
    const Case cases[] = {
        {depositGold, &Person::gold, "金が100以下しかありません"},
        {depositRice, &Person::provisions, "兵糧が100以下しかありません"},
        {depositHorses, &Person::horses, "軍馬が100以下しかありません"},
        {depositGuns, &Person::guns, "鉄砲が100以下しかありません"},
        {depositSoldiers, &Person::troops, "兵が100以下しかありません"},
    };
    for (const Case& c : cases) {
        persons[retainer_].*c.good = 99;
        ExpectFirst(c.kind, c.refusal);
        persons[retainer_].*c.good = 100;
        ExpectFirst(c.kind, "城に入れる数を入力してください。");
        EXPECT_EQ(persons[retainer_].*c.good, 100) << "a cancelled entry gives nothing";
    }
    // A full garrison is asked for its men like any other.
    castles[castle_].troops = kCastleTroopCaps[scaleSmall];
    ExpectFirst(depositSoldiers, "城に入れる数を入力してください。");
}

TEST_F(DepositsScreenTest, TheAmountIsAskedOnTheStepPadAndReported) {
    persons[retainer_].gold = 1000;
    ScreenScript script;
    script.WaitText("城に入れる数を入力してください。").Frames(2).PressKey(kReturnScan).WaitText("+100");
    for (int k = 0; k < 3; ++k) script.Frames(2).Click("+100");
    // The castle has no lord: the nameless officer answers the offer first.
    script.Frames(2).Click("決定").Frames(3).PressKey(kReturnScan).Frames(3).PressKey(kReturnScan);
    script.WaitText("清洲城に金を300入れました。").PressKey(kReturnScan);
    RunUnderScript(script, [] { RunDepositWithdrawScreen(depositGold); });
    EXPECT_EQ(persons[retainer_].gold, 700);
    EXPECT_EQ(castles[castle_].gold, 1300);
}

// An amount above what he holds is cut to it on the pad's answer: he gives
// all he has, and the report names what he gave.
TEST_F(DepositsScreenTest, AnAmountAboveWhatHeHoldsIsCutToIt) {
    persons[retainer_].gold = 250;
    ScreenScript script;
    script.WaitText("城に入れる数を入力してください。").Frames(2).PressKey(kReturnScan).WaitText("+100");
    for (int k = 0; k < 3; ++k) script.Frames(2).Click("+100");
    script.Frames(2).Click("決定").Frames(3).PressKey(kReturnScan).Frames(3).PressKey(kReturnScan);
    script.WaitText("清洲城に金を250入れました。").PressKey(kReturnScan);
    RunUnderScript(script, [] { RunDepositWithdrawScreen(depositGold); });
    EXPECT_EQ(persons[retainer_].gold, 0);
    EXPECT_EQ(castles[castle_].gold, 1250);
}

// The report names the men he gave, not what his own ceiling takes from
// those he keeps: a man leading more than his grade allows gives 200 and is
// told 200.
TEST_F(DepositsScreenTest, TheReportNamesTheAmountGivenWhateverHisCeilingCutsAfterwards) {
    const int ceiling = classLimits[gradeElder];
    persons[retainer_].troops = ceiling + 500;
    persons[retainer_].training = 50;
    castles[castle_].troops = 0;
    ScreenScript script;
    script.WaitText("城に入れる数を入力してください。").Frames(2).PressKey(kReturnScan).WaitText("+100");
    for (int k = 0; k < 2; ++k) script.Frames(2).Click("+100");
    script.Frames(2).Click("決定");
    script.WaitText("清洲城に兵を200入れました。").PressKey(kReturnScan);
    RunUnderScript(script, [] { RunDepositWithdrawScreen(depositSoldiers); });
    EXPECT_EQ(castles[castle_].troops, 200);
    EXPECT_EQ(persons[retainer_].troops, ceiling);
}

TEST_F(DepositsScreenTest, ARetainersGiftIsOfferedToTheLordAndHeThanksHim) {
    const int lord = world_.AddPerson(house_, castle_, statusCastleLord, {.familyName = "真柴", .givenName = "長政"});
    persons[retainer_].gold = 1000;
    persons[retainer_].troops = 500;
    std::string offer, thanks;
    ScreenScript script = ReadTheExchange(&offer, &thanks);
    RunUnderScript(script, [this] {
        DepositToCastle(castle_, 300, depositGold);
        DepositToCastle(castle_, 300, depositSoldiers);  // soldiers go without a word
    });
    EXPECT_EQ(offer.rfind(fullNames[retainer_], 0), 0u) << U(offer.c_str());
    EXPECT_EQ(thanks.rfind(fullNames[lord], 0), 0u) << U(thanks.c_str());
    EXPECT_EQ(castles[castle_].gold, 1300);
    EXPECT_EQ(castles[castle_].troops, 300);
}

TEST_F(DepositsScreenTest, AGiftToACastleWithoutALordIsAnsweredByTheNamelessOfficer) {
    ASSERT_EQ(castles[castle_].lord, 0);
    persons[retainer_].gold = 1000;
    std::string offer, thanks;
    ScreenScript script = ReadTheExchange(&offer, &thanks);
    RunUnderScript(script, [this] { DepositToCastle(castle_, 300, depositGold); });
    EXPECT_EQ(offer.rfind(fullNames[retainer_], 0), 0u) << U(offer.c_str());
    EXPECT_EQ(thanks.rfind(fullNames[0], 0), 0u) << U(thanks.c_str());
    EXPECT_NE(thanks, offer);
    EXPECT_EQ(castles[castle_].gold, 1300);
}

TEST_F(DepositsScreenTest, AWithdrawalIsRefusedToAFullPurseAndAfterTheAllowance) {
    persons[retainer_].status = statusCastleLord;
    castles[castle_].lord = retainer_;
    persons[retainer_].gold = kPersonPurseCap;
    castles[castle_].withdrawalAllowance = 2000;
    ExpectFirst(depositWithdrawGold, "これ以上金は持てません");
    persons[retainer_].gold = 0;
    castles[castle_].withdrawalAllowance = 0;
    ExpectFirst(depositWithdrawGold, "今月はこれ以上引き出せません。");

    castles[castle_].withdrawalAllowance = 2000;
    castles[castle_].gold = 3000;
    ScreenScript script;
    script.WaitText("引き出す金額を入力してください。").Frames(2).PressKey(kReturnScan).WaitText("+1000");
    for (int k = 0; k < 3; ++k) script.Frames(2).Click("+1000");
    script.Frames(2).Click("決定").WaitText("清洲城から2000引き出しました。").PressKey(kReturnScan);
    RunUnderScript(script, [] { RunDepositWithdrawScreen(depositWithdrawGold); });
    EXPECT_EQ(persons[retainer_].gold, 2000);
    EXPECT_EQ(castles[castle_].gold, 1000);
    EXPECT_EQ(castles[castle_].withdrawalAllowance, 0);
}

}  // namespace
