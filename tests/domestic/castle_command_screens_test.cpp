// The recruiting, magistrate, levy and trade screens as the player uses
// them: when they open, what "決定" allows, the entries that set amounts;
// and every castle command of these and of deposits, training, farming,
// troop assignment, rewards and transport opened from its menu on the
// sample world.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "diplomacy/diplomacy.h"
#include "domestic/castle_lords.h"
#include "domestic/command_window.h"
#include "domestic/corps.h"
#include "domestic/deposits.h"
#include "domestic/levy.h"
#include "domestic/magistrates.h"
#include "domestic/patrol.h"
#include "domestic/punishments.h"
#include "domestic/recruit_soldiers.h"
#include "domestic/rewards.h"
#include "domestic/trade.h"
#include "domestic/training.h"
#include "domestic/transport.h"
#include "domestic/recruit_person.h"
#include "domestic/yoriki.h"
#include "battle/reinforcements.h"
#include "combat/personal_combat.h"
#include "events/uprisings.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "personal/family_status.h"
#include "personal/matchmaking.h"
#include "personal/visits.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "strategy/system_menu.h"
#include "talk/line_ids.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/domestic/effects.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_beats.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scenario_loader.h"
#include "world/storehouse.h"
#include "world/vocabulary.h"

namespace castle_command_screens_test {

using testing_support::DescribeShownTexts;
using testing_support::DigitScan;
using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;


// ColourOf compares against this and kInk after masking to 24 bits.
const uint32_t kGrey = 0x646464;  // (100, 100, 100): an entry that cannot be chosen
const uint32_t kInk = 0x323232;   // (50, 50, 50)

// Returns 0xFFFFFFFF when the text is not drawn, a value that no masked colour can equal. An entry
// that is missing therefore fails every colour expectation instead of matching one.
uint32_t ColourOf(const char* text) {
    const DrawnText* t = HeadlessFindText(text);
    return t == nullptr ? 0xFFFFFFFF : static_cast<uint32_t>(t->colour) & 0xFFFFFF;
}

// The daimyo of a house with one castle of 30000 people, two retainers; he
// is the player and acts in the strategy phase.
class CastleCommandScreensTest : public ::testing::Test {
protected:
    // Population 30000 clears the 10000 recruiting floor. A rice price of 60 prices 1000 rice at
    // 600 gold in the trade tests. tired_ sits one action point below kTradeBuyerActionPoints and
    // rested_ exactly on it, so the buyer list greys one and not the other. KitSrand(5) fixes the
    // draws of the recruiting reports.
    void SetUp() override {
        // The pointer checks below read where the screens move the pointer, so this must stay 0
        // for them.
        settings.noMouseWarp = 0;
        settings.soundEffectsOff = 1;
        house_ = world_.AddHouse("鷲尾");
        castle_ = world_.AddCastle(house_, scaleMedium, 200, 200, "鷲尾城");
        Castle& c = castles[castle_];
        c.population = 30000;
        c.gold = 20000;
        c.troops = 1000;
        c.developmentRoom = 3000;
        c.ricePrice = 60;
        c.riceStock = 10000;
        daimyo_ = world_.AddPerson(house_, castle_, statusDaimyo, {.familyName = "鷲尾", .givenName = "元春"});
        tired_ = world_.AddPerson(house_, castle_, statusRetainer,
                                  {.superior = daimyo_, .familyName = "柳", .givenName = "弥助"});
        rested_ = world_.AddPerson(house_, castle_, statusRetainer,
                                   {.superior = daimyo_, .familyName = "榊", .givenName = "忠勝"});
        persons[daimyo_].actionPoints = 300;
        persons[tired_].actionPoints = kTradeBuyerActionPoints - 1;
        persons[rested_].actionPoints = kTradeBuyerActionPoints;
        world_.SetPlayer(daimyo_);
        uiState.actingPerson = daimyo_;
        uiState.selectedCastle = castle_;
        uiState.mainState = GameState::strategyTurn;
        KitSrand(5);
    }
    // Clears any frame hook left installed, so none reaches the next test.
    void TearDown() override { HeadlessSetFrameHook(nullptr, nullptr); }

