// The local-power request screen: the powers within reach, the kinds a power
// takes, when "決定" may be pressed, a gift sent through the envoy's scene,
// and the command opened from the castle menu on the sample world.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diplomacy/power_requests.h"
#include "diplomacy/trade_ships.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace power_requests_screen_test {

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::kReturnScan;
using testing_support::LastFrame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

const int kDecideX = 270, kDecideY = 440;

// The colour of the first text of the frame that reads so, -1 when none does.
int ColourOfShown(const char* text) {
    for (const DrawnText& t : LastFrame())
        if (std::strcmp(t.text, text) == 0) return t.colour;
    return -1;
}

// The player heads 朝霧 at 霞城. The pirates 白浪衆 hold his second castle;
// the local samurai 遠海衆 sit at 夕凪's castle 181 map units away with no
// road; the court 御所 is far off.
class PowerRequestScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        own_ = world_.AddHouse("朝霧");
        rival_ = world_.AddHouse("夕凪");
        seat_ = world_.AddCastle(own_, scaleLarge, 100, 100, "霞城");
        port_ = world_.AddCastle(own_, scaleSmall, 140, 100, "浦城");
        rivalSeat_ = world_.AddCastle(rival_, scaleLarge, 281, 100, "雁ヶ城");
        const int capital = world_.AddCastle(0, scaleLarge, 1100, 900, "都");
        head_ = world_.AddPerson(own_, seat_, statusDaimyo, {.familyName = "朝霧", .givenName = "義景"});
        world_.AddPerson(rival_, rivalSeat_, statusDaimyo, {.familyName = "夕凪", .givenName = "宗重"});
        AddPower(pirates_, powerPirates, port_, "白浪衆");
        AddPower(samurai_, powerLocalSamurai, rivalSeat_, "遠海衆");
        AddPower(court_, powerCourt, capital, "御所");
        castles[seat_].gold = 5000;
        persons[head_].actionPoints = 100;
        uiState.mainState = GameState::strategyTurn;
        world_.SetPlayer(head_);
        uiState.actingPerson = head_;
        uiState.selectedCastle = seat_;
    }
    void AddPower(int id, int kind, int castle, const char* name) {
        localPowers[id].kind = kind;
        localPowers[id].scale = 3;
        localPowers[id].location = castle;
        localPowers[id].troops = 9000;
        std::strcpy(powerNames[id], name);
        powerRelations[own_][id].friendship = 60;
    }
    // Opens the list and takes the pirates.
    static void ChoosePirates(ScreenScript& script) {
        script.Click("対象１").WaitText("白浪衆").Frames(2).Click("白浪衆").WaitText("中止").Frames(2);
    }
    static void StepGift(ScreenScript& script) {
        script.Click("贈金").WaitText("+100").Frames(2).Click("+1000").Frames(3).PressKey(kReturnScan).Frames(3);
        script.MoveTo(600, 460).Frames(2);
    }

    HeadlessGame game_;
    TestWorld world_;
    const int pirates_ = 3, samurai_ = 5, court_ = 9;
    int own_ = 0, rival_ = 0, seat_ = 0, port_ = 0, rivalSeat_ = 0, head_ = 0;
};

TEST_F(PowerRequestScreenTest, APowerBeyondReachIsGreyedButNeverTheCourt) {
    const struct {
        const char* what;
        bool road;
        int range;
        int samuraiColour;
    } cases[] = {{"181 units, no road", false, 0, kGreyColour},
                 {"a road", true, 0, kInkColour},
                 {"every castle in range", false, 1, kInkColour}};
    for (const auto& c : cases) {
        castleLinks[seat_][rivalSeat_] = castleLinks[rivalSeat_][seat_] = c.road ? 1 : 0;
        gameHeader.powerDiplomacyRange = c.range;
        int samurai = -1, court = -1, pirates = -1;
        ScreenScript script;
        script.WaitText("遠海衆").MoveTo(630, 470).Frames(2).Do([&] {
            samurai = ColourOfShown("遠海衆");
            court = ColourOfShown("御所");
            pirates = ColourOfShown("白浪衆");
        });
        script.Click("遠海衆");
        // A greyed row cannot be taken: the list stays until it is left.
        if (c.samuraiColour == kGreyColour) script.Frames(3).ClickAt(320, 240, 1);
        int picked = -1;
        RunUnderScript(script, [&] { picked = ListPowersForRequest(); });
        EXPECT_EQ(samurai, c.samuraiColour) << c.what << DescribeShownTexts();
        EXPECT_EQ(court, kInkColour) << c.what;
        EXPECT_EQ(pirates, kInkColour) << c.what;
        EXPECT_EQ(picked, c.samuraiColour == kInkColour ? samurai_ : 0) << c.what;
    }
}

