// The system menu: its two windows by the player's status, ending the turn
// (the home castle, the failed delivery, the delegated castles), the save,
// load and settings screens it opens, going back to the title, and the ways
// the menu closes.
#include "strategy/system_menu.h"
#include "shell/settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/wiring.h"
#include "kit/headless.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

namespace system_menu_test {

using testing_support::ColourAt;
using testing_support::HeadlessGame;
using testing_support::LastFrame;
using testing_support::ScreenScript;
using testing_support::Shown;
using testing_support::TestWorld;
using testing_support::TextAt;
using testing_support::U;

// Every enabled label in both windows is expected in this colour, so a label drawn in any other
// colour fails the colour checks below.
const int kInk = 0x323232;  // (50, 50, 50)

// Castles of the work recorder, and what it saw of the player's id.
std::vector<int> workedCastles;
std::vector<int> playerSeen;
int interruptAfter = 0;      // calls before the interruption, 0 never
int interruptState = 0;      // main state the interruption stores, 0 quits instead

// Work callback handed to ForEachDelegatedCastle. It records the castle selected and the player id
// seen at each call, so a test can check which castles were worked and who was the player
// meanwhile. On the interruptAfter-th call it either sets quitFlag or stores interruptState in
// mainState.
void RecordWork() {
    workedCastles.push_back(uiState.selectedCastle);
    playerSeen.push_back(gameHeader.playerPerson);
    // The size is cast to compare with the int setting, and with interruptAfter at 0 this branch
    // is never taken.
    if (interruptAfter > 0 && static_cast<int>(workedCastles.size()) == interruptAfter) {
        if (interruptState == 0) {
            uiState.quitFlag = 1;
        } else {
            uiState.mainState = interruptState;
        }
    }
}

// The realm of house 1: the daimyo's own castle 1, lordless castles 2 (left
// to the computer), 3 (manual) and 5 (in the corps, delegated), a castle 4
// with a lord of its own, and castle 6 of another house.
class SystemMenuTest : public ::testing::Test {
protected:
    // The loop gives policy 1 to every castle except home, and the line after it puts manual_ back
    // to 0, so the order of those two lines matters. Giving home a lord and putting corpsCastle_
    // in the commander's corps leaves free_ and manual_ as the house's only lordless castles
    // outside a corps.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        house_ = world_.AddHouse();
        other_ = world_.AddHouse();
        home_ = world_.AddCastle(house_);
        free_ = world_.AddCastle(house_);
        manual_ = world_.AddCastle(house_);
        lorded_ = world_.AddCastle(house_);
        corpsCastle_ = world_.AddCastle(house_);
        foreign_ = world_.AddCastle(other_);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        commander_ = world_.AddPerson(house_, home_, statusCorpsCommander);
        castles[home_].lord = daimyo_;
        world_.AddPerson(house_, lorded_, statusCastleLord);
        world_.AssignCorps(corpsCastle_, commander_);
        for (int c : {free_, manual_, lorded_, corpsCastle_, foreign_}) castles[c].policy = 1;
        castles[manual_].policy = 0;
        // The retainer serves the daimyo, while the ronin has house 0.
        retainer_ = world_.AddPerson(house_, home_, statusRetainer, {.superior = daimyo_});
        ronin_ = world_.AddPerson(0, home_, statusMasterless);
        // The menu tests compare mainState against strategyTurn afterwards, so it starts from
        // there.
        uiState.mainState = GameState::strategyTurn;
        // The recorder state is global and outlives each test, so it is reset here.
        workedCastles.clear();
        playerSeen.clear();
        interruptAfter = 0;
        interruptState = 0;
    }
    // Clears any frame hook and held buttons a failed script left behind, so the next test starts
    // with no input.
    void TearDown() override { ReleaseInput(); }