    // Declared before world_, so it is constructed first and destroyed last.
    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, daimyo_ = 0, tired_ = 0, rested_ = 0;
};

// The limit sits at exactly 10000. 9999 gets the refusal message and no screen, while 10000 opens
// the screen with the pointer placed and "決定" in ink.
TEST_F(CastleCommandScreensTest, RecruitingIsRefusedBelow10000PeopleAndOpensAt10000) {
    castles[castle_].population = 9999;
    ScreenScript refused;
    // ClickAt with no third argument ends the message; the form with 1 is the one these tests use
    // to back out of screens and menus.
    refused.WaitText("人口が少ないため募兵は行えません").Frames(3).ClickAt(320, 240);
    RunUnderScript(refused, [&] { RunRecruitSoldiersScreen(recruitCastle); });

    castles[castle_].population = 10000;
    ScreenScript opened;
    opened.WaitText("担当")
        .Do([] {
            // The pointer waits on the first entry.
            EXPECT_EQ(uiState.pointerX, 200);
            EXPECT_EQ(uiState.pointerY, 160);
            EXPECT_EQ(ColourOf("決定"), kInk) << DescribeShownTexts();
        })
        .ClickAt(320, 400, 1);
    RunUnderScript(opened, [&] { RunRecruitSoldiersScreen(recruitCastle); });
}

TEST_F(CastleCommandScreensTest, AFullGarrisonRefusesTheLordButNotARetainer) {
    // The garrison is set to the medium castle's cap, which is what brings on the refusal for the
    // lord.
    castles[castle_].troops = kCastleTroopCaps[scaleMedium];
    ScreenScript refused;
    refused.WaitText("この城ではこれ以上兵を増やせません").Frames(3).ClickAt(320, 240);
    RunUnderScript(refused, [&] { RunRecruitSoldiersScreen(recruitCastle); });

    // A retainer recruits for a person he picks, at 300 gold: nobody is
    // picked yet, so "決定" waits.
    uiState.actingPerson = rested_;
    // 200 points is enough for the retainer's share, so only the missing pick keeps "決定" grey.
    persons[rested_].actionPoints = 200;
    ScreenScript personal;
    personal.WaitText("担当")
        .Do([] {
            EXPECT_NE(HeadlessFindText("300"), nullptr) << DescribeShownTexts();
            EXPECT_EQ(ColourOf("決定"), kGrey);
            EXPECT_EQ(ColourOf("費用"), kGrey);
        })
        .ClickAt(320, 400, 1);
    RunUnderScript(personal, [&] { RunRecruitSoldiersScreen(recruitCastle); });
}

// The lord names himself recruiter, decides, reads the report that begins
// with told and closes the screen.
void RecruitAsTheLordUntilTold(const std::string& told) {
    ScreenScript script;
    script.Click("担当")
        .WaitText("鷲尾元春").Frames(3)
        .Click("鷲尾元春")
        .WaitText("担当").Frames(3)
        .Click("決定")
        .WaitTextContaining(told).Frames(3)
        .ClickAt(320, 240)
        .WaitText("担当").Frames(3)
        .ClickAt(320, 400, 1);
    RunUnderScript(script, [&] { RunRecruitSoldiersScreen(recruitCastle); });
}

TEST_F(CastleCommandScreensTest, TheLordRecruitsHimselfAndIsTold) {
    // The report opens with the castle's name and "の兵が"; the number after it is checked by the
    // test below.
    const std::string told = std::string(castleNames[castle_]) + "の兵が";
    RecruitAsTheLordUntilTold(told);
    EXPECT_GT(castles[castle_].troops, 1000);
    // Recruiting cost the castle 20000 − 19000 = 1000 gold and the lord 300 − 250 = 50 action
    // points.
    EXPECT_EQ(castles[castle_].gold, 19000);
    EXPECT_EQ(persons[daimyo_].actionPoints, 250);
}

// A town at popular support 0 gives fewer than no men, whatever the draw:
// the report tells the negative number, and the town gets the men back.
TEST_F(CastleCommandScreensTest, ATownThatGivesNoMenIsToldOfTheMenItTookBack) {
    Castle& c = castles[castle_];
    c.population = 10000;
    c.popularSupport = 0;
    // The "-" right after "の兵が" is the start of the negative count.
    const std::string told = std::string(castleNames[castle_]) + "の兵が-";
    RecruitAsTheLordUntilTold(told);
    EXPECT_LT(c.troops, 1000);
    // The town regains exactly the men the garrison lost: for example, troops of 940 mean
    // population 10060.
    EXPECT_EQ(c.population - 10000, 1000 - c.troops);
    EXPECT_EQ(c.gold, 19000);
}

TEST_F(CastleCommandScreensTest, RecruitingWaitsForTheActingPersonsShareOfActionPoints) {
    // Nobody in charge, the lord in his castle: he needs 20.
    struct Case {
        int points;
        uint32_t colour;
    };
    // 19 and 20 sit on either side of the lord's 20-point share: 19 leaves "決定" grey, 20 inks it.
    for (const Case& k : {Case{19, kGrey}, Case{20, kInk}}) {
        persons[daimyo_].actionPoints = k.points;
        ScreenScript script;
        script.WaitText("担当")
            .Do([&] { EXPECT_EQ(ColourOf("決定"), k.colour) << k.points; }).Frames(3)
            .ClickAt(320, 400, 1);
        RunUnderScript(script, [&] { RunRecruitSoldiersScreen(recruitCastle); });
    }
}

// From the personal menu a man raises his own troops: nobody else can be put
// in charge, and "決定" waits while his troops stand at his grade's cap.
TEST_F(CastleCommandScreensTest, OwnTroopsAreRaisedOnlyBelowTheGradesCap) {
    // Acting as rested_ with 200 points and 1000 gold, so only the troop count can grey "決定".
    uiState.actingPerson = rested_;
    Person& r = persons[rested_];
    r.actionPoints = 200;
    r.gold = 1000;
    r.grade = gradeNone;
    struct Case {
        int troops;
        uint32_t colour;
    };
    // One below the gradeNone cap inks "決定"; reaching the cap greys it.
    for (const Case& k : {Case{classLimits[gradeNone] - 1, kInk}, Case{classLimits[gradeNone], kGrey}}) {
        r.troops = k.troops;
        ScreenScript script;
        script.WaitText("担当")
            .Do([&] {
                EXPECT_EQ(ColourOf("決定"), k.colour) << k.troops;
                // A grey "担当" is how the screen keeps anyone else from being put in charge of his
                // own troops.
                EXPECT_EQ(ColourOf("担当"), kGrey);
                EXPECT_NE(HeadlessFindText("榊忠勝"), nullptr) << DescribeShownTexts();
            })
            .Frames(3)
            .ClickAt(320, 400, 1);
        RunUnderScript(script, [&] { RunRecruitSoldiersScreen(recruitOwnTroops); });
    }
}

// Picking a buyer and backing out without trading leaves both rested_'s 30 points and the daimyo's
// 300 untouched.
TEST_F(CastleCommandScreensTest, ABuyerNeeds30ActionPointsAndIsChargedOnlyAfterATrade) {
    ScreenScript script;
    script.Click("購入担当")
        .WaitText("柳弥助")
        .Do([] {
            EXPECT_EQ(ColourOf("柳弥助"), kGrey);
            EXPECT_EQ(ColourOf("榊忠勝"), kInk);
        })
        .Frames(3)
        .Click("榊忠勝")
        .WaitText("物資購入")
        .Frames(1)
        .Do([] { EXPECT_NE(testing_support::DrawnTextAt("榊忠勝", 265, 280), nullptr) << DescribeShownTexts(); })
        .Frames(3)
        .ClickAt(320, 400, 1);
    RunUnderScript(script, [&] { RunTradeScreen(); });
    EXPECT_EQ(persons[rested_].actionPoints, kTradeBuyerActionPoints);
    EXPECT_EQ(persons[daimyo_].actionPoints, 300);
}

TEST_F(CastleCommandScreensTest, ABuyerWhoTradedIsPaidAndCharged) {
    // Nobody is the current officer before the screen opens.
    uiState.currentOfficer = 0;
    ScreenScript script;
    script.Click("購入担当")
        .WaitText("榊忠勝").Frames(3)
        .Click("榊忠勝")
        .WaitText("物資購入").Frames(3)
        .Click("物資購入")
        .WaitText("兵糧を")
        .Do([] { EXPECT_EQ(ColourOf("決定"), kGrey); })  // nothing to buy yet
        .Frames(3)
        .Click("兵糧を")
        .WaitText("+1000").Frames(3)
        .Click("+1000")
        .Frames(3)
        .PressKey(kReturnScan)
        .WaitText("600")  // 1000 rice at 60
        .Click("決定")
        .Frames(3)
        .ClickAt(320, 400, 1)
        .WaitText("物資購入").Frames(3)
        .ClickAt(320, 400, 1);
    RunUnderScript(script, [&] { RunTradeScreen(); });
    // The castle paid 20000 − 19400 = 600 gold, which is 1000 rice at 60 per 100.
    EXPECT_EQ(castles[castle_].provisions, 11000);
    EXPECT_EQ(castles[castle_].gold, 19400);
    // The buyer spends all 30 of his points, gains 100 gold, and the daimyo pays 10 points for the
    // order.
    EXPECT_EQ(persons[rested_].actionPoints, 0);
    EXPECT_EQ(persons[rested_].gold, 100);
    EXPECT_EQ(persons[daimyo_].actionPoints, 290);
}

// With 49500 rice of his own, the 1000 asked is cut to 500. At 60 per 100 that costs him 300 gold
// from his purse.
TEST_F(CastleCommandScreensTest, InThePersonalPhaseAPersonTradesFromHisOwnStoresAndPurse) {
    gameHeader.phase = phasePersonal;
    Person& p = persons[daimyo_];
    p.gold = 5000;
    p.provisions = 49500;
    ScreenScript script;
    script.WaitText("道具購入")
        .Do([] { EXPECT_EQ(ColourOf("購入担当"), kGrey); })
        .Frames(3)
        .Click("物資購入")
        .WaitText("兵糧を")
        .Do([] {
            // Guns are not among the goods a person trades for himself.
            EXPECT_EQ(HeadlessFindText("大砲を"), nullptr);
            // His own stores beside the market: gold and rice.
            EXPECT_NE(testing_support::DrawnTextAt("5000", 460, 130), nullptr) << DescribeShownTexts();
            EXPECT_NE(testing_support::DrawnTextAt("49500", 460, 145), nullptr) << DescribeShownTexts();
        })
        .Frames(3)
        .Click("兵糧を")
        .WaitText("+1000")
        .Frames(3)
        .Click("+1000")
        .Frames(3)
        .PressKey(kReturnScan)
        .WaitText("500")  // cut to the room under 50000
        .Frames(3)
        .Click("決定")
        .Frames(3)
        .ClickAt(320, 400, 1)
        .WaitText("物資購入")
        .Frames(3)
        .ClickAt(320, 400, 1);
    RunUnderScript(script, [&] { RunTradeScreen(); });
    EXPECT_EQ(p.provisions, 50000);
    EXPECT_EQ(p.gold, 5000 - 300);
    EXPECT_EQ(p.actionPoints, 300);  // a person's own trade is not charged
}

// Item ids 150 and 151 are made shop treasures of grade 3, kind 5. The fan is bought for its full
// 1000 and sold back for 500, half its price. Buying empties shop slot 0, and selling empties the
// storehouse entry.
TEST_F(CastleCommandScreensTest, TreasuresAreBoughtFromTheShopIntoTheStorehouseAndSoldFromIt) {
    const int fan = 150, bowl = 151;  // item ids of this test alone
    itemDefs[fan].grade = itemDefs[bowl].grade = 3;
    itemDefs[fan].kind = itemDefs[bowl].kind = 5;
    itemDefs[fan].price = 1000;
    itemDefs[bowl].price = 9000;
    std::snprintf(itemNames[fan], kNameSize, "%s", "白扇");
    std::snprintf(itemNames[bowl], kNameSize, "%s", "天目茶碗");
    castleShopItems[castle_][0] = fan;
    castleShopItems[castle_][1] = bowl;
    gameHeader.phase = phasePersonal;
    persons[daimyo_].gold = 5000;
    ScreenScript script;
    script.WaitText("道具購入")
        .Frames(3)
        .Click("道具購入")
        .WaitText("白扇")
        .Do([] { EXPECT_EQ(ColourOf("天目茶碗"), 0x696969u); })  // more than his purse holds
        .Frames(3)
        .Click("白扇")
        .WaitText("白扇を購入しますか？")
        .Frames(3)
        .Click("はい")
        .WaitText("天目茶碗")
        .Frames(3)
        .ClickAt(320, 400, 1)
        .WaitText("道具売却")
        .Frames(3)
        .Click("道具売却")
        .WaitText("白扇")
        .Frames(3)
        .Click("白扇")
        .WaitText("白扇を売却しますか？")
        .Frames(3)
        .Click("はい")
        .Frames(3)
        .ClickAt(320, 400, 1)
        .WaitText("道具売却")
        .Frames(3)
        .ClickAt(320, 400, 1);
    RunUnderScript(script, [&] { RunTradeScreen(); });
    EXPECT_EQ(storehouse[fan], 0);
    EXPECT_EQ(castleShopItems[castle_][0], 0);
    EXPECT_EQ(persons[daimyo_].gold, 5000 - 1000 + 500);
    // Clears both items so no later test finds them in the table.
    for (int item : {fan, bowl}) {
        itemDefs[item] = ItemDef{};
        itemNames[item][0] = '\0';
    }
}

// After a treasure is sold, or not, the list comes back on the page and the
// column set the player left it at.
TEST_F(CastleCommandScreensTest, TheTreasureListComesBackWhereThePlayerLeftIt) {
    testing_support::ItemTableGuard keptItems;
    const int first = 150, last = 170;  // item ids of this test alone: the last heads the second page
    for (int item = first; item <= last; ++item) {
        itemDefs[item].grade = 3;
        itemDefs[item].kind = 5;
        itemDefs[item].price = 1000;
        std::snprintf(itemNames[item], kNameSize, "扇%d", item);
        // Two of each, so a sale leaves one and a refusal leaves two.
        storehouse[item] = 2;
    }
    gameHeader.phase = phasePersonal;
    const std::string lastName = itemNames[last];
    struct Answer {
        const char* word;
        int held;  // of the last item afterwards
    };
    // Once for each answer: "いいえ" leaves the last item at 2, "はい" sells one and leaves 1.
    for (const Answer& a : {Answer{"いいえ", 2}, Answer{"はい", 1}}) {
        bool onEffects = false, onSecondPage = false;
        ScreenScript script;
        script.WaitText("道具売却")
            .Frames(3)
            .Click("道具売却")
            .WaitText("表示項目")
            .Frames(5)
            .Click("表示項目")
            .Frames(3)
            .PressKey(testing_support::kScanRight)
            .WaitText(lastName)
            .Frames(3)
            .Click(lastName)
            .WaitText(lastName + "を売却しますか？")
            .Frames(3)
            .Click(a.word)
            .WaitText("表示項目")
            .Frames(2)
            .Do([&] {
                // Read after the answer: the effects column header at (140, 10) and the page
                // number "2" at (290, 450).
                onEffects = testing_support::DrawnTextAt("効果", 140, 10) != nullptr;
                onSecondPage = testing_support::DrawnTextAt("2", 290, 450) != nullptr;
            });
        script.ClickAt(320, 400, 1).WaitText("道具売却").Frames(3).ClickAt(320, 400, 1);
        RunUnderScript(script, [&] { RunTradeScreen(); });
        EXPECT_TRUE(onEffects) << a.word << DescribeShownTexts();
        EXPECT_TRUE(onSecondPage) << a.word;
        EXPECT_EQ(storehouse[last], a.held) << a.word;
    }
    // Clears the names and stock this test gave items 150–170.
    for (int item = first; item <= last; ++item) {
        itemNames[item][0] = '\0';
        storehouse[item] = 0;
    }
}

// In the personal phase he trades for himself, so his own thrift prices the
// treasures: 80 % of the price to buy, 60 % to sell.
// The trading person of the personal phase is the one who acts: a thrifty
// man the trading word named before (a buyer of an earlier market visit)
// lends nobody his thrift.
TEST_F(CastleCommandScreensTest, TreasuresArePricedByTheThriftOfThePersonTradingForHimself) {
    const int fan = 150;  // an item id of this test alone
    itemDefs[fan].grade = 3;
    itemDefs[fan].kind = 5;
    itemDefs[fan].price = 1000;
    std::snprintf(itemNames[fan], kNameSize, "%s", "白扇");
    struct Case {
        const char* what;
        bool actorThrifty;
        int buys, sells;
    };
    // The leftover case makes rested_ thrifty while the daimyo acts, giving the unchanged 1000 to
    // buy and 500 to sell. The thrifty trader pays 80 % of 1000, which is 800, and gets back 60 %,
    // which is 600.
    for (const Case& k : {Case{"a thrifty word left over", false, 1000, 500}, Case{"a thrifty trader", true, 800, 600}}) {
        castleShopItems[castle_][0] = fan;
        gameHeader.phase = phasePersonal;
        persons[daimyo_].gold = 5000;
        // A fresh EffectGrants for each case, so the thrift of the first case is gone by the
        // second.
        testing_support::EffectGrants effects;
        effects.Give(k.actorThrifty ? daimyo_ : rested_, kEffectTrading);
        // Both cases name rested_ as the current officer; only who holds the thrift changes
        // between them.
        uiState.currentOfficer = rested_;
        int afterPurchase = -1;
        ScreenScript script;
        script.WaitText("道具購入").Frames(3).Click("道具購入").WaitText("白扇").Frames(3).Click("白扇")
            .WaitText("白扇を購入しますか？").Frames(3).Click("はい").Frames(3)
            .Do([&afterPurchase, this] { afterPurchase = persons[daimyo_].gold; })
            .ClickAt(320, 400, 1).WaitText("道具売却").Frames(3).Click("道具売却").WaitText("白扇").Frames(3)
            .Click("白扇").WaitText("白扇を売却しますか？").Frames(3).Click("はい").Frames(3).ClickAt(320, 400, 1)
            .WaitText("道具売却").Frames(3).ClickAt(320, 400, 1);
        RunUnderScript(script, [&] { RunTradeScreen(); });
        EXPECT_EQ(afterPurchase, 5000 - k.buys) << k.what;
        EXPECT_EQ(persons[daimyo_].gold, 5000 - k.buys + k.sells) << k.what;
    }
    itemDefs[fan] = ItemDef{};
    itemNames[fan][0] = '\0';
}

// --- the column set each person list opens on ---------------------------------

// How a screen opens its person list: the header at (160, 10) tells the column
// set (basic "所属", abilities "行動", relations "関係"); politics is tinted
// when the 政治 column's pixels differ from the untinted 体力 column's; "決定"
// stands at (500, 450) only in a multiple pick, active or greyed.
struct ListOpening {
    const char* what;
    const char* item;     // the screen's item that opens the list, nullptr: it opens at once
    const char* message;  // a message shown before the list, nullptr: none
    int backOuts;         // right clicks after the list's until the call returns
    std::function<void(int castle, int acting, int retainer)> open;
    const char* header;
    bool politicsTinted;
    int decide;                    // 0 not drawn, 1 active, 2 greyed
    const char* castle = nullptr;  // picked on the castle list (X from the map) before the persons show
};

TEST_F(CastleCommandScreensTest, EachPersonListOpensOnTheColumnsItsUseAsksFor) {
    // Windows in one flat colour: a tinted column shows in its pixels.
    const int background = windowBackgroundPicture;
    // An 8×8 image filled with the single colour (200, 180, 120) replaces the window background;
    // rasterizing makes screen pixels readable.
    windowBackgroundPicture = CreateBlankImage(8, 8);
    SetDrawTarget(windowBackgroundPicture);
    DrawRectangle(0, 0, 8, 8, MakeScreenColor(200, 180, 120), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    HeadlessSetRasterizing(1);
    // The daimyo is made lord of his castle before the lists open.
    castles[castle_].lord = daimyo_;
    // All three have 300 points, so no row is greyed for lack of points.
    for (int p : {daimyo_, tired_, rested_}) persons[p].actionPoints = 300;

    const ListOpening cases[] = {
        {"the recruiter of a person", "担当", nullptr, 1, [](int, int, int) { RunRecruitPersonScreen(); }, "行動",
         true, 0},
        {"the person for a trade", "購入担当", nullptr, 1, [](int, int, int) { RunTradeScreen(); }, "行動", false, 0},
        {"the envoy to an uprising", nullptr, nullptr, 0,
         [](int castle, int, int) { ChooseUprisingEnvoy(castle); }, "行動", true, 0},
        {"the commander yoriki are lent to", nullptr, nullptr, 0,
         [](int, int, int) {
             YorikiOrder order{};
             PickDirectRetainers(order, 0);
         },
         "所属", false, 0},
        {"the direct retainers to lend", nullptr, nullptr, 0,
         [](int, int, int) {
             YorikiOrder order{};
             PickDirectRetainers(order, 1);
         },
         "所属", false, 2},
        {"the staff of a unit's officer", nullptr, "同行させる参謀を選択してください。", 0,
         [](int, int, int retainer) {
             ListRow rows[kPersonListRows] = {};
             rows[0].id = retainer;
             PickStaffOfficers(rows, 1);
         },
         "行動", false, 1},
        // The commands whose own screens name no columns open on the basic set.
        {"a command's single pick (lord candidates, yoriki, kin)", nullptr, nullptr, 0,
         [](int, int, int retainer) {
             ListRow rows[kPersonListRows] = {};
             rows[0].id = retainer;
             PickPersonChoice(rows, 1);
         },
         "所属", false, 0},
        {"the groom of a match", nullptr, nullptr, 0, [](int, int, int) { PickMakeKinCandidate(makeKinGroom); },
         "所属", false, 0},
        {"the groom of a marriage mission", nullptr, nullptr, 0,
         [](int castle, int, int) { ChooseGroom(castles[castle].house); }, "所属", false, 0},
        {"the person a letter introduces", nullptr, nullptr, 0,
         [](int, int, int retainer) { ChooseVisitListTarget(retainer); }, "所属", false, 0},
        {"the subordinate recommended", nullptr, nullptr, 0, [](int, int, int) { ChooseRecommendedPerson(); },
         "所属", false, 0},
        {"the man to recruit in a castle", "対象", nullptr, 2, [](int, int, int) { RunRecruitPersonScreen(); },
         "所属", false, 0, "野分城"},
    };
    // Placed 60 away on each axis from 鷲尾城; the last case picks it with X from the map.
    world_.AddCastle(0, scaleMedium, 260, 260, "野分城");  // in recruiting range of the daimyo's castle
    for (const ListOpening& k : cases) {
        std::string header = "(nothing)";
        bool tinted = false;
        int decide = -1;
        ScreenScript script;
        // Any message is dismissed first, then the screen item is clicked, then the castle is
        // picked on the map list, matching the order in which each case's screen asks.
        if (k.message != nullptr) script.WaitText(k.message).Frames(3).ClickAt(320, 240);
        if (k.item != nullptr) script.WaitText(k.item).Frames(3).Click(k.item);
        if (k.castle != nullptr)
            script.Frames(5).PressKey(testing_support::kScanX).WaitText(k.castle).Frames(2).Click(k.castle).Frames(3);
        // Header, tint and "決定" are read on the frame where "表示項目(Z)" shows. Tint compares a 政治
        // pixel at x 365 with a 体力 pixel at x 205 on the same row. A "決定" drawn in (105, 105, 105)
        // counts as greyed.
        script.WaitText("表示項目(Z)").Frames(2).Do([&] {
            const DrawnText* h = testing_support::DrawnAt(160, 10);
            header = h == nullptr ? "(nothing)" : testing_support::ToUtf8(h->text);
            tinted = HeadlessScreenPixel(365, 300) != HeadlessScreenPixel(205, 300);
            const DrawnText* d = testing_support::DrawnTextAt("決定", 500, 450);
            decide = d == nullptr ? 0 : ((d->colour & 0xFFFFFF) == MakeScreenColor(105, 105, 105) ? 2 : 1);
        });
        // The right click at (600, 300) leaves the list; each further back-out is a right click at
        // (320, 470).
        script.Frames(3).ClickAt(600, 300, 1);
        for (int b = 0; b < k.backOuts; ++b) script.Frames(5).ClickAt(320, 470, 1);
        // Every case gets the same castle, acting person and retainer; each lambda uses only what
        // it needs.
        RunUnderScript(script, [&] { k.open(castle_, daimyo_, rested_); });
        EXPECT_EQ(header, testing_support::ToUtf8(k.header)) << k.what;
        EXPECT_EQ(tinted, k.politicsTinted) << k.what;
        EXPECT_EQ(decide, k.decide) << k.what;
    }
    windowBackgroundPicture = background;
}

// 250 typed gives 200, cut to whole hundreds. 20000 is capped at 10000. Space cancels and leaves
// 0.
TEST_F(CastleCommandScreensTest, TheBudgetEntryTakesWholeHundredsUpTo10000AndACancelClearsIt) {
    struct Case {
        const char* what;
        std::initializer_list<int> keys;  // typed on the keypad after Z; none: cancelled
        int budget;
    };
    const Case cases[] = {
        {"250", {2, 5, 0}, 200},
        {"20000", {2, 0, 0, 0, 0}, 10000},
        {"cancelled", {}, 0},
    };
    for (const Case& k : cases) {
        // Reset to 3000 for each case, so the cancelled case shows that the old budget is cleared
        // rather than kept.
        castles[castle_].magistrateBudget[0] = 3000;
        ScreenScript script;
        script.WaitText("全自動").Frames(3).Click("金").WaitText("+1000").Frames(2);
        // No keys means the pad is cancelled with Space; otherwise Z opens typing, the digits
        // follow, and Return confirms.
        if (k.keys.size() == 0) {
            script.PressKey(kSpaceScan);
        } else {
            script.PressKey(kScanZ).Frames(2);
            for (int d : k.keys) script.PressKey(DigitScan(d)).Frames(1);
            script.PressKey(kReturnScan);
        }
        script.WaitText("全自動").Frames(1).ClickAt(320, 240, 1);
        RunUnderScript(script, [&] { RunMagistrateScreen(); });
        EXPECT_EQ(castles[castle_].magistrateBudget[0], k.budget) << k.what;
    }
}

// With the development room used up, the five developments cannot be given
// magistrates: their items are grey, while the guard's stay open.
TEST_F(CastleCommandScreensTest, UsedUpDevelopmentRoomGreysTheFiveDevelopments) {
    // The room follows the developments when the screen opens: fields this
    // large use it all up.
    castles[castle_].agriculture = 99999;
    ScreenScript script;
    script.WaitText("全自動")
        .Frames(1)
        .MoveTo(320, 470)
        .Frames(2)
        .Do([] {
            // Four duty windows of 155 a row, each item 10 inside its window.
            struct Item {
                const char* label;
                int x, y;
                uint32_t colour;
            };
            // The columns stand 155 apart at x 20, 175, 330 and 485. The second row starts at y
            // 135, where the guard's 警備 stays in ink.
            const Item items[] = {{"農業", 20, 20, kGrey},   {"商業", 175, 20, kGrey}, {"防御", 330, 20, kGrey},
                                  {"鍛冶", 485, 20, kGrey},  {"牧場", 20, 135, kGrey}, {"警備", 330, 135, kInk}};
            for (const Item& k : items) {
                EXPECT_EQ(static_cast<uint32_t>(testing_support::ColourOfText(k.label, k.x, k.y)), k.colour)
                    << k.label << DescribeShownTexts();
            }
        })
        .ClickAt(320, 240, 1);
    RunUnderScript(script, [&] { RunMagistrateScreen(); });
}

TEST_F(CastleCommandScreensTest, TheMagistrateScreenNamesMagistratesFromTheList) {
    // Politics of 90 puts 柳弥助 in the list that 農業 opens.
    persons[tired_].politics = 90;
    ScreenScript script;
    script.WaitText("全自動")
        .Do([] { EXPECT_EQ(uiState.pointerX, 320); }).Frames(3)
        .Click("農業")
        .WaitText("柳弥助").Frames(3)
        .Click("柳弥助")
        .Frames(3)
        .Click("決定")
        .WaitText("全自動")
        .Frames(1)
        .Do([] { EXPECT_NE(testing_support::DrawnTextAt("柳弥助", 25, 55), nullptr) << DescribeShownTexts(); })
        .Frames(3)
        .Click("全消去")
        .Frames(3)
        .Do([] { EXPECT_EQ(testing_support::DrawnTextAt("柳弥助", 25, 55), nullptr); }).Frames(3)
        .ClickAt(320, 240, 1);
    RunUnderScript(script, [&] { RunMagistrateScreen(); });
    // The clearing also holds after the screen closes: his duty is back to none.
    EXPECT_EQ(persons[tired_].duty, dutyNone);
}

TEST_F(CastleCommandScreensTest, TheLevyAsksFirstAndTellsAfterwards) {
    // Defense is set to 100 before the levy runs.
    castles[castle_].defense = 100;
    const int goldBefore = castles[castle_].gold;
    ScreenScript declined;
    declined.WaitText("民から物資を徴収しますか？").Frames(3).Click("いいえ");
    RunUnderScript(declined, [&] { RunLevyCommand(); });
    // Declining changes nothing.
    EXPECT_EQ(castles[castle_].gold, goldBefore);

    ScreenScript levied;
    levied.WaitText("民から物資を徴収しますか？")
        .Frames(3)
        .Click("はい")
        .WaitText("難")  // the report, drawn character by character
        .Frames(3)
        .ClickAt(320, 240);
    RunUnderScript(levied, [&] { RunLevyCommand(); });
    EXPECT_GT(castles[castle_].gold, goldBefore);
}

// A window a choice opens over the map takes the pointer onto its first
// entry, wherever the pointer stood.
TEST_F(CastleCommandScreensTest, EachChoicesWindowOpensWithThePointerOnItsFirstEntry) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void(ScreenScript&)> reach;  // from the command to the window
        const char* firstEntry;
        int x, y;
        int backOuts;
    };
    // Used for windows that open at once, with no steps before them.
    const auto none = [](ScreenScript&) {};
    const Case cases[] = {
        {"the reward's kinds",
         [&] {
             RewardOrder order{rested_, rewardNone, 0};
             ChooseRewardKind(&order);
         },
         none, "知行", 125, 130, 1},
        {"the punishment's kinds", [] { RunPunishmentScreen(); },
         [](ScreenScript& s) {
             s.WaitText("対象").Frames(2).Click("対象").WaitText("榊忠勝").Frames(2).Click("榊忠勝");
             s.WaitText("処分").Frames(2).Click("処分");
         },
         "減封", 125, 130, 2},
        {"the goods to trade",
         [] {
             TradeOrder order{0, tradeBuy};
             RunGoodsTradeScreen(order);
         },
         none, "兵糧を", 90, 130, 1},
        {"lending yoriki", [] { RunYorikiMenu(); },
         [](ScreenScript& s) { s.WaitText("与力付属").Frames(2).Click("与力付属"); }, "付属先", 230, 105, 2},
        {"calling yoriki back", [] { RunYorikiMenu(); },
         [](ScreenScript& s) { s.WaitText("与力帰還").Frames(2).Click("与力帰還"); }, "対象", 230, 190, 2},
        {"a corps", [&] { RunCorpsScreen(daimyo_); }, none, "居城変更", 260, 210, 1},
        // The same window as lending yoriki, at its own place.
        {"handing direct retainers over", [] { RunGrantRetainerDialog(); }, none, "下し先", 230, 95, 1},
    };
    for (const Case& c : cases) {
        // The pointer starts in the far corner (610, 20), so landing on the first entry proves the
        // window moved it.
        SetMousePosition(610, 20);
        int x = -1, y = -1;
        ScreenScript script;
        c.reach(script);
        // The position is read on the first frame where the first entry shows, before any
        // back-out.
        script.WaitText(c.firstEntry).Frames(1).Do([&] { GetMousePosition(&x, &y); });
        for (int i = 0; i < c.backOuts; ++i) testing_support::BackOut(script);
        RunUnderScript(script, c.open);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

// An amount set on the pad with the mouse: the pointer comes back to the
// good it was set for.
TEST_F(CastleCommandScreensTest, AfterAGoodsAmountThePointerIsBackOnTheGood) {
    // The position right after clicking 軍馬を is the target; "中止" closes the pad and the pointer
    // must return there.
    int clickX = -1, clickY = -1, x = -1, y = -1;
    ScreenScript script;
    script.WaitText("軍馬を").Frames(2).Click("軍馬を").Do([&] { GetMousePosition(&clickX, &clickY); });
    script.WaitText("中止").Frames(2).Click("中止").WaitText("軍馬を").Frames(2).Do([&] { GetMousePosition(&x, &y); });
    testing_support::BackOut(script);
    RunUnderScript(script, [] {
        TradeOrder order{0, tradeBuy};
        RunGoodsTradeScreen(order);
    });
    EXPECT_EQ(x, clickX);
    EXPECT_EQ(y, clickY);
}

// --- each command from its menu on the sample world ---------------------------

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

// Chooses which menu runs, by way of MenuCase::menu.
enum MenuKind { castleMenu, personalMenu, systemMenu };

struct MenuCase {
    const char* name;
    int phase;
    int menu;  // MenuKind
    const char* entry;
    const char* firstText;
    // Counts right clicks at (320, 400), covering the screen's own steps and then the menu.
    int rightClicks;  // back out of the screen and the menu
};

class SampleWorldCastleCommands : public ::testing::TestWithParam<MenuCase> {};

// A daimyo of the first scenario whose own castle, ruled directly and held
// by himself or nobody, can raise men.
int PickDaimyo() {
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.status != statusDaimyo || !IsCastleOnMap(p.location)) continue;
        const Castle& c = castles[p.location];
        if (c.corpsCommander != 0 || (c.lord != 0 && c.lord != id)) continue;
        if (c.house == p.house && c.population >= kRecruitLeastPopulation && GetCastleSoldierRoom(p.location) > 0) {
            return id;
        }
    }
    return 0;
}

