// Persons for tasks: the lord's choice, the player's staff officer and
// attendants picked through the person list.
#include "strategy/task_persons_screen.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/talk/built_line.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::U;

// The skill and effect tables are zeroed so only GiveEffect fills them. The lord has politics 40
// and 100 action points. The player is another house's daimyo, so the lord is run by the computer.
class TaskPersonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
        lord_ = world_.AddPerson(house_, castle_, statusDaimyo, {.politics = 40});
        persons[lord_].actionPoints = 100;
        const int other = world_.AddHouse();
        world_.SetPlayer(world_.AddPerson(other, world_.AddCastle(other), statusDaimyo));
    }
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        // Zeroed again so no effect or skill leaks into other tests.
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
    }
    // Adds a retainer of the lord at his castle with the given politics and, by default, 100
    // action points.
    int Retainer(int politics, int actionPoints = 100) {
        const int p = world_.AddPerson(house_, castle_, statusRetainer,
                                       {.superior = lord_, .politics = politics});
        persons[p].actionPoints = actionPoints;
        return p;
    }
    // Gives the person a learned skill with the effect.
    void GiveEffect(int person, int effect, int skill) {
        // The effect is made a special skill and linked as the skill's first effect. The skill
        // goes into the person's first empty slot, and if no slot is empty nothing is learned.
        effectDefs[effect].category = categorySpecialSkill;
        skillDefs[skill].effect1 = effect;
        for (int& s : personSkills[person].skill) {
            if (s == 0) {
                s = skill;
                return;
            }
        }
    }
    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, lord_ = 0;
};

TEST_F(TaskPersonsTest, AComputerLordWithoutRetainersGetsNobodyAndSaysNothing) {
    const int frames = HeadlessFrameCount();
    // Nobody is returned for the lord or for person 0. The frame count stays the same, so nothing
    // was drawn.
    EXPECT_EQ(RequestPersonForTask(lord_, 0), 0);
    EXPECT_EQ(RequestPersonForTask(0, 0), 0);
    EXPECT_EQ(HeadlessFrameCount(), frames);
}

TEST_F(TaskPersonsTest, AComputerLordTakesTheBestAvailableCandidate) {
    const int tired = Retainer(90, 29);  // listed, not available
    // With only a tired retainer on the list, the lord himself is returned instead of 0.
    EXPECT_EQ(RequestPersonForTask(lord_, 0), lord_) << "only the lord himself is free";

    const int a = Retainer(70);
    const int b = Retainer(70);
    // a and b both have politics 70, so the lower id wins.
    EXPECT_EQ(ChoosePersonForTask(lord_, 1), a) << "ties go to the lower id";
    persons[a].duty = dutyCommerce;
    EXPECT_EQ(ChoosePersonForTask(lord_, 1), b) << "a magistrate already is busy";
    persons[a].duty = dutyNone;

    // Tasks 5 to 11 weigh only a suitable effect: 50 against 0.
    EXPECT_EQ(ChoosePersonForTask(lord_, 5), lord_);
    // Skill 20 carries effect 12 for b.
    GiveEffect(b, 12, 20);
    EXPECT_EQ(ChoosePersonForTask(lord_, 5), b);
    EXPECT_EQ(ChoosePersonForTask(lord_, 6), lord_) << "effect 12 does not suit the guard";
    // For task 0, b scores 70 plus 50, or 120, against 70 for a and 40 for the lord. The tired
    // retainer with 90 politics is not available.
    EXPECT_EQ(ChoosePersonForTask(lord_, 0), b) << "politics 70 + 50";
    (void)tired;
}

TEST_F(TaskPersonsTest, ThePlayersLordCallsForSomeonePicksHimAndHearsHisAnswer) {
    world_.SetPlayer(lord_);
    const int chosen = Retainer(70);
    // What each spoken line says, as the line builder makes it.
    const auto words = [](int speaker, int listener, int situation) {
        uiState.messageContext[contextListener] = listener;
        BuildSpeechLine(textLine, speaker, situation);
        return U(testing_support::SplitBuiltLine(textLine, sizeof textLine).body.c_str());
    };
    // A daimyo calls as a castle lord and above does; then orders, and is answered.
    const std::string call = words(lord_, 0, 17), order = words(lord_, chosen, 14), answer = words(chosen, lord_, 15);
    ASSERT_FALSE(call.empty() || order.empty() || answer.empty());
    std::string shown[3];
    // Returns a step that joins all text of the last frame into the given string. The strings live
    // in shown, so they outlast the script.
    const auto capture = [](std::string& into) {
        return [&into] {
            std::string raw;
            for (const DrawnText& t : testing_support::LastFrame()) raw += t.text;
            into = U(raw.c_str());
        };
    };
    ScreenScript script;
    // Each spoken line is captured and then clicked away, and clicking the chosen person's name
    // picks him from the list. The three captures must contain the call, the order and the answer.
    script.Frames(10).Do(capture(shown[0])).ClickAt(320, 240).Frames(2);
    script.Click(fullNames[chosen]);
    script.Frames(10).Do(capture(shown[1])).ClickAt(320, 240).Frames(2);
    script.Frames(10).Do(capture(shown[2])).ClickAt(320, 240);
    int result = -1;
    RunUnderScript(script, [&] { result = RequestPersonForTask(lord_, 0); });
    EXPECT_EQ(result, chosen);
    EXPECT_NE(shown[0].find(call), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find(order), std::string::npos) << shown[1];
    EXPECT_NE(shown[2].find(answer), std::string::npos) << shown[2];
}