    // Makes the person both the player and the acting person and selects his castle. A test that
    // moves him after this call leaves the selection on the old castle.
    void Play(int person) {
        world_.SetPlayer(person);
        uiState.actingPerson = person;
        uiState.selectedCastle = persons[person].location;
    }
    // Runs the menu under the script; the menu must return.
    void Run(ScreenScript& script) {
        // The script must be started before RunSystemMenu, which blocks until the menu returns.
        // Finished then shows whether every scripted step was reached.
        script.Start();
        RunSystemMenu();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        ReleaseInput();
    }
    static void ReleaseInput() {
        HeadlessSetFrameHook(nullptr, nullptr);
        HeadlessSetButtons(0);
        // One poll after releasing the buttons, so the released state is read before the next
        // test.
        PollInput();
    }
    // Ends the turn through the menu, answering the question with yes.
    void EndTurn(ScreenScript& script) {
        script.WaitText("行動終了").Click("行動終了").WaitText("はい").Frames(2).Click("はい");
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, other_ = 0;
    int home_ = 0, free_ = 0, manual_ = 0, lorded_ = 0, corpsCastle_ = 0, foreign_ = 0;
    int daimyo_ = 0, commander_ = 0, retainer_ = 0, ronin_ = 0;
};

TEST_F(SystemMenuTest, TheLeftListFollowsTheStatusAndTheRightWindowIsFixed) {
    const char* const all[] = {"論功行賞", "処分", "物資輸送", "軍団", "参謀",
                               "与力",     "人事", "供人",     "指示", "行動終了"};
    struct Case {
        const char* what;
        int person;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"masterless", ronin_, {"物資輸送", "軍団"}},
        {"retainer", retainer_, {"物資輸送"}},
        {"corps commander", commander_, {}},
        {"daimyo", daimyo_, {}},
    };
    for (const Case& c : cases) {
        Play(c.person);
        Shown shown;
        ScreenScript script;
        // The click at (600, 450) with the extra argument 1 closes the menu, so Run returns with
        // nothing chosen.
        script.WaitText("行動終了").Do([&] { shown = LastFrame(); }).ClickAt(600, 450, 1);
        Run(script);
        // k counts only the labels drawn, so the list closes up over the missing ones. For the
        // masterless case 参謀 is the third label drawn, with k 2 at y 180.
        int k = 0;
        for (const char* label : all) {
            bool missing = false;
            for (const std::string& m : c.missing) missing = missing || m == label;
            if (missing) {
                bool drawn = false;
                // A missing label must appear nowhere in the frame, not just be absent from its
                // slot.
                for (const DrawnText& t : shown) drawn = drawn || U(t.text) == U(label);
                EXPECT_FALSE(drawn) << c.what << " " << U(label);
                continue;
            }
            EXPECT_EQ(TextAt(shown, 210, 140 + 20 * k), U(label)) << c.what;
            EXPECT_EQ(ColourAt(shown, 210, 140 + 20 * k), kInk) << c.what;
            ++k;
        }
        // The slot below the last label must be empty, so the list holds exactly the expected
        // entries.
        EXPECT_EQ(TextAt(shown, 210, 140 + 20 * k), "(nothing)") << c.what;
    }
    // The right window, from the last run.
    Play(daimyo_);
    Shown shown;
    ScreenScript script;
    script.WaitText("行動終了").Do([&] { shown = LastFrame(); }).ClickAt(600, 450, 1);
    Run(script);
    // The nine buttons stand at x 330 from y 140 in steps of 20, so the last is at 300. The title
    // button follows at 320, and its colour is not checked.
    const char* const buttons[] = {"主人公情報", "配下情報", "人物情報", "城情報",   "大名情報",
                                   "諸勢力情報", "記録",     "読み込み", "環境設定"};
    int y = 140;
    for (const char* label : buttons) {
        EXPECT_EQ(TextAt(shown, 330, y), U(label));
        EXPECT_EQ(ColourAt(shown, 330, y), kInk) << U(label);
        y += 20;
    }
    EXPECT_EQ(TextAt(shown, 330, 320), U("初期画面へ"));
}

