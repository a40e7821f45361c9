// The diplomacy screen and the proposal window: when "決定" may be pressed,
// the player's own answer to another house's envoy, and every diplomacy
// command opened from the castle menu on the sample world.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "diplomacy/diplomacy.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "tests/diplomacy/list_tint.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"

namespace diplomacy_screen_test {

using testing_support::ColourOfText;
using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::kReturnScan;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::UnderlineIsWhite;

// Where "決定" stands in the command column.
const int kDecideX = 270, kDecideY = 440;

// The player heads 朝霧; 夕凪 is his ally. Each has a castle with gold and
// rice; nobody serves as the player's staff officer.
class DiplomacyScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        own_ = world_.AddHouse("朝霧");
        target_ = world_.AddHouse("夕凪");
        ownSeat_ = world_.AddCastle(own_, scaleLarge, 100, 100, "霞城");
        targetSeat_ = world_.AddCastle(target_, scaleLarge, 300, 100, "雁ヶ城");
        ownHead_ = world_.AddPerson(own_, ownSeat_, statusDaimyo, {.familyName = "朝霧", .givenName = "義景"});
        envoy_ = world_.AddPerson(own_, ownSeat_, statusRetainer,
                                  {.superior = ownHead_, .familyName = "柳", .givenName = "弥助"});
        targetHead_ = world_.AddPerson(target_, targetSeat_, statusDaimyo, {.familyName = "夕凪", .givenName = "宗重"});
        for (int h : {own_, target_}) houses[h].castleCount = 1;
        houseRelations[own_][target_].treaty = houseRelations[target_][own_].treaty = treatyAlliance;
        houseRelations[own_][target_].friendship = houseRelations[target_][own_].friendship = 60;
        for (int c : {ownSeat_, targetSeat_}) {
            castles[c].gold = 5000;
            castles[c].provisions = 50000;
            castleKnowledge[own_][c] = kFullyKnown;
            castleKnowledge[target_][c] = kFullyKnown;
        }
        persons[ownHead_].actionPoints = 100;
        persons[envoy_].actionPoints = 100;
        uiState.mainState = GameState::strategyTurn;
        Play(ownHead_);
        uiState.selectedCastle = ownSeat_;
    }
    void Play(int person) {
        world_.SetPlayer(person);
        uiState.actingPerson = person;
    }

    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, target_ = 0, ownSeat_ = 0, targetSeat_ = 0;
    int ownHead_ = 0, envoy_ = 0, targetHead_ = 0;
};

// Changes the amount on the step pad that the item opens by its buttons.
void StepAmount(ScreenScript& script, const char* item, std::initializer_list<const char*> buttons) {
    script.Click(item).WaitText("+100").Frames(2);
    for (const char* button : buttons) script.Click(button).Frames(3);
    script.PressKey(kReturnScan).Frames(3);
}

TEST_F(DiplomacyScreenTest, AGiftOf900GoldAnd900RiceCannotBeSentBut1000GoldCan) {
    int unchosen = 0, both900 = 0, gold1000 = 0;
    ScreenScript script;
    script.WaitText("対象").Frames(2).Do([&] { unchosen = ColourOfText("決定", kDecideX, kDecideY); });
    script.Click("対象").WaitText("夕凪").Frames(2).Click("夕凪").WaitText("贈金").Frames(2);
    StepAmount(script, "贈金", {"+1000", "-100"});
    StepAmount(script, "贈米", {"+1000", "-100"});
    script.MoveTo(600, 450).Frames(2).Do([&] { both900 = ColourOfText("決定", kDecideX, kDecideY); });
    StepAmount(script, "贈金", {"+100"});
    script.MoveTo(600, 450).Frames(2).Do([&] { gold1000 = ColourOfText("決定", kDecideX, kDecideY); });
    script.ClickAt(600, 450, 1);
    RunUnderScript(script, [] { RunDiplomacyScreen(diplomacyGift); });
    EXPECT_EQ(unchosen, kGreyColour) << "no target yet";
    EXPECT_EQ(both900, kGreyColour) << DescribeShownTexts();
    EXPECT_EQ(gold1000, kInkColour) << DescribeShownTexts();
}