class RetinueListTest : public TaskPersonsTest {
protected:
    // Ids follow the order of creation: lord 1, the other daimyo 2, a_ 3, b_ 4, c_ 5 and far_ 6.
    // The list's 人物N labels match these ids, so clicking 人物4 picks b_.
    void SetUp() override {
        TaskPersonsTest::SetUp();
        world_.SetPlayer(lord_);
        uiState.actingPerson = lord_;
        a_ = Retainer(60);
        b_ = Retainer(60);
        c_ = Retainer(60);
        // Lives elsewhere: never listed.
        const int away = world_.AddCastle(house_);
        far_ = world_.AddPerson(house_, away, statusRetainer, {.superior = lord_});
    }
    int a_ = 0, b_ = 0, c_ = 0, far_ = 0;
};

TEST_F(RetinueListTest, TheStaffOfficerIsPickedOrDismissed) {
    gameHeader.staffOfficer = a_;
    ScreenScript script;
    // Only persons 3 to 5 are listed. The lord's retainer at another castle and the other house's
    // daimyo are not.
    script.WaitText("人物3").Do([this] {
        EXPECT_NE(HeadlessFindText("人物4"), nullptr);
        EXPECT_NE(HeadlessFindText("人物5"), nullptr);
        EXPECT_EQ(HeadlessFindText("人物6"), nullptr) << "a man of another castle";
        EXPECT_EQ(HeadlessFindText("人物2"), nullptr) << "another house's daimyo";
    });
    script.Click("人物4");
    RunUnderScript(script, [] { ChooseStaffOfficer(); });
    EXPECT_EQ(gameHeader.staffOfficer, b_);

    ScreenScript dismiss;
    // This click leaves the list and clears the staff officer to 0.
    dismiss.WaitText("人物4").ClickAt(600, 300, 1);
    RunUnderScript(dismiss, [] { ChooseStaffOfficer(); });
    EXPECT_EQ(gameHeader.staffOfficer, 0);
}

// A window closed over the staff list ends the game: the pick is not taken,
// and nothing runs after it that could read the staff officer, so the word
// left as it was ends the game as a cleared one would.
TEST_F(RetinueListTest, AWindowClosedOverTheStaffListEndsTheGameUnread) {
    gameHeader.staffOfficer = a_;
    ScreenScript script;
    script.WaitText("人物4").CloseWindow();
    RunUnderScript(script, [] { ChooseStaffOfficer(); });
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(gameHeader.staffOfficer, a_);
    // turnRan is static so the capture-less lambda can reach it.
    static bool turnRan;
    turnRan = false;
    const StateHandler previous = GetStateHandler(GameState::strategyTurn);
    SetStateHandler(GameState::strategyTurn, [] { turnRan = true; });
    uiState.mainState = GameState::strategyTurn;
    // With quitFlag set, the pass returns -1 without running the strategyTurn handler. The earlier
    // handler is put back afterwards.
    EXPECT_EQ(RunMainLoopPass(), -1);
    EXPECT_FALSE(turnRan);
    SetStateHandler(GameState::strategyTurn, previous);
}

TEST_F(RetinueListTest, AttendantsAreTakenInListOrderAndARightClickKeepsThem) {
    gameHeader.attendant1 = c_;
    gameHeader.attendant2 = 0;
    ScreenScript script;
    // With c_ already taken, picking a_ and confirming puts them in list order: a_ first, then c_.
    script.WaitText("決定").Click("人物3").Frames(2).Click("決定");
    RunUnderScript(script, [] { ChooseAttendants(); });
    EXPECT_EQ(gameHeader.attendant1, a_);
    EXPECT_EQ(gameHeader.attendant2, c_);

    ScreenScript keep;
    // This click after picking b_ keeps the earlier pair and drops the new pick.
    keep.WaitText("決定").Click("人物4").Frames(2).ClickAt(600, 300, 1);
    RunUnderScript(keep, [] { ChooseAttendants(); });
    EXPECT_EQ(gameHeader.attendant1, a_);
    EXPECT_EQ(gameHeader.attendant2, c_);

    ScreenScript none;
    // Clicking a_ and c_ again takes both off, so confirming leaves both attendants at 0.
    none.WaitText("決定").Click("人物3").Frames(2).Click("人物5").Frames(2).Click("決定");
    RunUnderScript(none, [] { ChooseAttendants(); });
    EXPECT_EQ(gameHeader.attendant1, 0);
    EXPECT_EQ(gameHeader.attendant2, 0);
}

}  // namespace