TEST_F(PowerRequestScreenTest, TheKindPopUpOffersOnlyWhatThePowerTakes) {
    bool offered = false, absent = true, tradeShown = false;
    int decide = 0;
    ScreenScript script;
    ChoosePirates(script);
    script.Click("内容").WaitText("略奪").Frames(2).Do([&] {
        offered = ColourOfShown("貿易") != -1 && ColourOfShown("攻撃") != -1 && ColourOfShown("贈物") != -1;
        absent = ColourOfShown("宣伝") != -1 || ColourOfShown("物資") != -1 || ColourOfShown("調停") != -1;
    });
    script.Click("貿易").WaitText("費用").MoveTo(600, 460).Frames(2).Do([&] {
        tradeShown = ColourOfShown("10000") != -1;
        decide = testing_support::ColourOfText("決定", kDecideX, kDecideY);
    });
    script.ClickAt(600, 460, 1);
    RunUnderScript(script, [] { RunPowerRequestScreen(); });
    EXPECT_TRUE(offered) << DescribeShownTexts();
    EXPECT_FALSE(absent);
    EXPECT_TRUE(tradeShown);
    EXPECT_EQ(decide, kGreyColour) << "a trade needs 10000 gold in the castle";
}

// The court is asked to mediate with 夕凪: mediation chosen again keeps 夕凪
// as the house to make peace with; another kind lets him go.
TEST_F(PowerRequestScreenTest, OnlyAnotherKindLetsTheSecondTargetGo) {
    houseRelations[own_][rival_].friendship = houseRelations[rival_][own_].friendship = 30;
    const struct {
        const char* kind;
        bool kept;
    } cases[] = {{"調停", true}, {"宣伝", false}};
    for (const auto& c : cases) {
        bool chosen = false, after = true;
        ScreenScript script;
        script.Click("対象１").WaitText("御所").Frames(2).Click("御所").WaitText("中止").Frames(2);
        // Mediation wants its house at once.
        script.Click("内容").Frames(3).WaitText("調停").Frames(2).Click("調停").WaitText("夕凪").Frames(2);
        script.Click("夕凪").WaitText("中止").MoveTo(600, 460).Frames(2).Do(
            [&] { chosen = ColourOfShown("夕凪") != -1; });
        script.Click("内容").Frames(3).WaitText(c.kind).Frames(2).Click(c.kind).WaitText("中止").MoveTo(600,
                                                                                                        460);
        script.Frames(2).Do([&] { after = ColourOfShown("夕凪") != -1; }).ClickAt(600, 460, 1);
        RunUnderScript(script, [] { RunPowerRequestScreen(); });
        EXPECT_TRUE(script.Finished()) << c.kind << ": " << script.Failure();
        EXPECT_TRUE(chosen) << c.kind << DescribeShownTexts();
        EXPECT_EQ(after, c.kept) << c.kind << DescribeShownTexts();
    }
}

TEST_F(PowerRequestScreenTest, AGiftIsCutToTheCastlesGoldAndNeedsAThousand) {
    const struct {
        int gold;
        const char* shown;
        int colour;
    } cases[] = {{700, "700", kGreyColour}, {5000, "1000", kInkColour}};
    for (const auto& c : cases) {
        castles[seat_].gold = c.gold;
        int colour = 0;
        bool amount = false;
        ScreenScript script;
        ChoosePirates(script);
        StepGift(script);
        script.Do([&] {
            colour = testing_support::ColourOfText("決定", kDecideX, kDecideY);
            amount = ColourOfShown(c.shown) != -1;
        });
        script.ClickAt(600, 460, 1);
        RunUnderScript(script, [] { RunPowerRequestScreen(); });
        EXPECT_EQ(colour, c.colour) << c.gold << DescribeShownTexts();
        EXPECT_TRUE(amount) << c.gold;
    }
}