// The nameless envoy goes when the player, with 25 action points left,
// stands in the castle that sends him, but not from another castle.
TEST_F(DiplomacyScreenTest, TheNamelessEnvoyNeedsMoreActionPointsFromAfar) {
    const struct {
        const char* where;
        bool away;
        int colour;
    } cases[] = {{"at home", false, kInkColour}, {"away", true, kGreyColour}};
    for (const auto& c : cases) {
        persons[ownHead_].actionPoints = 25;
        persons[ownHead_].location = c.away ? targetSeat_ : ownSeat_;
        int colour = 0;
        ScreenScript script;
        script.Click("対象").WaitText("夕凪").Frames(2).Click("夕凪").WaitText("中止").MoveTo(600, 450).Frames(2);
        script.Do([&] { colour = ColourOfText("決定", kDecideX, kDecideY); }).ClickAt(600, 450, 1);
        RunUnderScript(script, [] { RunDiplomacyScreen(diplomacyBreakPact); });
        EXPECT_EQ(colour, c.colour) << c.where << DescribeShownTexts();
    }
}

// The envoys are listed with their abilities, politics tinted: what the
// envoy's persuasion rests on.
TEST_F(DiplomacyScreenTest, TheEnvoyListTintsPolitics) {
    HeadlessSetRasterizing(1);
    uiState.actingHouse = own_;
    std::string tinted = "?";
    ScreenScript script;
    script.WaitText("柳弥助").Frames(2).Do([&] { tinted = testing_support::TintedAbilityColumns(); });
    script.ClickAt(600, 300, 1);
    RunUnderScript(script, [] { ListEnvoyCandidates(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(tinted, "政治");
}

TEST_F(DiplomacyScreenTest, AGiftSentFromTheScreenReachesTheOtherHouse) {
    persons[envoy_].politics = 100;
    ScreenScript script;
    script.Click("担当").WaitText("柳弥助").Frames(2).Click("柳弥助").WaitText("対象").Frames(2);
    script.Click("対象").WaitText("夕凪").Frames(2).Click("夕凪").WaitText("贈金").Frames(2);
    StepAmount(script, "贈金", {"+1000"});
    // The envoy's scene plays before the screen comes back.
    script.Click("決定").Frames(5).WaitText("中止", 3000).Frames(2).ClickAt(600, 450, 1);
    RunUnderScript(script, [] { RunDiplomacyScreen(diplomacyGift); });
    EXPECT_EQ(castles[ownSeat_].gold, 4000);
    EXPECT_EQ(castles[targetSeat_].gold, 6000);
    EXPECT_GT(houseRelations[own_][target_].friendship, 60);
    EXPECT_EQ(persons[envoy_].gold, 250);
}

// Once the order is complete the staff officer, when there is one, says
// how it will go (not always rightly) in a line headed by his name.
TEST_F(DiplomacyScreenTest, TheStaffOfficerForecastsACompleteOrder) {
    for (bool staff : {false, true}) {
        gameHeader.staffOfficer = staff ? envoy_ : 0;
        bool spoke = false;
        ScreenScript script;
        script.Click("対象").WaitText("夕凪").Frames(2).Click("夕凪").WaitText("贈金").Frames(2);
        // The pad's own "決定": RETURN, still held, would close the line at once.
        script.Click("贈金").WaitText("+100").Frames(2).Click("+1000").Frames(3).Click("決定").Frames(1);
        // The line is drawn a character at a time, the speaker's name first.
        script.Do([&] { spoke = testing_support::DrawnTextAt("柳", 194, 226) != nullptr; });
        script.WaitText("中止").Frames(2).ClickAt(600, 450, 1);
        RunUnderScript(script, [] { RunDiplomacyScreen(diplomacyGift); });
        EXPECT_EQ(spoke, staff) << DescribeShownTexts();
    }
}

// The staff officer speaks again only when the order really changed: a pad
// cancelled, the envoy list left with nobody picked, the same house or the
// same amount chosen again leave the order as it was, and his forecast is
// neither spoken again nor drawn anew, so it cannot be fished for.
TEST_F(DiplomacyScreenTest, TheForecastComesAgainOnlyWhenTheOrderChanges) {
    const int kSeed = 11;
    KitSrand(kSeed);
    const int firstDraw = KitRand();
    const struct {
        const char* what;
        std::function<void(ScreenScript&)> act;
        bool forecast;
    } cases[] = {
        {"the gold pad cancelled",
         [](ScreenScript& s) { s.Click("贈金").WaitText("+100").Frames(2).Click("中止"); }, false},
        {"the same gold confirmed",
         [](ScreenScript& s) { s.Click("贈金").WaitText("+100").Frames(2).Click("決定"); }, false},
        {"the envoy list backed out of with nobody picked",
         [](ScreenScript& s) { s.Click("担当").WaitText("柳弥助").Frames(2).ClickAt(600, 300, 1); }, false},
        {"the same house picked again",
         [](ScreenScript& s) { s.Click("対象").Frames(3).WaitText("夕凪").Frames(2).Click("夕凪"); }, false},
        {"the gold raised",
         [](ScreenScript& s) {
             s.Click("贈金").WaitText("+100").Frames(2).Click("+100").Frames(3).Click("決定");
         },
         true},
        {"an envoy picked",
         [](ScreenScript& s) { s.Click("担当").WaitText("柳弥助").Frames(2).Click("柳弥助"); }, true},
    };
    for (const auto& c : cases) {
        gameHeader.staffOfficer = 0;
        int afterDraw = -1;
        bool spoke = false;
        ScreenScript script;
        // A complete gift, written down before there is anybody to forecast it.
        script.Click("対象").WaitText("夕凪").Frames(2).Click("夕凪").WaitText("贈金").Frames(2);
        StepAmount(script, "贈金", {"+1000"});
        script.WaitText("中止").Frames(2).Do([&] {
            gameHeader.staffOfficer = envoy_;
            KitSrand(kSeed);
        });
        c.act(script);
        script.Frames(3).Do([&] {
            spoke = testing_support::DrawnAnywhere("柳");  // his line opens with his family name
            afterDraw = KitRand();
        });
        script.ClickAt(600, 450).Frames(3).WaitText("中止").Frames(2).ClickAt(600, 450, 1);
        RunUnderScript(script, [] { RunDiplomacyScreen(diplomacyGift); });
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        EXPECT_EQ(spoke, c.forecast) << c.what << DescribeShownTexts();
        EXPECT_EQ(afterDraw != firstDraw, c.forecast) << c.what << ": a draw was taken";
    }
}

// 夕凪's son and the player's daughter, each serving his father at home.
TEST_F(DiplomacyScreenTest, ChangingTheTargetClearsTheChosenCouple) {
    const int son = world_.AddPerson(target_, targetSeat_, statusRetainer,
                                     {.superior = targetHead_, .familyName = "夕凪", .givenName = "宗安"});
    const int daughter = world_.AddPerson(own_, ownSeat_, statusRetainer,
                                          {.superior = ownHead_, .sex = sexFemale, .birthYear = 1544,
                                           .familyName = "朝霧", .givenName = "千代"});
    kinship[targetHead_][son] = kinSon;
    kinship[ownHead_][daughter] = kinDaughter;
    bool coupleShown = false, coupleAfter = true;
    ScreenScript script;
    script.Click("対象").WaitText("夕凪").Frames(2).Click("夕凪").WaitText("縁組婿").Frames(2);
    script.Click("縁組婿").WaitText("夕凪宗安").Frames(2).Click("夕凪宗安").WaitText("縁組姫").Frames(2);
    script.Click("縁組姫").WaitText("朝霧千代").Frames(2).Click("朝霧千代").WaitText("中止").Frames(2);
    script.Do([&] { coupleShown = ColourOfText("夕凪宗安", 415, 405) != -1 && ColourOfText("朝霧千代", 415, 425) != -1; });
    script.Click("対象").WaitText("夕凪").Frames(2).Click("夕凪").WaitText("中止").Frames(2);
    script.Do([&] { coupleAfter = ColourOfText("夕凪宗安", 415, 405) != -1 || ColourOfText("朝霧千代", 415, 425) != -1; });
    script.ClickAt(600, 450, 1);
    RunUnderScript(script, [] { RunDiplomacyScreen(diplomacyMarriage); });
    EXPECT_TRUE(coupleShown) << DescribeShownTexts();
    EXPECT_FALSE(coupleAfter) << DescribeShownTexts();
}

TEST_F(DiplomacyScreenTest, TheProposalWindowAnswersOnlyWithItsTwoButtons) {
    uiState.actingHouse = target_;
    uiState.missionTarget = own_;
    const DiplomacyOrder order{0, own_, 1000, 0, 0, 0, targetSeat_, target_, ownSeat_, 0};
    const struct {
        const char* button;
        int answer;
    } cases[] = {{"受諾", 1}, {"拒否", 0}};
    for (const auto& c : cases) {
        bool openAfterRightClick = false;
        ScreenScript script;
        script.WaitText("贈り物").ClickAt(200, 300, 1).Frames(3).Do([&] {
            openAfterRightClick = ColourOfText("受諾", 130, 340) != -1;
        });
        script.Click(c.button);
        int answer = -1;
        RunUnderScript(script, [&] { answer = ShowProposalToPlayer(order, diplomacyGift); });
        EXPECT_TRUE(openAfterRightClick) << DescribeShownTexts();
        EXPECT_EQ(answer, c.answer) << c.button;
    }
}

// The envoy's two answers are text buttons: under the pointer each turns its
// underline white with its label.
TEST_F(DiplomacyScreenTest, TheProposalsAnswersAreTextButtons) {
    HeadlessSetRasterizing(1);
    uiState.actingHouse = target_;
    uiState.missionTarget = own_;
    const DiplomacyOrder order{0, own_, 1000, 0, 0, 0, targetSeat_, target_, ownSeat_, 0};
    const int kWhite = 0xFFFFFF;
    int acceptLabel = -1, refuseLabel = -1;
    bool acceptLine = false, refuseLine = false;
    ScreenScript script;
    script.WaitText("贈り物").MoveTo(135, 345).Frames(3).Do([&] {
        acceptLabel = ColourOfText("受諾", 130, 340);
        acceptLine = UnderlineIsWhite("受諾", 130, 340);
    });
    script.MoveTo(185, 345).Frames(3).Do([&] {
        refuseLabel = ColourOfText("拒否", 180, 340);
        refuseLine = UnderlineIsWhite("拒否", 180, 340);
    });
    script.Click("拒否");
    int answer = -1;
    RunUnderScript(script, [&] { answer = ShowProposalToPlayer(order, diplomacyGift); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(acceptLabel, kWhite) << "the accept label under the pointer";
    EXPECT_EQ(refuseLabel, kWhite) << "the refuse label under the pointer";
    EXPECT_TRUE(acceptLine) << "the accept underline under the pointer";
    EXPECT_TRUE(refuseLine) << "the refuse underline under the pointer";
    EXPECT_EQ(answer, 0);
}

// The player serves 朝霧's head as a retainer and proposes a gift to 夕凪
// (friendship 60, not the house's aim): 50 voice.
TEST_F(DiplomacyScreenTest, ARetainerSpendsHisVoiceOnlyWhenHeHasEnoughAndAgrees) {
    const struct {
        const char* what;
        int influence;
        const char* answer;  // nullptr: the message of too little voice
        int result;
        int left;
    } cases[] = {
        {"too little", 49, nullptr, 0, 49},
        {"enough, no", 80, "いいえ", 0, 80},
        {"enough, yes", 80, "はい", 1, 30},
    };
    Play(envoy_);
    for (const auto& c : cases) {
        persons[envoy_].influence = c.influence;
        ScreenScript script;
        if (c.answer == nullptr) {
            script.WaitTextContaining("発言力が足りません").Frames(2).ClickAt(320, 240);
        } else {
            script.WaitTextContaining("提案しますか").Frames(2).Click(c.answer);
            // The head hears the proposal and agrees: two spoken lines.
            if (c.result == 1) script.Frames(5).PressKey(kReturnScan).Frames(5).PressKey(kReturnScan);
        }
        int result = -1;
        RunUnderScript(script, [&] { result = ConfirmVoiceCost(diplomacyGift, target_); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(persons[envoy_].influence, c.left) << c.what;
    }
}

// The player serves 朝霧 under a castle lord: a gift he proposes to the head
// of his house, an aid request to the lord he serves, who answers him.
TEST_F(DiplomacyScreenTest, AnAidRequestIsProposedToTheSuperiorOtherMissionsToTheHead) {
    const int lord = world_.AddPerson(own_, ownSeat_, statusCastleLord,
                                      {.superior = ownHead_, .familyName = "榊", .givenName = "玄蕃"});
    persons[envoy_].superior = lord;
    Play(envoy_);
    const struct {
        int kind;
        int answers;
    } cases[] = {{diplomacyGift, ownHead_}, {diplomacyAid, lord}};
    for (const auto& c : cases) {
        persons[envoy_].influence = 500;
        textLine[0] = '\0';
        ScreenScript script;
        script.WaitTextContaining("提案しますか").Frames(2).Click("はい");
        script.Frames(5).PressKey(kReturnScan).Frames(5).PressKey(kReturnScan);
        int result = -1;
        RunUnderScript(script, [&] { result = ConfirmVoiceCost(c.kind, target_); });
        EXPECT_EQ(result, 1) << c.kind;
        const std::string answer = std::string(fullNames[c.answers]) + "@n";
        EXPECT_EQ(std::string(textLine).rfind(answer, 0), 0u)
            << c.kind << ": " << testing_support::ToUtf8(textLine);
    }
}

// 夕凪's envoy comes to the player, the head of 朝霧, in his castle.
class ProposalToPlayerTest : public DiplomacyScreenTest {
protected:
    void SetUp() override {
        DiplomacyScreenTest::SetUp();
        Play(targetHead_);
        uiState.actingPerson = targetHead_;
        uiState.selectedCastle = targetSeat_;
        world_.SetPlayer(ownHead_);
        otherEnvoy_ = world_.AddPerson(target_, targetSeat_, statusRetainer, {.superior = targetHead_});
        persons[otherEnvoy_].actionPoints = 100;
        persons[targetHead_].actionPoints = 100;
    }
    void Answer(const char* button, int kind, DiplomacyOrder& order) {
        ScreenScript script;
        script.WaitText(button, 3000).Frames(2).Click(button);
        RunUnderScript(script, [&] { ExecuteDiplomacyMission(order, kind); });
    }
    DiplomacyOrder Order(int gold) {
        return DiplomacyOrder{otherEnvoy_, own_, gold, 0, 0, 0, targetSeat_, target_, ownSeat_, 0};
    }
    int otherEnvoy_ = 0;
};

TEST_F(ProposalToPlayerTest, ThePlayersAcceptanceMakesAnAllianceWhateverTheScore) {
    houseRelations[own_][target_].treaty = houseRelations[target_][own_].treaty = treatyNone;
    houseRelations[target_][own_].friendship = houseRelations[own_][target_].friendship = 30;
    DiplomacyOrder order = Order(0);
    Answer("受諾", diplomacyAlliance, order);
    EXPECT_EQ(houseRelations[target_][own_].treaty, treatyAlliance);
    EXPECT_EQ(houseRelations[target_][own_].friendship, 50);
}

TEST_F(ProposalToPlayerTest, ThePlayersRefusalTurnsAWelcomeGiftAway) {
    DiplomacyOrder order = Order(1000);
    Answer("拒否", diplomacyGift, order);
    EXPECT_EQ(houseRelations[target_][own_].friendship, 60);
    EXPECT_EQ(castles[targetSeat_].gold, 5000);
}

TEST_F(ProposalToPlayerTest, AnAidHeAcceptsGivesNoMoreThanHisCastleHolds) {
    castles[ownSeat_].gold = 3000;
    DiplomacyOrder order = Order(8000);
    Answer("受諾", diplomacyAid, order);
    EXPECT_EQ(castles[ownSeat_].gold, 0);
    EXPECT_EQ(castles[targetSeat_].gold, 8000);
}

// --- each command from the castle menu on the sample world -----------------------

struct CommandCase {
    const char* name;
    const char* entry;
    const char* firstText;
};

class SampleWorldDiplomacy : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SampleWorldDiplomacy, OpensFromTheCastleMenu) {
    testing_support::OpenCastleCommandOnSampleWorld(GetParam().entry, GetParam().firstText);
}

const CommandCase kCommandCases[] = {
    {"Gift", "音物", "贈金"},       {"Alliance", "同盟", "贈米"}, {"Vassalage", "従属", "贈金"},
    {"SubmissionDemand", "勧告", "対象"}, {"Marriage", "婚姻", "縁組姫"}, {"Aid", "援助", "貰金"},
    {"BreakPact", "破棄", "対象"},
};

INSTANTIATE_TEST_SUITE_P(Commands, SampleWorldDiplomacy, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace diplomacy_screen_test
