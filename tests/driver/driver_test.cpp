// The screen driver itself: a click reaches a button screen as a player's
// would, and a click that closes its window still finishes the script. The
// absent player of unattended play names his heir as the computer would.
#include <gtest/gtest.h>

#include "battle/succession.h"
#include "kit/headless.h"
#include "shell/dialog.h"
#include "shell/ui_state.h"
#include "tests/driver/computer_play.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"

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

namespace driver_test {

// Frames after which the absent player is taken never to answer: the game
// is quit, which leaves any choice unmade.
int framesWatched = 0;
bool QuitWhenNeverAnswered() {
    if (++framesWatched > 3000) uiState.quitFlag = 1;
    return false;
}

// The state a strategy turn moves to.
int stateAfterTheTurn = 0;
void EndTheGame() { uiState.mainState = stateAfterTheTurn; }

}  // namespace driver_test

// The player, a daimyo, dies with two sons: the younger listed first, the
// elder his rightful heir.
TEST(AbsentPlayer, NamesTheHeirTheComputerWouldNameWhenHisPersonDies) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    testing_support::TestWorld world;
    const int house = world.AddHouse("鷲尾");
    const int home = world.AddCastle(house, scaleLarge, 100, 100, "白鷺城");
    const int player = world.AddPerson(house, home, statusDaimyo,
                                       {.birthYear = 1500, .familyName = "鷲尾", .givenName = "元春"});
    const int younger = world.AddPerson(house, home, statusRetainer,
                                        {.superior = player, .birthYear = 1535, .familyName = "鷲尾", .givenName = "正澄"});
    const int elder = world.AddPerson(house, home, statusRetainer,
                                      {.superior = player, .birthYear = 1528, .familyName = "鷲尾", .givenName = "直隆"});
    persons[younger].father = player;
    persons[elder].father = player;
    RebuildKinship();
    world.SetPlayer(player);
    uiState.actingPerson = player;
    uiState.mainState = GameState::strategyTurn;
    ASSERT_EQ(ChooseHeirAutomatically(player), elder);

    driver_test::framesWatched = 0;
    {
        testing_support::AbsentPlayer away(driver_test::QuitWhenNeverAnswered);
        KillPerson(player, kChooseHeir);
    }

    EXPECT_EQ(uiState.quitFlag, 0) << "the heir list waited on the player";
    EXPECT_EQ(gameHeader.playerPerson, elder);
    EXPECT_EQ(houses[house].head, elder);
}

// The ending reached in the pass that leads to it stops play there, its
// screens never shown, and is told apart from the way back to the title.
TEST(UnattendedPlay, StopsAtAnEndingAndTellsWhich) {
    for (int ending : {GameState::playerDeathEnding, GameState::unificationEnding, GameState::titleFadeOut}) {
        SCOPED_TRACE(ending);
        HeadlessGame game;
        testing_support::StopPlayAtEndings();
        EXPECT_EQ(testing_support::StateThatStoppedPlay(), 0);
        driver_test::stateAfterTheTurn = ending;
        SetStateHandler(GameState::strategyTurn, driver_test::EndTheGame);
        uiState.mainState = GameState::strategyTurn;

        EXPECT_FALSE(testing_support::PlayUntil([] { return false; }));
        EXPECT_EQ(uiState.quitFlag, 1);
        EXPECT_EQ(testing_support::StateThatStoppedPlay(), ending);
    }
    testing_support::ResetGameGlobals();
}