TEST_F(SystemMenuTest, BuildSystemMenuGivesCodesInTableOrderWithTheirLabels) {
    SystemMenuEntry entries[kSystemMenuSlots];
    const char* labels[kSystemMenuSlots];
    uiState.actingPerson = retainer_;
    // A retainer gets nine entries: the codes skip 3, whose slot is the transport entry, and its
    // label is left null.
    ASSERT_EQ(BuildSystemMenu(entries, labels), 9);
    const int codes[] = {1, 2, 4, 5, 6, 7, 8, 9, 10};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(entries[k].code, codes[k]);
        EXPECT_EQ(entries[k].state, 0);
    }
    // The entry after the last one has code 0.
    EXPECT_EQ(entries[9].code, 0);
    EXPECT_EQ(U(labels[sysEndTurn]), U("行動終了"));
    EXPECT_EQ(labels[sysTransport], nullptr);
    // An acting person outside the table gets what a masterless person gets.
    uiState.actingPerson = 5000;
    // Eight entries, the same count the masterless person shows in the first test.
    EXPECT_EQ(BuildSystemMenu(entries, labels), 8);
}

// The retainer starts in a foreign castle. Ending the turn marks him as acted, moves him to his
// house's home castle and moves mainState to nextTurn.
TEST_F(SystemMenuTest, EndingTheTurnSendsThePersonHomeAndHandsTheTurnOn) {
    Play(retainer_);
    persons[retainer_].location = foreign_;
    ScreenScript script;
    EndTurn(script);
    Run(script);
    EXPECT_EQ(persons[retainer_].actedThisTurn, 1);
    EXPECT_EQ(persons[retainer_].location, home_);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
}

TEST_F(SystemMenuTest, AnsweringNoLeavesTheTurnRunning) {
    Play(retainer_);
    persons[retainer_].location = foreign_;
    ScreenScript script;
    script.WaitText("行動終了").Click("行動終了").WaitText("いいえ").Frames(2).Click("いいえ");
    // Answering no returns to the menu, which is then closed with the right-window click.
    // Location, acted flag and state all stay as they were.
    script.WaitText("行動終了").Frames(2).ClickAt(600, 450, 1);
    Run(script);
    EXPECT_EQ(persons[retainer_].actedThisTurn, 0);
    EXPECT_EQ(persons[retainer_].location, foreign_);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
}

TEST_F(SystemMenuTest, AnUnfinishedDeliveryCostsFameOnlyAtTheEndOfThePersonalTurn) {
    // The globals are set again on every pass, because the previous pass may have cleared the
    // delivery and changed fame.
    for (int phase : {phaseStrategy, phaseTactics, phasePersonal}) {
        Play(ronin_);
        gameHeader.phase = phase;
        gameHeader.deliveryCastle = free_;
        gameHeader.deliverySlot = 2;
        persons[ronin_].fame = 150;
        persons[ronin_].notoriety = 9990;
        persons[ronin_].actedThisTurn = 0;
        uiState.mainState = GameState::strategyTurn;
        ScreenScript script;
        EndTurn(script);
        bool failed = phase == phasePersonal;
        if (failed) {
            // Only in the personal phase is the failure message shown and dismissed. Here 150 fame
            // becomes 0, 9990 notoriety becomes 10000, and both delivery fields become 0.
            script.WaitText("請け負っていた依頼が達成できませんでした。").Frames(2).ClickAt(320, 240);
        }
        Run(script);
        EXPECT_EQ(uiState.mainState, GameState::nextTurn) << phase;
        EXPECT_EQ(gameHeader.deliveryCastle, failed ? 0 : free_) << phase;
        EXPECT_EQ(gameHeader.deliverySlot, failed ? 0 : 2) << phase;
        EXPECT_EQ(persons[ronin_].fame, failed ? 0 : 150) << phase;
        EXPECT_EQ(persons[ronin_].notoriety, failed ? 10000 : 9990) << phase;
    }
}