// The first window names the power's friendship, contribution, scale and
// troops from the start; until a power is chosen they read the empty record.
TEST_F(PowerRequestScreenTest, ThePowersFiguresAreLabelledBeforeAndAfterTheChoice) {
    powerRelations[own_][pirates_].contribution = 35;
    const int x = 225, y = 240, x2 = 325, y2 = 260;
    struct Seen {
        bool labels = false;
        std::string friendship, contribution, scale, troops;
    } before, after;
    auto look = [&](Seen& seen) {
        seen.labels = testing_support::DrawnTextAt("友好", x, y) != nullptr &&
                      testing_support::DrawnTextAt("貢献", x2, y) != nullptr &&
                      testing_support::DrawnTextAt("規模", x, y2) != nullptr &&
                      testing_support::DrawnTextAt("兵力", x2, y2) != nullptr;
        const testing_support::Shown shown = LastFrame();
        seen.friendship = testing_support::TextAt(shown, x + 40, y);
        seen.contribution = testing_support::TextAt(shown, x2 + 40, y);
        seen.scale = testing_support::TextAt(shown, x + 40, y2);
        seen.troops = testing_support::TextAt(shown, x2 + 40, y2);
    };
    ScreenScript script;
    script.WaitText("中止").Frames(2).Do([&] { look(before); });
    ChoosePirates(script);
    script.Do([&] { look(after); });
    script.ClickAt(600, 460, 1);
    RunUnderScript(script, [] { RunPowerRequestScreen(); });
    EXPECT_TRUE(before.labels) << DescribeShownTexts();
    EXPECT_EQ(before.friendship + before.contribution + before.scale + before.troops, "0000");
    EXPECT_TRUE(after.labels);
    EXPECT_EQ(after.friendship, "60");
    EXPECT_EQ(after.contribution, "35");
    EXPECT_EQ(after.scale, "3");
    EXPECT_EQ(after.troops, "9000");
}

// 義景 away at 浦城 with 15 action points may open the screen and look; only
// after his first choice does it close, as he is too tired to go on.
TEST_F(PowerRequestScreenTest, ATiredLordAwayFromTheCastleSeesTheScreenUntilHisFirstChoice) {
    persons[head_].location = port_;
    persons[head_].actionPoints = 15;
    bool lookedAround = false;
    ScreenScript script;
    script.WaitText("中止").Frames(5).Do([&] { lookedAround = true; });
    script.Click("対象１").WaitText("白浪衆").Frames(2).Click("白浪衆");
    RunUnderScript(script, [] { RunPowerRequestScreen(); });
    EXPECT_TRUE(lookedAround);
    EXPECT_EQ(persons[head_].actionPoints, 15);
}

// Any left click, even one on no item, ends the screen of a lord too tired to
// go on: below 10 action points in the castle, below 20 away from it.
TEST_F(PowerRequestScreenTest, AnyClickClosesTheScreenOfATiredLord) {
    const struct {
        const char* what;
        bool away;
        int points;
        bool closes;
    } cases[] = {{"away with 19", true, 19, true},
                 {"in the castle with 10", false, 10, false},
                 {"in the castle with 9", false, 9, true}};
    for (const auto& c : cases) {
        persons[head_].location = c.away ? port_ : seat_;
        persons[head_].actionPoints = c.points;
        uiState.quitFlag = 0;
        bool shown = false, openAfterClick = false;
        ScreenScript script;
        script.WaitText("中止").Frames(2).Do([&] { shown = true; });
        script.ClickAt(600, 300);
        // Still open, it shows itself after the click and is left by a right click.
        if (!c.closes) script.Frames(3).Do([&] { openAfterClick = ColourOfShown("中止") != -1; }).ClickAt(600, 460, 1);
        RunUnderScript(script, [] { RunPowerRequestScreen(); });
        EXPECT_TRUE(shown) << c.what;
        EXPECT_EQ(openAfterClick, !c.closes) << c.what;
        EXPECT_EQ(uiState.quitFlag, 0) << c.what << ": the screen closed by itself";
    }
}

