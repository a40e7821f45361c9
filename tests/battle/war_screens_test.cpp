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
#include "talk/line_ids.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_beats.h"
#include "tests/driver/scene_log.h"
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

// The captive scenes, beat by beat.
namespace war_screens_test {

using testing_support::Enter;
using testing_support::ExpectBeats;
using testing_support::kFacingLeft;
using testing_support::kFacingRight;
using testing_support::RecordScene;
using testing_support::Say;

const int kKneeling = 9;

// The captor stands right in his field figure; the captive kneels left before
// him. Each line is said by its speaker: the captor's over the theatre, the
// captive's under it.
std::vector<std::string> CaptiveScene(int captor, int captive, int captorLine, int captiveLine) {
    std::vector<std::string> beats{Enter(captor, 341, 224, kFacingLeft, 0), Enter(captive, 250, 224, kFacingRight, kKneeling)};
    if (captorLine >= 0) beats.push_back(Say(captor, captorLine, 0, 386, 104));
    if (captiveLine >= 0) beats.push_back(Say(captive, captiveLine, 0, 175, 324));
    return beats;
}

std::vector<std::string> Scenes(std::initializer_list<std::vector<std::string>> scenes) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& s : scenes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int surrenders = 0;

class CaptiveScenesTest : public WarScreensTest {
protected:
    void SetUp() override {
        WarScreensTest::SetUp();
        rival_ = world_.AddHouse("葛城");
        rivalCastle_ = world_.AddCastle(rival_);
        rivalHead_ = world_.AddPerson(rival_, rivalCastle_, statusDaimyo, {.familyName = "葛城", .givenName = "玄蕃"});
        SetSurrenderQuestion([](int, int) { return surrenders; });
        SetCaptiveFateChooser([](int captor, int captive) { return PersuadeCaptive(captor, captive); });
    }
    void TearDown() override {
        SetSurrenderQuestion(AskToSurrender);
        SetCaptiveFateChooser(RunCaptiveMenu);
    }
    int rival_ = 0, rivalCastle_ = 0, rivalHead_ = 0;
};

TEST_F(CaptiveScenesTest, TheCaptorSpeaksFromTheRightOverTheCaptiveKneelingLeft) {
    // The player takes 葛城's man and urges him to serve; he refuses.
    const int man = world_.AddPerson(rival_, rivalCastle_, statusRetainer,
                                     {.superior = rivalHead_, .familyName = "柘植", .givenName = "新八"});
    gameHeader.captiveRecruitRate = rateNone;
    ExpectBeats(RecordScene([&] { DecideCaptiveFate(player_, man); }),
                Scenes({CaptiveScene(player_, man, -1, lineTakenCaptive),
                        CaptiveScene(player_, man, lineAskCaptiveToServe, lineCaptiveRefuses)}),
                "the player's captive");

    // The player himself is taken: he hears the appeal alone, then answers it.
    struct Case {
        const char* what;
        int surrenders;
        int captorLine, playerLine;  // after his refusal: his death or his release
    };
    const Case cases[] = {
        {"he surrenders", 1, -1, -1},
        {"he refuses and is let die", 0, linePermitDeath, lineDiesByOwnHand},
        {"he refuses and is let go", 0, lineReleaseCaptive, lineThanksForRelease},
    };
    for (const Case& c : cases) {
        surrenders = c.surrenders;
        persons[rivalHead_].grudgeTarget = c.captorLine == linePermitDeath ? player_ : 0;
        persons[player_].sex = c.captorLine == lineReleaseCaptive ? sexFemale : sexMale;
        std::vector<std::string> beats = Scenes({CaptiveScene(rivalHead_, player_, -1, lineTakenCaptive),
                                                 CaptiveScene(rivalHead_, player_, lineAskCaptiveToServe, -1),
                                                 CaptiveScene(rivalHead_, player_, -1,
                                                              c.surrenders == 1 ? lineCaptiveAgrees : lineCaptiveRefuses)});
        if (c.captorLine >= 0) {
            const std::vector<std::string> last = CaptiveScene(rivalHead_, player_, c.captorLine, c.playerLine);
            beats.insert(beats.end(), last.begin(), last.end());
        }
        ExpectBeats(RecordScene([&] { DecideCaptiveFate(rivalHead_, player_); }), beats, c.what);
    }
}

// The player's lord dies: his heir speaks over him in a message window, then
// the house is told of its new head.
TEST_F(WarScreensTest, TheHeirSpeaksOverTheDeadLordBeforeTheNewHeadIsNamed) {
    world_.SetPlayer(son_);
    const std::string vow = testing_support::SpokenText(son_, player_, lineHeirVow);
    EXPECT_EQ(testing_support::ShownMessages([this] { KillPerson(player_, son_); }),
              (std::vector<std::string>{testing_support::U("鷲尾の当主鷲尾元春が死亡しました。"), vow,
                                        testing_support::U("鷲尾正澄が新たな当主になりました。")}));
}

// A lord of the player's house dies; his son, a corps commander, inherits
// his goods and soldiers but keeps his own post: the house is told the castle
// stands without a lord, not that the son has become its lord.
TEST_F(WarScreensTest, ALordWhoseHeirCommandsACorpsLeavesHisCastleWithoutALord) {
    const int outpost = world_.AddCastle(house_, scaleMedium, 200, 100, "青葉城");
    const int corpsSeat = world_.AddCastle(house_, scaleMedium, 300, 100, "黒石城");
    const int lord = world_.AddPerson(house_, outpost, statusCastleLord,
                                      {.superior = player_, .birthYear = 1505, .familyName = "鷲尾", .givenName = "重安"});
    const int commander = world_.AddPerson(
        house_, corpsSeat, statusCorpsCommander,
        {.superior = player_, .birthYear = 1528, .familyName = "鷲尾", .givenName = "重国"});
    world_.AssignCorps(corpsSeat, commander);
    persons[commander].father = lord;
    RebuildKinship();

    EXPECT_EQ(testing_support::ShownMessages([&] { KillPerson(lord, commander); }),
              (std::vector<std::string>{testing_support::U("鷲尾の城主鷲尾重安が死亡しました。"),
                                        testing_support::U("鷲尾重安には後継者がいないため青葉城は城主不在になります")}));
    EXPECT_EQ(castles[outpost].lord, 0);
    EXPECT_EQ(castles[corpsSeat].lord, commander);
}

}  // namespace war_screens_test