TEST_F(SystemMenuTest, DaimyosDelegateInEveryPhaseCorpsCommandersInTheStrategyPhase) {
    struct Case {
        int person, phase, works;
    };
    // A daimyo delegates in all three phases and a corps commander only in the strategy phase.
    // Retainers, masterless persons and an id outside the person table never do.
    const Case cases[] = {
        {daimyo_, phaseStrategy, 1},    {daimyo_, phaseTactics, 1},    {daimyo_, phasePersonal, 1},
        {commander_, phaseStrategy, 1}, {commander_, phaseTactics, 0}, {commander_, phasePersonal, 0},
        {retainer_, phaseStrategy, 0},  {ronin_, phasePersonal, 0},    {5000, phaseStrategy, 0},
    };
    for (const Case& c : cases) {
        gameHeader.phase = c.phase;
        EXPECT_EQ(WorksDelegatedCastlesAtTurnEnd(c.person), c.works) << c.person << " " << c.phase;
    }
}

TEST_F(SystemMenuTest, OnlyLordlessDelegatedCastlesUnderTheActorAreWorked) {
    struct Case {
        const char* what;
        int actor, castle, delegated;
    };
    // Only a lordless, non-manual castle of the actor's own house, outside any corps, counts for
    // the daimyo. For a commander only his corps' castles count. Castle 0, 350, -1 and an actor
    // outside the table give 0.
    const Case cases[] = {
        {"daimyo: lordless, free", daimyo_, free_, 1},
        {"daimyo: manual", daimyo_, manual_, 0},
        {"daimyo: held by a lord", daimyo_, lorded_, 0},
        {"daimyo: his own castle", daimyo_, home_, 0},
        {"daimyo: in a corps", daimyo_, corpsCastle_, 0},
        {"daimyo: another house", daimyo_, foreign_, 0},
        {"commander: his corps", commander_, corpsCastle_, 1},
        {"commander: the daimyo's", commander_, free_, 0},
        {"retainer", retainer_, free_, 0},
        {"castle 0", daimyo_, 0, 0},
        {"castle 350", daimyo_, 350, 0},
        {"castle -1", daimyo_, -1, 0},
        {"actor outside the table", 5000, free_, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDelegatedCastle(c.actor, c.castle), c.delegated) << c.what;

    world_.SetPlayer(daimyo_);
    uiState.selectedCastle = home_;
    // Only free_ is worked. During the call the selection is the worked castle and the player is
    // kPlaceholderPlayer. Afterwards both the player and the selected castle return to their
    // earlier values.
    ForEachDelegatedCastle(daimyo_, RecordWork);
    EXPECT_EQ(workedCastles, std::vector<int>({free_}));
    EXPECT_EQ(playerSeen, std::vector<int>({kPlaceholderPlayer}));
    EXPECT_EQ(gameHeader.playerPerson, daimyo_);
    EXPECT_EQ(uiState.selectedCastle, home_);
}

TEST_F(SystemMenuTest, AnInterruptionStopsTheWorkAndGivesThePlayerBack) {
    // Another lordless castle of the house with a nonzero policy, coming after free_, so the
    // interruption has work to cut off.
    const int second = world_.AddCastle(house_);
    castles[second].policy = 2;
    struct Case {
        const char* what;
        int state;  // 0 quits
    };
    const Case cases[] = {
        {"quit", 0}, {"battle", GameState::enemyAttack}, {"death", GameState::playerDeathEnding}};
    for (const Case& c : cases) {
        world_.SetPlayer(daimyo_);
        uiState.quitFlag = 0;
        uiState.mainState = GameState::strategyTurn;
        uiState.selectedCastle = home_;
        workedCastles.clear();
        playerSeen.clear();
        // The interruption fires on the first call. In each of the three cases only free_ is
        // worked, and the player and selection are still given back.
        interruptAfter = 1;
        interruptState = c.state;
        ForEachDelegatedCastle(daimyo_, RecordWork);
        EXPECT_EQ(workedCastles, std::vector<int>({free_})) << c.what;
        EXPECT_EQ(gameHeader.playerPerson, daimyo_) << c.what;
        EXPECT_EQ(uiState.selectedCastle, home_) << c.what;
    }
    // The quit case leaves quitFlag set, and later tests must not see it.
    uiState.quitFlag = 0;
}

TEST_F(SystemMenuTest, EndingADaimyosTurnKeepsThePlayerAndTheSelectedCastle) {
    // The daimyo delegates in these phases, yet the player and the selected free_ survive the turn
    // end. He is still moved home and marked as acted.
    for (int phase : {phaseTactics, phasePersonal}) {
        Play(daimyo_);
        gameHeader.phase = phase;
        uiState.mainState = GameState::strategyTurn;
        persons[daimyo_].actedThisTurn = 0;
        persons[daimyo_].location = free_;
        uiState.selectedCastle = free_;
        ScreenScript script;
        EndTurn(script);
        Run(script);
        EXPECT_EQ(gameHeader.playerPerson, daimyo_) << phase;
        EXPECT_EQ(uiState.selectedCastle, free_) << phase;
        EXPECT_EQ(persons[daimyo_].location, home_) << phase;
        EXPECT_EQ(persons[daimyo_].actedThisTurn, 1) << phase;
        EXPECT_EQ(uiState.mainState, GameState::nextTurn) << phase;
    }
}

TEST_F(SystemMenuTest, BackToTheTitleOnlyWhenConfirmed) {
    Play(daimyo_);
    ScreenScript script;
    script.WaitText("初期画面へ").Click("初期画面へ").WaitText("初期画面へ戻りますか？");
    // After no, the menu is shown again and the state is still strategyTurn, checked inside the
    // script before the second try.
    script.Frames(2).Click("いいえ").WaitText("初期画面へ").Frames(2);
    script.Do([] { EXPECT_EQ(uiState.mainState, GameState::strategyTurn); });
    script.Click("初期画面へ").WaitText("初期画面へ戻りますか？").Frames(2).Click("はい");
    Run(script);
    // Yes moves to titleFadeOut without marking the daimyo as acted.
    EXPECT_EQ(uiState.mainState, GameState::titleFadeOut);
    EXPECT_EQ(persons[daimyo_].actedThisTurn, 0);
}

// Screens opened through the menu's installed hooks.
int savesOpened = 0, loadsOpened = 0, settingsOpened = 0;

TEST_F(SystemMenuTest, TheSaveLoadAndSettingsButtonsOpenTheInstalledScreens) {
    Play(daimyo_);
    auto clickAll = [](ScreenScript& script) {
        script.WaitText("記録").Click("記録").Frames(2).Click("読み込み").Frames(2);
        script.Click("環境設定").Frames(2).ClickAt(600, 400, 1);
    };
    // None installed: the buttons open nothing and the menu stays open.
    SetSystemMenuScreens({});
    ScreenScript bare;
    clickAll(bare);
    Run(bare);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);

    // Each hook counts its own opens. The load hook returns 0, and after it the menu stays open
    // for the settings click.
    SetSystemMenuScreens({[] { ++savesOpened; }, [] { ++loadsOpened; return 0; }, [] { ++settingsOpened; }});
    savesOpened = loadsOpened = settingsOpened = 0;
    ScreenScript script;
    clickAll(script);
    Run(script);
    // The game's own screens are put back before the checks, so a failing check cannot leave the
    // test hooks installed.
    InstallGameWiring();
    EXPECT_EQ(savesOpened, 1);
    EXPECT_EQ(loadsOpened, 1);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
}

TEST_F(SystemMenuTest, ClosingTheWindowClosesTheMenu) {
    Play(retainer_);
    ScreenScript script;
    // Closing the window sets quitFlag and ends the menu without ending the turn.
    script.WaitText("行動終了").CloseWindow();
    Run(script);
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(persons[retainer_].actedThisTurn, 0);
}

}  // namespace system_menu_test