// The staff officer 柳 foretells success for a gift the pirates cannot refuse
// and failure for propaganda they will not hear (friendship 20); a wrong
// forecast says the opposite.
TEST_F(PowerRequestScreenTest, TheStaffOfficerForetellsTheRequestRightlyOrWrongly) {
    const int staff = world_.AddPerson(own_, seat_, statusRetainer,
                                       {.superior = head_, .politics = 50, .familyName = "柳", .givenName = "道安"});
    gameHeader.staffOfficer = staff;
    const struct {
        int friendship, kind, draw, line;
    } cases[] = {{60, powerRequestGift, 0, 18},
                 {60, powerRequestGift, 1409, 19},
                 {20, powerRequestPropaganda, 0, 19},
                 {20, powerRequestPropaganda, 1409, 18}};
    for (const auto& c : cases) {
        powerRelations[own_][pirates_].friendship = c.friendship;
        PowerRequestOrder order{0, pirates_, c.kind == powerRequestGift ? 1000 : 0, c.kind, 0, {0, 0}, seat_, own_, 0};
        char expected[kTextLineSize];
        KitSrand(11);
        uiState.messageContext[contextListener] = head_;
        uiState.messageContext[contextOtherPerson] = 0;
        BuildSpeechLine(expected, staff, c.line);
        KitSrand(11);
        KitScriptRand(&c.draw, 1);  // the staff officer's judgement: 0 right, 1409 wrong
        ForecastPowerRequest(order);
        KitScriptRand(nullptr, 0);
        EXPECT_EQ(testing_support::ToUtf8(textLine), testing_support::ToUtf8(expected))
            << c.friendship << " " << c.kind << " " << c.draw;
    }
}

// An amount typed before any power is chosen already makes a complete gift:
// the staff officer speaks his forecast after "贈金" as after any choice.
TEST_F(PowerRequestScreenTest, TheStaffOfficerForetellsAGiftTypedBeforeThePowerIsChosen) {
    const int staff = world_.AddPerson(own_, seat_, statusRetainer,
                                       {.superior = head_, .politics = 50, .familyName = "柳", .givenName = "道安"});
    gameHeader.staffOfficer = staff;
    textLine[0] = '\0';
    ScreenScript script;
    script.WaitText("中止").Frames(2);
    StepGift(script);
    // The forecast waits for a click; without one the click falls on the bare map.
    script.Frames(3).ClickAt(600, 300).Frames(3).ClickAt(600, 460, 1);
    RunUnderScript(script, [] { RunPowerRequestScreen(); });
    const std::string spoken = std::string(fullNames[staff]) + "@n";
    EXPECT_EQ(std::string(textLine).rfind(spoken, 0), 0u) << "the staff officer speaks: "
                                                          << testing_support::ToUtf8(textLine);
}

// Unlike the envoys between houses, the envoy to a power hears the staff
// officer after every use of a choice, one left without a pick too: a
// complete gift's pad cancelled, or the envoy list backed out of, brings the
// forecast again with a draw of its own.
TEST_F(PowerRequestScreenTest, TheStaffOfficerSpeaksAgainAfterAChoiceLeftUnpicked) {
    const int staff =
        world_.AddPerson(own_, seat_, statusRetainer,
                         {.superior = head_, .politics = 50, .familyName = "柳", .givenName = "道安"});
    const int kSeed = 11;
    KitSrand(kSeed);
    const int firstDraw = KitRand();
    const struct {
        const char* what;
        const char* item;
        const char* opened;  // a text of the pad or list the item opens
    } cases[] = {{"the gift's pad cancelled", "贈金", "+100"},
                 {"the envoy list backed out of", "担当", "柳道安"}};
    for (const auto& c : cases) {
        gameHeader.staffOfficer = 0;
        int afterDraw = -1;
        ScreenScript script;
        script.WaitText("中止").Frames(2);
        ChoosePirates(script);
        StepGift(script);
        script.Do([&] {
            gameHeader.staffOfficer = staff;
            KitSrand(kSeed);
        });
        script.Click(c.item).WaitText(c.opened).Frames(2);
        if (std::strcmp(c.item, "贈金") == 0)
            script.Click("中止");
        else
            script.ClickAt(600, 300, 1);
        script.Frames(3).Do([&] { afterDraw = KitRand(); });
        script.ClickAt(600, 300).Frames(3).WaitText("中止").Frames(2).ClickAt(600, 460, 1);
        RunUnderScript(script, [] { RunPowerRequestScreen(); });
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        EXPECT_NE(afterDraw, firstDraw) << c.what << ": the forecast draws again";
    }
}