TEST_P(SampleWorldCastleCommands, OpensFromItsMenu) {
    const MenuCase& k = GetParam();
    HeadlessGame game;
    // The assertions stop the case when the sample world cannot be loaded or yields no daimyo.
    ASSERT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built in " << kWorld;
    const int player = PickDaimyo();
    ASSERT_GT(player, 0) << "no daimyo of scenario 1 stands in a castle that can raise men";
    gameHeader.playerPerson = player;
    gameHeader.phase = k.phase;
    uiState.actingPerson = player;
    uiState.selectedCastle = persons[player].location;
    uiState.mainState = GameState::strategyTurn;
    // Enough of everything that every deposit and the withdrawal ask their amount.
    Person& d = persons[player];
    d.actionPoints = 400;
    d.gold = d.provisions = 5000;
    d.horses = d.guns = d.troops = 500;
    // A withdrawal allowance of 2000 makes 出金 ask its amount.
    castles[uiState.selectedCastle].withdrawalAllowance = 2000;

    ScreenScript script;
    script.Click(k.entry).WaitText(k.firstText);
    // The first right click comes 3 frames after the first text, each later one after 5.
    for (int click = 0; click < k.rightClicks; ++click) script.Frames(click == 0 ? 3 : 5).ClickAt(320, 400, 1);
    RunUnderScript(script, [&] {
        // Any menu value other than personal or system runs the castle menu.
        switch (k.menu) {
            case personalMenu: RunPersonalMenu(); break;
            case systemMenu: RunSystemMenu(); break;
            default: RunCastleMenu(); break;
        }
    });
    // A quit flag of 0 means backing out returned to the menu rather than ending the game.
    EXPECT_EQ(uiState.quitFlag, 0);
}

