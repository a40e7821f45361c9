// The player's own choices after a war or a death, on the headless backend:
// the heir list (a right click only shows it again) and the captive menu (a
// right click decides nothing).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/captives.h"
#include "battle/succession.h"
#include "kit/headless.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::BackOut;
using testing_support::HeadlessGame;
using testing_support::kReturnScan;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::Tap;
using testing_support::TestWorld;

// Frames after a click before the screen has let the button go.
const int kSettle = testing_support::kSettleFrames;

// The player heads 鷲尾; his son 正澄 stands beside him.
class WarScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        KitSrand(3);
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        house_ = world_.AddHouse("鷲尾");
        home_ = world_.AddCastle(house_, scaleLarge, 100, 100, "白鷺城");
        player_ = world_.AddPerson(house_, home_, statusDaimyo,
                                   {.birthYear = 1500, .familyName = "鷲尾", .givenName = "元春"});
        son_ = world_.AddPerson(house_, home_, statusRetainer,
                                {.superior = player_, .birthYear = 1530, .familyName = "鷲尾", .givenName = "正澄"});
        persons[son_].father = player_;
        RebuildKinship();
        RecountCastlePersonnel();
        RecomputeHouseTotals();
        world_.SetPlayer(player_);
        uiState.actingPerson = player_;
        uiState.mainState = GameState::strategyTurn;
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, home_ = 0, player_ = 0, son_ = 0;
};

TEST_F(WarScreensTest, TheDyingPlayerChoosesHisHeirAndABackOutOnlyShowsTheListAgain) {
    ScreenScript script;
    script.WaitText("後継者を決めてください", 1000).PressKey(kReturnScan).WaitText("鷲尾正澄");
    BackOut(script).Frames(kSettle).WaitText("鷲尾正澄");
    Tap(script, "鷲尾正澄").WaitText("名前");
    BackOut(script).WaitText("この人物を後継者にしますか？");
    Tap(script, "はい");
    RunUnderScript(script, [this] { KillPerson(player_, kChooseHeir); });

    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(gameHeader.playerPerson, son_);
    EXPECT_EQ(houses[house_].head, son_);
    EXPECT_EQ(persons[son_].status, statusDaimyo);
}

TEST_F(WarScreensTest, ThePlayersCaptiveIsReleasedOrAllowedToDie) {
    struct Case {
        const char* choice;
        int fate;
        int affinityGain;
    };
    for (const Case& c : {Case{"解き放つ", captiveReleased, 15}, Case{"自害を許す", captiveDies, 0}}) {
        SCOPED_TRACE(c.choice);
        const int rivalHouse = world_.AddHouse("葛城");
        const int captive = world_.AddPerson(rivalHouse, world_.AddCastle(rivalHouse), statusRetainer,
                                             {.familyName = "柘植", .givenName = "新八"});
        const int before = affinity[player_][captive];
        int fate = -1;
        ScreenScript script;
        script.WaitText("帰順を説く", 1000);
        BackOut(script).Frames(kSettle).WaitText("帰順を説く");
        Tap(script, c.choice);
        RunUnderScript(script, [&] { fate = DecideCaptiveFate(player_, captive); });

        EXPECT_TRUE(script.Finished()) << script.Failure();
        EXPECT_EQ(fate, c.fate);
        EXPECT_EQ(affinity[player_][captive], before + c.affinityGain);
        EXPECT_EQ(acquaintance[captive][player_], 1);
    }
}

TEST_F(WarScreensTest, ThePlayerTakenCaptiveIsAskedWhetherHeSurrenders) {
    const int rivalHouse = world_.AddHouse("葛城");
    const int captor = world_.AddPerson(rivalHouse, world_.AddCastle(rivalHouse), statusDaimyo);
    int fate = -1;
    ScreenScript script;
    script.WaitText("葛城に降伏しますか？", 1500);
    Tap(script, "はい");
    RunUnderScript(script, [&] { fate = DecideCaptiveFate(captor, player_); });

    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(fate, captiveJoined);
}

}  // namespace