TEST_F(PowerRequestScreenTest, AGiftSentFromTheScreenReachesThePower) {
    ScreenScript script;
    ChoosePirates(script);
    StepGift(script);
    // The representative greets the envoy, hears the gift and thanks him.
    script.Click("決定").Frames(5).WaitText("中止", 3000).Frames(2).ClickAt(600, 460, 1);
    RunUnderScript(script, [] { RunPowerRequestScreen(); });
    EXPECT_EQ(castles[seat_].gold, 4000);
    EXPECT_EQ(localPowers[pirates_].funds, 1000);
    EXPECT_GT(powerRelations[own_][pirates_].friendship, 60);
    EXPECT_EQ(persons[head_].actionPoints, 80) << "the nameless envoy's sender pays 20";
}

TEST(PowerRequestMenuTest, TheLocalPowersCommandOpensFromTheCastleMenu) {
    testing_support::OpenCastleCommandOnSampleWorld("諸勢力", "対象１");
}

}  // namespace power_requests_screen_test

namespace power_requests_screen_test {

// The house's own ship: each refusal says why and leaves everything as it was.
TEST_F(PowerRequestScreenTest, TheHousesShipIsRefusedWithoutAPortWithAShipOutOrShortOfGold) {
    const struct {
        const char* message;
        int port, captain, gold;
    } cases[] = {{"この城には貿易港がありません。", 0, 0, 30000},
                 {"既に当家から貿易船が出ています。", 1, 7, 30000},
                 {"金が足りません", 1, 0, 19999}};
    for (const auto& c : cases) {
        castles[seat_].hasTradePort = c.port;
        houses[own_].tradeShipCaptain = c.captain;
        castles[seat_].gold = c.gold;
        ScreenScript script;
        script.WaitText(c.message).Frames(2).ClickAt(320, 240);
        RunUnderScript(script, [] { SendTradeShip(); });
        EXPECT_EQ(castles[seat_].gold, c.gold) << c.message;
        EXPECT_EQ(houses[own_].tradeShipCaptain, c.captain) << c.message;
        EXPECT_EQ(persons[head_].actionPoints, 100) << c.message;
    }
}

// The player's own man brings the goods home: the gold to his castle, the
// item into the storehouse, after the two messages.
TEST_F(PowerRequestScreenTest, ThePlayersShipBringsItsItemToTheStorehouse) {
    testing_support::ItemTableGuard items;
    std::memset(itemDefs, 0, sizeof itemDefs);
    storehouse[109] = 0;
    castles[seat_].gold = 0;
    localPowers[pirates_].tradeShipCaptain = head_;
    localPowers[pirates_].voyageTurns = 1;
    ScreenScript script;
    script.WaitTextContaining("無事に帰還").Frames(2).ClickAt(320, 240).WaitTextContaining("貿易により金");
    script.Frames(2).ClickAt(320, 240);
    RunUnderScript(script, [this] { ProcessTradeShipVoyage(pirates_); });
    EXPECT_EQ(storehouse[109], 1);
    EXPECT_GE(castles[seat_].gold, 10000 + 1500);
    EXPECT_EQ(localPowers[pirates_].tradeShipCaptain, 0);
}

}  // namespace power_requests_screen_test