// A deposit's message and number pad take a right click each before the menu.
const MenuCase kMenuCases[] = {
    {"Magistrates", phaseStrategy, castleMenu, "奉行", "全自動", 2},
    {"Trade", phaseStrategy, castleMenu, "売買", "物資購入", 2},
    {"Levy", phaseStrategy, castleMenu, "徴収", "民から物資を徴収しますか？", 2},
    {"RecruitSoldiers", phaseStrategy, castleMenu, "募兵", "担当", 2},
    {"PersonalTrade", phasePersonal, personalMenu, "売買", "道具購入", 2},
    {"PersonalRecruitSoldiers", phasePersonal, personalMenu, "募兵", "担当", 2},
    {"GoldIn", phaseStrategy, castleMenu, "入金", "城に入れる数を入力してください。", 3},
    {"GoldOut", phaseStrategy, castleMenu, "出金", "引き出す金額を入力してください。", 3},
    {"RiceIn", phaseStrategy, castleMenu, "入糧", "城に入れる数を入力してください。", 3},
    {"HorsesIn", phaseStrategy, castleMenu, "入馬", "城に入れる数を入力してください。", 3},
    {"GunsIn", phaseStrategy, castleMenu, "入砲", "城に入れる数を入力してください。", 3},
    {"SoldiersIn", phaseStrategy, castleMenu, "入兵", "城に入れる数を入力してください。", 3},
    {"ReturnToFarming", phaseStrategy, castleMenu, "帰農", "帰農人数", 2},
    {"AssignTroops", phaseStrategy, castleMenu, "配属", "全兵最大", 2},
    {"Training", phaseStrategy, castleMenu, "訓練", "担当", 2},
    {"Rewards", phaseStrategy, systemMenu, "論功行賞", "褒賞", 2},
    {"Transport", phaseStrategy, systemMenu, "物資輸送", "輸送元", 2},
};

