// The screen driver itself: a click reaches a button screen as a player's
// would, and a click that closes its window still finishes the script.
#include <gtest/gtest.h>

#include "kit/headless.h"
#include "shell/dialog.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"

using testing_support::HeadlessGame;
using testing_support::ScreenScript;

TEST(ScreenDriver, ClickAnswersAQuestionByItsLabel) {
    for (int yes : {1, 0}) {
        HeadlessGame game;
        ScreenScript script;
        script.Click(yes ? "はい" : "いいえ");
        script.Start();
        EXPECT_EQ(AskYesNo("出陣しますか？"), yes);
        EXPECT_TRUE(script.Finished()) << script.Failure();
    }
}

TEST(ScreenDriver, KeyPressAndClickCloseMessagesInTurn) {
    HeadlessGame game;
    ScreenScript script;
    script.WaitText("一つ目").PressKey(0x1C).WaitText("二つ目").ClickAt(5, 5, 1);
    script.Start();
    ShowMessage("一つ目");
    ShowMessage("二つ目");
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_LT(HeadlessFrameCount(), 20);
}

TEST(ScreenDriver, TextNeverDrawnFailsAndUnwindsTheScreen) {
    HeadlessGame game;
    ScreenScript script;
    script.WaitText("存在しない", 5);
    script.Start();
    EXPECT_EQ(AskYesNo("質問"), 0);  // the failure closes the window
    EXPECT_FALSE(script.Finished());
    EXPECT_NE(script.Failure().find(testing_support::ToUtf8("存在しない")), std::string::npos);
}