// Test names come from MenuCase::name, which gtest needs to be alphanumeric or underscore.
INSTANTIATE_TEST_SUITE_P(Menus, SampleWorldCastleCommands, ::testing::ValuesIn(kMenuCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

// --- the scenes the castle commands play ---------------------------------------

using testing_support::Enter;
using testing_support::ExpectBeats;
using testing_support::kFacingLeft;
using testing_support::kFacingRight;
using testing_support::Pose;
using testing_support::RecordScene;
using testing_support::Say;
using testing_support::SayAnywhere;
using testing_support::ShownMessages;
using testing_support::U;
using testing_support::SpokenText;

const int kTalking = 17;  // the pose of the pair placements

// The player's daimyo at his castle with two retainers; a castle lord of his
// at a second castle, a third castle without a lord, and a masterless man
// passing through the first.
class DomesticScenesTest : public ::testing::Test {
protected:
    // The first castle sits at x 200, the lord's at 260 and the lordless one at 320, all on row
    // 200. Everyone has 300 points. The masterless man belongs to house 0 and stands in the first
    // castle.
    void SetUp() override {
        settings.soundEffectsOff = 1;
        house_ = world_.AddHouse("鷲尾");
        castle_ = world_.AddCastle(house_, scaleMedium, 200, 200, "鷲尾城");
        lordsCastle_ = world_.AddCastle(house_, scaleMedium, 260, 200, "柳城");
        lordless_ = world_.AddCastle(house_, scaleMedium, 320, 200, "榊城");
        castles[castle_].gold = 20000;
        castles[castle_].population = 30000;
        daimyo_ = world_.AddPerson(house_, castle_, statusDaimyo, {.familyName = "鷲尾", .givenName = "元春"});
        aide_ = world_.AddPerson(house_, castle_, statusRetainer,
                                 {.superior = daimyo_, .familyName = "柳", .givenName = "弥助"});
        scout_ = world_.AddPerson(house_, castle_, statusRetainer,
                                  {.superior = daimyo_, .familyName = "榊", .givenName = "忠勝"});
        lord_ = world_.AddPerson(house_, lordsCastle_, statusCastleLord,
                                 {.superior = daimyo_, .familyName = "葛西", .givenName = "元忠"});
        ronin_ = world_.AddPerson(0, castle_, statusMasterless, {.familyName = "風間", .givenName = "小六"});
        for (int p : {daimyo_, aide_, scout_, lord_, ronin_}) persons[p].actionPoints = 300;
        // Each speaks in his own way, so that each line tells who says it.
        persons[aide_].speechType = 1;
        persons[scout_].speechType = 2;
        persons[lord_].speechType = 3;
        persons[aide_].merit = 9000;
        persons[aide_].fief = 1000;
        world_.SetPlayer(daimyo_);
        uiState.actingPerson = daimyo_;
        uiState.selectedCastle = castle_;
        uiState.mainState = GameState::strategyTurn;
        KitSrand(5);
    }
    // Puts back the default question handlers the tests replace with fixed answers, so no answer
    // carries into another test.
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        SetBanditQuestion(AskToFightBandits);
        SetPostOfferQuestion(AskToTakePost);
        SetServiceOfferQuestion(AskToServeHouse);
        SetYorikiQuestion(AskToServeAsYoriki);
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, lordsCastle_ = 0, lordless_ = 0;
    int daimyo_ = 0, aide_ = 0, scout_ = 0, lord_ = 0, ronin_ = 0;
};

// The giver stands left facing the one he sends, on the right; his line
// hangs under the theatre, the answer stands over it.
std::vector<std::string> OrderTalk(int giver, int doer, int order, int answer) {
    // The doer enters first, at x 356 facing left, and then the giver at x 226 facing right. The
    // giver speaks at (151, 324) and the doer answers at (401, 104).
    return {Enter(doer, 356, 224, kFacingLeft, kTalking), Enter(giver, 226, 224, kFacingRight, kTalking),
            Say(giver, order, 0, 151, 324), Say(doer, answer, 0, 401, 104)};
}

TEST_F(DomesticScenesTest, EachOrderAndRewardIsSaidFromTheLeftAndAnsweredFromTheRight) {
    struct Case {
        const char* scene;
        std::function<void()> play;
        int order, answer;
    };
    RewardOrder fief{aide_, rewardFief, 100};
    RewardOrder commendation{aide_, rewardCommendation, 0};
    PunishmentOrder cut{aide_, punishReduceFief, 100};
    PunishmentOrder demotion{aide_, punishDemote, 0};
    // Grade 2 and affinity 150 both ways are set once, before every case plays.
    persons[aide_].grade = 2;
    affinity[daimyo_][aide_] = affinity[aide_][daimyo_] = 150;
    const Case cases[] = {
        {"recruiting soldiers", [&] { RecruitSoldiers(aide_, 1000, recruitCastle); }, lineSendToRecruitSoldiers,
         lineAcceptTask},
        {"training", [&] { TrainSoldiers(aide_); }, lineSendToTrain, lineAcceptTask},
        {"patrol", [&] { PatrolCastle(aide_); }, lineSendToPatrol, lineAcceptTask},
        {"a fief", [&] { ApplyReward(&fief); }, lineGrantFief, lineThanksForReward},
        {"a commendation", [&] { ApplyReward(&commendation); }, lineGrantCommendation, lineThanksForReward},
        {"a fief cut", [&] { ApplyPunishment(cut); }, lineCutFief, lineSubmitToPunishment},
        {"a demotion", [&] { ApplyPunishment(demotion); }, lineDemote, lineSubmitToPunishment},
    };
    // Every case expects the same four beats; only the order line and the answer line differ.
    for (const Case& c : cases) ExpectBeats(RecordScene(c.play), OrderTalk(daimyo_, aide_, c.order, c.answer), c.scene);
}

TEST_F(DomesticScenesTest, ARetainerWhoDefiesAPunishmentStandsUpAndAnswersAngrily) {
    PunishmentOrder banishment{aide_, punishBanish, 0};
    // Unlike an accepted order, the retainer is re-posed to pose 0 before he speaks, and his line
    // is said with 1 where the others have 0.
    ExpectBeats(RecordScene([&] { ApplyPunishment(banishment); }),
                {Enter(aide_, 356, 224, kFacingLeft, kTalking), Enter(daimyo_, 226, 224, kFacingRight, kTalking),
                 Say(daimyo_, lineBanish, 0, 151, 324), Pose(aide_, 356, 224, kFacingLeft, 0),
                 Say(aide_, lineDefyPunishment, 1, 401, 104)},
                "banishment");
}

TEST_F(DomesticScenesTest, APostIsOfferedFaceToFaceAndTakenOrDeclined) {
    struct Case {
        const char* scene;
        std::function<void()> play;
        int offered, offer, answer;
        // -1 leaves the default handler in place; 0 installs one that declines.
        int playerAnswers;  // the player's word when the post is offered to him
    };
    const Case cases[] = {
        {"corps command", [&] { OfferCorpsCommand(lordsCastle_); }, lord_, lineOfferCorps, lineAcceptPost, -1},
        {"a castle", [&] { OfferCastleLordship(aide_, lordless_); }, aide_, lineOfferLordship, lineAcceptPost, -1},
        {"a castle the player declines",
         [&] {
             world_.SetPlayer(scout_);
             OfferCastleLordship(scout_, lordless_);
         },
         scout_, lineOfferLordship, lineDeclinePost, 0},
    };
    for (const Case& c : cases) {
        // The declining case is last in the table, so its handler stays for no other case here,
        // and TearDown puts the default back.
        if (c.playerAnswers == 0) SetPostOfferQuestion([](const char*) { return 0; });
        ExpectBeats(RecordScene(c.play),
                    {Enter(c.offered, 356, 224, kFacingLeft, kTalking),
                     Enter(daimyo_, 226, 224, kFacingRight, kTalking), SayAnywhere(daimyo_, c.offer, 0),
                     SayAnywhere(c.offered, c.answer, 0)},
                    c.scene);
    }
}

TEST_F(DomesticScenesTest, AManSentToRecruitIsOrderedThenMeetsTheManHeWoos) {
    ServiceOffer offer{aide_, ronin_, 100, 0, castle_, house_, daimyo_};
    // Masterless and without ambition, he will not serve.
    persons[ronin_].ambition = 0;
    ExpectBeats(RecordScene([&] { ExecuteRecruitPerson(offer); }),
                {// The order, apart.
                 Enter(aide_, 356, 224, kFacingLeft, kTalking), Enter(daimyo_, 226, 224, kFacingRight, kTalking),
                 SayAnywhere(daimyo_, lineSendToRecruit, 0), SayAnywhere(aide_, lineAcceptTask, 0),
                 // The visit, close: the one who came stands right and greets first, above.
                 Enter(aide_, 331, 224, kFacingLeft, kTalking), Enter(ronin_, 280, 224, kFacingRight, kTalking),
                 Say(aide_, lineIntroduceSelf, 0, 376, 104), Say(ronin_, lineNameInReply, 0, 205, 324),
                 SayAnywhere(aide_, lineOfferToServeHouse, 0), SayAnywhere(ronin_, lineRefuseMasterless, 0)},
                "recruiting a man");
}

// The rival's envoy, already acquainted with the player at affinity 60, visits him. No order scene
// comes first, the player greets first, and the handler that returns 1 makes him accept the house.
TEST_F(DomesticScenesTest, ThePlayerWooedByAnotherHouseIsOnlyVisited) {
    const int rival = world_.AddHouse("風間");
    const int rivalsCastle = world_.AddCastle(rival, scaleMedium, 230, 200, "風間城");
    const int rivalLord = world_.AddPerson(rival, rivalsCastle, statusDaimyo, {.familyName = "風間", .givenName = "玄蕃"});
    const int envoy = world_.AddPerson(rival, castle_, statusRetainer,
                                       {.superior = rivalLord, .familyName = "風間", .givenName = "才蔵"});
    persons[envoy].actionPoints = 300;
    acquaintance[envoy][scout_] = acquaintance[scout_][envoy] = 1;
    affinity[envoy][scout_] = affinity[scout_][envoy] = 60;
    world_.SetPlayer(scout_);
    uiState.actingPerson = rivalLord;
    SetServiceOfferQuestion([](int) { return 1; });
    ServiceOffer offer{envoy, scout_, 100, 0, rivalsCastle, rival, rivalLord};
    ExpectBeats(RecordScene([&] { ExecuteRecruitPerson(offer); }),
                {Enter(envoy, 331, 224, kFacingLeft, kTalking), Enter(scout_, 280, 224, kFacingRight, kTalking),
                 Say(scout_, lineGreetVisitor, 0, 205, 324), SayAnywhere(envoy, lineOfferToServeHouse, 0),
                 SayAnywhere(scout_, lineAcceptHouse, 0)},
                "the player wooed");
}

TEST_F(DomesticScenesTest, ATownsmanTellsTheLordOfBanditsOnHisPatrol) {
    // Answering 0 leaves the bandits alone, and the lord replies lineLetThemBe.
    SetBanditQuestion([] { return 0; });
    ExpectBeats(RecordScene([] { FightBandits(); }),
                {Enter(daimyo_, 351, 224, kFacingLeft, 0), Enter(kNamelessPerson, 300, 224, kFacingLeft, 0),
                 Say(kNamelessPerson, lineBanditsReported, 0, 345, 324), Say(daimyo_, lineLetThemBe, 0, 396, 104)},
                "bandits reported");
}

// The bandits met on a patrol stand as the scene adds them, facing the way
// their sheets are drawn, like the townsman who told of them; the lord who
// faces them is given no pose either.
TEST_F(DomesticScenesTest, ThePatrolsBanditsStandAsTheSceneAddsThem) {
    // Answering 1 takes the bandits on, and the fight then adds three temporary persons from
    // kFirstTemporaryPerson.
    SetBanditQuestion([] { return 1; });
    SetPersonalCombatCommands(nullptr);  // the computer fights for the lord too
    KitSrand(5);
    const testing_support::SceneLog log = RecordScene([] { FightBandits(); });
    // The player's combat commands are put back as soon as the scene is recorded.
    SetPersonalCombatCommands(ShowPersonalCombatCommands);
    const int first = kFirstTemporaryPerson, second = first + 1, third = first + 2;
    ExpectBeats(log,
                {Enter(daimyo_, 351, 224, kFacingLeft, 0), Enter(kNamelessPerson, 300, 224, kFacingLeft, 0),
                 Say(kNamelessPerson, lineBanditsReported, 0, 345, 324), Say(daimyo_, lineTakeThemOn, 0, 396, 104),
                 Enter(daimyo_, 351, 224, kFacingLeft, 0), Enter(first, 300, 224, kFacingLeft, 0),
                 Enter(second, 280, 244, kFacingLeft, 0), Enter(third, 270, 209, kFacingLeft, 0),
                 SayAnywhere(daimyo_, lineFacingGang, 0), SayAnywhere(first, lineGangAnswers, 1)},
                "bandits fought");
}

// The talks said in message windows: who speaks to whom, in which order.
TEST_F(DomesticScenesTest, EachTalkInMessageWindowsIsSaidByItsSpeakersInTurn) {
    struct Case {
        const char* talk;
        int player;
        std::function<void()> say;
        std::function<std::vector<std::string>()> lines;
    };
    persons[aide_].gold = 1000;
    castles[lordsCastle_].gold = 5000;
    // Static, so the capture-free lambda handed to SetYorikiQuestion can read it. It lives across
    // tests, which is why the end of this test sets it back to 1.
    static int yorikiAnswer = 1;
    SetYorikiQuestion([] { return yorikiAnswer; });
    // The lend order carries the commander and a single person in its first slot.
    auto lend = [&](int acting, int person, int commander) {
        uiState.actingPerson = acting;
        YorikiOrder order{};
        order.commander = commander;
        order.persons[0] = person;
        DispatchYoriki(order, 0);
    };
    // Before ReturnYoriki the yoriki is made lent by acting and serving scout_, the state a recall
    // undoes.
    auto recall = [&](int acting, int yoriki) {
        persons[yoriki].dispatchingMaster = acting;
        persons[yoriki].superior = scout_;
        uiState.actingPerson = acting;
        YorikiOrder order{};
        order.commander = yoriki;
        ReturnYoriki(order);
    };
    // Turns a braced list of lines into the vector that ShownMessages is compared with.
    auto lines = [](std::initializer_list<std::string> said) { return std::vector<std::string>(said); };
    const Case cases[] = {
        {"a retainer's deposit", aide_,
         [&] {
             uiState.actingPerson = aide_;
             DepositToCastle(lordsCastle_, 500, depositGold);
         },
         [&] {
             return lines({SpokenText(aide_, lord_, lineDepositOffer), SpokenText(lord_, aide_, lineDepositThanks)});
         }},
        {"goods sent by a castle lord", lord_,
         [&] {
             uiState.actingPerson = lord_;
             uiState.selectedCastle = lordsCastle_;
             uiState.secondCastle = castle_;
             TransportOrder order{};
             LoadTransportStocks(&order);
             SetTransportAmount(&order, 0, 1000);
             TransportGoods(&order);
         },
         [&] {
             return lines({SpokenText(lord_, daimyo_, lineSendSupplies),
                           SpokenText(daimyo_, lord_, lineThanksForSupplies), U("輸送を行いました")});
         }},
        {"the player lent as yoriki", aide_, [&] { lend(daimyo_, aide_, scout_); },
         [&] {
             // The other person is set in the message context before the expected line is built
             // from it.
             uiState.messageContext[contextOtherPerson] = scout_;
             const std::string order = SpokenText(daimyo_, aide_, lineAssignAsYoriki);
             return lines({order, SpokenText(aide_, daimyo_, lineAcceptYorikiPost)});
         }},
        {"the player given a yoriki", scout_, [&] { lend(daimyo_, aide_, scout_); },
         [&] {
             uiState.messageContext[contextOtherPerson] = aide_;
             return lines({SpokenText(daimyo_, scout_, lineAttachYoriki)});
         }},
        {"the player called back", aide_, [&] { recall(daimyo_, aide_); },
         [&] { return lines({SpokenText(daimyo_, aide_, lineRecallYoriki)}); }},
        {"the player's yoriki called back", scout_, [&] { recall(daimyo_, aide_); },
         [&] {
             uiState.messageContext[contextOtherPerson] = aide_;
             return lines({SpokenText(daimyo_, scout_, lineTakeBackYoriki)});
         }},
        {"the player asks for a castle", aide_,
         [&] {
             uiState.actingPerson = aide_;
             persons[aide_].influence = 5000;
             AppointCastleLord(lordless_);
         },
         [&] {
             uiState.messageContext[contextCastle] = lordless_;
             const std::string asked = SpokenText(aide_, daimyo_, lineRequestLordship);
             // Set again before the grant line, so it does not depend on the first SpokenText
             // leaving the context as it was.
             uiState.messageContext[contextCastle] = lordless_;
             return lines({asked, SpokenText(daimyo_, aide_, lineGrantLordship), U("城主に任命されました。")});
         }},
    };
    for (const Case& c : cases) {
        // Each talk starts from the house as it was: the retainer serving his daimyo.
        persons[aide_].superior = daimyo_;
        persons[aide_].dispatchingMaster = 0;
        world_.SetPlayer(c.player);
        // The expected lines are built after the player is set and before the talk plays.
        const std::vector<std::string> expected = c.lines();
        EXPECT_EQ(ShownMessages(c.say), expected) << c.talk;
    }
    persons[aide_].superior = daimyo_;
    persons[aide_].dispatchingMaster = 0;
    world_.SetPlayer(aide_);
    // The refusal lies outside the table because it needs the yoriki answer changed to 0; the
    // answer is set back to 1 afterwards.
    yorikiAnswer = 0;
    uiState.messageContext[contextOtherPerson] = scout_;
    const std::string order = SpokenText(daimyo_, aide_, lineAssignAsYoriki);
    EXPECT_EQ(ShownMessages([&] { lend(daimyo_, aide_, scout_); }),
              lines({order, SpokenText(aide_, daimyo_, lineRefuseYorikiPost)}))
        << "the player refusing to go as yoriki";
    yorikiAnswer = 1;
}

}  // namespace castle_command_screens_test
