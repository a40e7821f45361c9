// The tavern: what its entries allow, the four rumours, the hands for hire,
// and the tavern window, the drink and the hiring list on the headless backend.
#include "personal/tavern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/domestic/goods_invariant.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/personal/personal_life_fixture.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace {

using testing_support::ColourOfText;
using testing_support::CountGoods;
using testing_support::DescribeShownTexts;
using testing_support::GoodsLedger;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Line ids the rumour functions return, matched in the tests below: castle news, the masterless
// warrior's topic, and the first of six market lines, where market kind k reports line
// kLineCheapRice + k.
const int kLineNews = 354;
const int kLineMasterless = 355;
const int kLineCheapRice = 356;

// A masterless player drinking in a town of one house; more castles join
// where a rumour needs them.
class TavernTest : public ::testing::Test {
protected:
    // The player is added to house 0, so his knowledge row is 0 although the castle belongs to
    // house_. His ambition of 0 keeps him out of TellTavernTopic, and his 2000 gold and 200 points
    // are enough for every entry. Emptying castleShopItems leaves only the shelves a test fills,
    // and KitSrand(7) fixes the random draws so that every run is the same.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        world_ = TestWorld();
        house_ = world_.AddHouse("鷺沼");
        castle_ = world_.AddCastle(house_, scaleMedium, 100, 100, "霞城");
        player_ = world_.AddPerson(0, castle_, statusMasterless, {.familyName = "柚木", .givenName = "玄蕃"});
        world_.SetPlayer(player_);
        persons[player_].ambition = 0;
        persons[player_].actionPoints = 200;
        persons[player_].gold = 2000;
        uiState.actingPerson = player_;
        uiState.selectedCastle = castle_;
        uiState.mainState = GameState::strategyTurn;
        std::memset(castleShopItems, 0, sizeof castleShopItems);
        KitSrand(7);
    }
    // itemDefs is global, so the three ids that Grade may have written are reset here and do not
    // carry over into later tests.
    void TearDown() override {
        for (int item : {kPlain, kFineA, kFineB}) itemDefs[item] = ItemDef{};
    }
    // Replaces the whole definition before setting the grade, so the item has no attribute other
    // than the one the test chose.
    static void Grade(int item, int grade) {
        itemDefs[item] = ItemDef{};
        itemDefs[item].grade = grade;
    }

    // Item ids used only by the item-tale test; TearDown resets exactly these three.
    static constexpr int kPlain = 31, kFineA = 32, kFineB = 33;
    TestWorld world_;
    int house_ = 0, castle_ = 0, player_ = 0;
};

// A greyed value of 1 marks a greyed entry. Five gold and five points are just enough to drink,
// and one fewer of either greys the drink alone. The bodyguard entry is greyed only for the hired
// value 12; the values 9 and 15 leave it open, the same as no hand.
TEST_F(TavernTest, TheEntriesFollowThePurseThePointsAndAHiredHand) {
    struct Case {
        const char* what;
        int gold, points, hired;
        int drink, jobs, bodyguard;
    };
    const Case cases[] = {
        {"5 gold and 5 points", 5, 5, 0, 0, 0, 0},
        {"4 gold: jobs and hands, no drink", 4, 200, 0, 1, 0, 0},
        {"4 points", 100, 4, 0, 1, 0, 0},
        {"a strongman hired", 100, 100, 12, 0, 0, 1},
        {"a word below the hands counts as none", 100, 100, 9, 0, 0, 0},
        {"a word above the hands counts as none", 100, 100, 15, 0, 0, 0},
    };
    for (const Case& c : cases) {
        persons[player_].gold = c.gold;
        persons[player_].actionPoints = c.points;
        gameHeader.hiredHelper = c.hired;
        // ComputeTavernMenuStates fills one flag for each of the kTavernEntries entries.
        int32_t greyed[kTavernEntries];
        ComputeTavernMenuStates(player_, greyed);
        EXPECT_EQ(greyed[tavernDrink], c.drink) << c.what;
        EXPECT_EQ(greyed[tavernJobs], c.jobs) << c.what;
        EXPECT_EQ(greyed[tavernBodyguard], c.bodyguard) << c.what;
    }
}

// Commerce decides how many of the five offers a town has: 1999 gives only offer 0, 2000 adds
// offer 1, 4999 reaches offer 3, and 5000 opens all five.
TEST_F(TavernTest, TheTownsTradeDecidesWhichHandsAreOffered) {
    struct Case {
        int commerce;
        int offered[kBodyguardOfferCount];
    };
    const Case cases[] = {
        {1999, {1, 0, 0, 0, 0}},
        {2000, {1, 1, 0, 0, 0}},
        {4999, {1, 1, 1, 1, 0}},
        {5000, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        castles[castle_].commerce = c.commerce;
        for (int choice = 0; choice < kBodyguardOfferCount; ++choice) {
            EXPECT_EQ(IsBodyguardOffered(castle_, choice), c.offered[choice])
                << "commerce " << c.commerce << ", offer " << choice;
        }
    }
    // An index equal to the count, or a negative one, is reported as not offered rather than read
    // past the table.
    EXPECT_EQ(IsBodyguardOffered(castle_, kBodyguardOfferCount), 0);
    EXPECT_EQ(IsBodyguardOffered(castle_, -1), 0);
}

// CountGoods totals the gold and items of the whole world. A hire must therefore remove exactly
// the fee from the world and move no item. For example, offer 4 at 5000 commerce takes 1500 gold
// and sets kind 14. With 1499 gold, or at 4999 commerce, nothing changes. A hand already hired
// (10) blocks a new hire. The value 3 counts as nobody, so offer 0 can still be hired, giving kind
// 10. Offer 5 does not exist.
TEST_F(TavernTest, HiringPaysTheFeeFromThePurseAndNothingElseMoves) {
    struct Case {
        const char* what;
        int gold, commerce, hiredBefore, choice;
        int hired, kind;
    };
    const Case cases[] = {
        {"a sword master at 5000", 1500, 5000, 0, 4, 1, 14},
        {"one gold short of his fee", 1499, 5000, 0, 4, 0, 0},
        {"a town too poor for him", 1500, 4999, 0, 4, 0, 0},
        {"a hand already hired", 1500, 5000, 10, 0, 0, 10},
        {"a stray word in the header is nobody", 500, 1999, 3, 0, 1, 10},
        {"no such offer", 5000, 5000, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        persons[player_].gold = c.gold;
        castles[castle_].commerce = c.commerce;
        gameHeader.hiredHelper = c.hiredBefore;
        // Months are set only when a hand value is set, so the stray value 3 still carries a
        // running count of 2.
        gameHeader.hiredHelperMonths = c.hiredBefore > 0 ? 2 : 0;
        const GoodsLedger before = CountGoods();
        EXPECT_EQ(HireBodyguard(player_, castle_, c.choice), c.hired) << c.what;
        const GoodsLedger after = CountGoods();
        // The fee is read from the offer table only on success, because a failed hire must leave
        // the purse untouched.
        const int fee = c.hired == 1 ? kBodyguardOffers[c.choice].fee : 0;
        EXPECT_EQ(after.gold - before.gold, -fee) << c.what;
        EXPECT_EQ(after.items, before.items) << c.what;
        EXPECT_EQ(persons[player_].gold, c.gold - fee) << c.what;
        EXPECT_EQ(GetHiredBodyguard(), c.kind) << c.what;
        if (c.hired == 1) {
            // Every successful hire, whatever was in the header before, sets the contract to 4
            // months.
            EXPECT_EQ(gameHeader.hiredHelperMonths, 4) << c.what;
        }
    }
}

// castle_ is preset at level 2 in row 0 and is never picked. The two other castles, one of them in
// house 0, are each learned to level 3 in row 0, which is the masterless drinker's row, and
// house_'s row stays 0. Once both are known, a third call returns lineTaleNothing with castle 0.
TEST_F(TavernTest, NewsOfACastleGoesToTheDrinkersHouseRowAndNeverRepeatsWhatItKnows) {
    const int second = world_.AddCastle(house_, scaleSmall, 200, 100, "楓城");
    const int third = world_.AddCastle(0, scaleSmall, 300, 100, "榊城");
    castleKnowledge[0][castle_] = 2;
    // Two rounds, one for each unknown castle. After them both are at level 3, so the rounds never
    // told the same castle twice.
    for (int round = 0; round < 2; ++round) {
        const TavernRumour heard = GainCastleInformation(persons[player_].house);
        ASSERT_EQ(heard.line, kLineNews) << "round " << round;
        EXPECT_TRUE(heard.castle == second || heard.castle == third) << "castle " << heard.castle;
        EXPECT_EQ(castleKnowledge[0][heard.castle], 3) << "a masterless drinker learns into row 0";
        EXPECT_EQ(castleKnowledge[house_][heard.castle], 0);
    }
    EXPECT_EQ(castleKnowledge[0][castle_], 2) << "a known castle is never told again";
    const TavernRumour dry = GainCastleInformation(0);
    EXPECT_EQ(dry.line, lineTaleNothing) << "every castle known";
    EXPECT_EQ(dry.castle, 0);
    EXPECT_EQ(castleKnowledge[0][second], 3);
    EXPECT_EQ(castleKnowledge[0][third], 3);
}

// kind / 2 picks the goods (rice, horses, guns), and an even kind asks for the cheapest price
// while an odd kind asks for the dearest. Ties go to the lowest castle id, so {30, 20, 20} names
// the second castle and {11, 11, 11} names the first. Kind 6 is out of range.
TEST_F(TavernTest, TheMarketRumourNamesTheExtremePriceAndTheLowestIdOnATie) {
    const int second = world_.AddCastle(house_, scaleSmall, 200, 100);
    const int third = world_.AddCastle(house_, scaleSmall, 300, 100);
    const int ids[] = {castle_, second, third};
    struct Case {
        int kind;
        int prices[3];
        int named;  // index into ids
    };
    const Case cases[] = {
        {0, {30, 20, 20}, 1},  // cheapest rice, a tie
        {1, {40, 40, 10}, 0},  // dearest rice, a tie
        {2, {9, 8, 7}, 2},     // cheapest horses
        {3, {5, 6, 6}, 1},     // dearest horses, a tie
        {4, {11, 11, 11}, 0},  // cheapest guns, all alike
        {5, {1, 2, 3}, 2},     // dearest guns
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 3; ++k) {
            Castle& castle = castles[ids[k]];
            // Every price is reset to 50 before each case, so only the goods the case asks about
            // differ between castles.
            castle.ricePrice = castle.horsePrice = castle.gunPrice = 50;
            int32_t* price[] = {&castle.ricePrice, &castle.horsePrice, &castle.gunPrice};
            *price[c.kind / 2] = c.prices[k];
        }
        const TavernRumour heard = TellMarketRumour(c.kind);
        EXPECT_EQ(heard.line, kLineCheapRice + c.kind) << "kind " << c.kind;
        EXPECT_EQ(heard.castle, ids[c.named]) << "kind " << c.kind;
    }
    EXPECT_EQ(TellMarketRumour(6).line, lineTaleNothing);
}

// Only the rich shelf holds grade 4 pieces. They sit at slots 1 and 3 with an empty slot 0 between
// them, and the tale names kFineA, the earlier of the two. Once both are downgraded to the grade-2
// piece, no shelf qualifies and the tale has nothing to tell.
TEST_F(TavernTest, TheItemTaleNamesTheFirstFinestPieceOfAShelfWithOneOfGradeThree) {
    Grade(kPlain, 2);
    Grade(kFineA, 4);
    Grade(kFineB, 4);
    const int poor = world_.AddCastle(house_, scaleSmall, 200, 100, "楓城");
    const int rich = world_.AddCastle(house_, scaleSmall, 300, 100, "榊城");
    const int32_t poorShelf[] = {kPlain, kPlain};
    const int32_t richShelf[] = {kPlain, kFineA, 0, kFineB};
    std::memcpy(castleShopItems[poor], poorShelf, sizeof poorShelf);
    std::memcpy(castleShopItems[rich], richShelf, sizeof richShelf);
    // Three rounds under moving random draws give the same answer, so the choice of castle and
    // piece is not drawn at random.
    for (int round = 0; round < 3; ++round) {
        const TavernRumour heard = TellTavernRumour();
        EXPECT_EQ(heard.line, 353);
        EXPECT_EQ(heard.castle, rich);
        EXPECT_EQ(heard.item, kFineA);
    }
    castleShopItems[rich][1] = castleShopItems[rich][3] = kPlain;
    EXPECT_EQ(TellTavernRumour().line, lineTaleNothing) << "no piece of grade 3 or more anywhere";
}

// The player alone, with ambition 0, yields no tale. A masterless warrior with ambition 6 at
// another castle is then named together with the castle where he stays.
TEST_F(TavernTest, TheTopicNamesAMasterlessWarriorWhereHeStays) {
    EXPECT_EQ(TellTavernTopic().line, lineTaleNothing) << "a drinker without ambition is nobody's tale";
    const int inn = world_.AddCastle(0, scaleSmall, 200, 100, "楓城");
    const int warrior = world_.AddPerson(0, inn, statusMasterless, {.familyName = "葦原", .givenName = "兵庫"});
    persons[warrior].ambition = 6;
    const TavernRumour heard = TellTavernTopic();
    EXPECT_EQ(heard.line, kLineMasterless);
    EXPECT_EQ(heard.person, warrior);
    EXPECT_EQ(heard.castle, inn);
}

// The cases show that the price is five gold and five points. Four gold or four points refuses the
// drink and charges nothing. Even a refused drink leaves a positive line in heard.
TEST_F(TavernTest, ADrinkCostsFiveGoldAndFivePointsAndIsRefusedToAnEmptyPurse) {
    struct Case {
        int gold, points;
        int drunk;
    };
    const Case cases[] = {{5, 5, 1}, {4, 200, 0}, {200, 4, 0}, {2000, 200, 1}};
    for (const Case& c : cases) {
        persons[player_].gold = c.gold;
        persons[player_].actionPoints = c.points;
        const GoodsLedger before = CountGoods();
        TavernRumour heard{};
        EXPECT_EQ(DrinkAtTavern(player_, &heard), c.drunk) << c.gold << " gold, " << c.points << " points";
        const int paid = c.drunk == 1 ? kDrinkPrice : 0;
        EXPECT_EQ(CountGoods().gold - before.gold, -paid);
        EXPECT_EQ(CountGoods().items, before.items);
        EXPECT_EQ(persons[player_].actionPoints, c.points - paid);
        EXPECT_GT(heard.line, 0);
    }
}

// The sample data is linked before the base SetUp builds the test world. The scene objects are
// cleared so that no figure from an earlier test stands in the tavern.
class TavernScreenTest : public TavernTest {
protected:
    void SetUp() override {
        game_.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        TavernTest::SetUp();
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        settings.noMouseWarp = 0;
        ClearSceneObjects();
    }
    // The frame hook is removed first, so that no later test runs with this test's hook.
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        TavernTest::TearDown();
    }
    HeadlessGame game_;
};

// The script waits for the menu, clicks the drink, and waits for the menu to come back. The click
// at 620,470 with flag 1 then leaves the tavern. Gold and points each drop by kDrinkPrice.
TEST_F(TavernScreenTest, DrinkingTellsARumourAndChargesTheDrink) {
    // The only castle known already: no news to stop on.
    castleKnowledge[0][castle_] = 3;
    ScreenScript script;
    script.WaitText("酒を飲む", 3000).Frames(2).Click("酒を飲む").Frames(5).WaitText("酒を飲む", 6000).Frames(2);
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunTavern(); });
    EXPECT_EQ(persons[player_].gold, 2000 - kDrinkPrice);
    EXPECT_EQ(persons[player_].actionPoints, 200 - kDrinkPrice);
}

// The keeper's lines and the drinker's come before the rumour is drawn, and
// they draw nothing: the first two draws of the drink choose the news of a
// castle and which castle, and the news is told after the drinker's line.
TEST_F(TavernScreenTest, TheRumourIsTheFirstDrawAfterTheDrinkersLine) {
    // The first scripted draw, 100, chooses the castle news and the second draw names this castle.
    // They are installed just before the click, so frames drawn earlier cannot use them up.
    // Clearing the script afterwards returns the game to ordinary draws.
    const int unknown = world_.AddCastle(0, scaleSmall, 300, 100, "榊城");
    castleKnowledge[0][castle_] = 3;
    const int draws[] = {100, unknown};  // rumour 1, then the castle drawn
    ScreenScript script;
    script.WaitText("酒を飲む", 3000).Frames(2).Do([&] { KitScriptRand(draws, 2); });
    script.Click("酒を飲む").WaitTextContaining("の情報を得ました。", 6000);
    script.Frames(2).PressKey(testing_support::kReturnScan).WaitText("酒を飲む", 6000).Frames(2);
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunTavern(); });
    KitScriptRand(nullptr, 0);
    EXPECT_EQ(castleKnowledge[0][unknown], 3);
    EXPECT_EQ(persons[player_].gold, 2000 - kDrinkPrice);
    EXPECT_EQ(persons[player_].actionPoints, 200 - kDrinkPrice);
}

// At 1999 commerce only the ronin is offered, and the purse of 600 ends at 100. Once he is hired
// the bodyguard entry is drawn grey while the jobs entry stays in ink. The header then holds kind
// 10 with 4 months.
TEST_F(TavernScreenTest, APoorTownOffersOnlyTheRoninAndHiringHimGreetsThePlayer) {
    castles[castle_].commerce = 1999;
    persons[player_].gold = 600;
    bool others = true;
    ScreenScript script;
    script.WaitText("用心棒", 3000).Frames(2).Click("用心棒").WaitText("浪人").Frames(2).Do([&others] {
        others = HeadlessFindText("くノ一") != nullptr || HeadlessFindText("剣豪") != nullptr;
    });
    script.Click("浪人").WaitText("用心棒", 3000).Frames(2).Do([] {
        EXPECT_EQ(ColourOfText("用心棒", 270, 262), kGreyColour) << DescribeShownTexts();
        EXPECT_EQ(ColourOfText("仕事", 270, 242), kInkColour);
    });
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunTavern(); });
    EXPECT_FALSE(others) << "a town of 1999 trade offers no one but the ronin";
    EXPECT_EQ(persons[player_].gold, 100);
    EXPECT_EQ(gameHeader.hiredHelper, 10);
    EXPECT_EQ(gameHeader.hiredHelperMonths, 4);
}

// The tavern's scenes beat by beat on the tavern's backdrop: the keeper's
// room with the acting person seated at his table, the keeper standing
// before it and a patron at the next table; the drinking companion beside
// him; the drinker who tells the rumour; the hand hired greeting his
// employer. A figure the scene gives no pose stands in pose 0; where a line
// hangs the scenes leave to the game.
TEST_F(TavernScreenTest, EveryTavernSceneGoesBeatByBeat) {
    using testing_support::BackdropBeat;
    using testing_support::EnterBeat;
    using testing_support::SaysBeat;
    // The figure id 0 is the figure with no owner, used for the keeper, the patron and the drinker
    // alike. room holds the backdrop and three seated figures shared by most of the scenes.
    const int a = player_, nameless = 0;
    const std::vector<std::string> room = {BackdropBeat(6), EnterBeat(a, 383, 210, false, 17),
                                           EnterBeat(nameless, 340, 243, true, 0),
                                           EnterBeat(nameless, 260, 210, false, 17)};
    // The first draw chooses the market rumour and the second chooses kind 0, cheapest rice. This
    // is why the drinker's last line is 356, kLineCheapRice.
    const std::vector<int> marketRumour = {300, 0};  // the cheapest rice
    struct Case {
        const char* what;
        std::function<void()> scene;
        std::vector<std::string> beats;
        const char* click;
    };
    const Case cases[] = {
        {"the keeper's greeting", [] { PlayTavernScene(0, 349); },
         testing_support::Join({room, {SaysBeat(nameless, 349)}}), nullptr},
        {"the drinking companion", [] { PlayTavernPairScene(365, 366); },
         {BackdropBeat(6), EnterBeat(a, 383, 210, false, 17), EnterBeat(nameless, 340, 243, true, 0),
          EnterBeat(nameless, 303, 210, true, 17), SaysBeat(nameless, 365), SaysBeat(a, 366)},
         nullptr},
        // The drinker sits where the patron sat: the room changes on no frame
        // of its own, and the two who stay are seated afresh in their new poses.
        {"a drink and a rumour",
         [&] {
             // The draws are installed inside the scene, so they are used by this drink and by no
             // earlier scene.
             KitScriptRand(marketRumour.data(), 2);
             RunDrinkAtTavern();
         },
         testing_support::Join({room,
                                {SaysBeat(a, 350), SaysBeat(nameless, 351), EnterBeat(nameless, 260, 210, false, 0),
                                 EnterBeat(a, 383, 210, false, 0),
                                 testing_support::LeaveBeat(nameless), SaysBeat(a, 352), SaysBeat(nameless, 356)}}),
         nullptr},
        {"a ronin hired", [] { RunHireBodyguard(); },
         {BackdropBeat(6), EnterBeat(a, 383, 210, false, 0), EnterBeat(nameless, 303, 210, true, 0),
          EnterBeat(nameless, 260, 210, false, 0), SaysBeat(nameless, 869)},
         "浪人"},
    };
    // A case without a click gets an empty text, so nothing is clicked. The scripted draws are
    // cleared after every case, so any left unused cannot reach the next scene.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ClickWhenShown click{c.click != nullptr ? c.click : ""};
        const testing_support::SceneLog log = testing_support::RecordScene(c.scene, [&click] { click(); });
        KitScriptRand(nullptr, 0);
        testing_support::ExpectBeats(log, testing_support::kAllBeats, c.beats, false);
        // The keeper's room stands five frames before the first word; the
        // hired hand's greeting leaves it to the game.
        if (c.click == nullptr) {
            EXPECT_EQ(testing_support::OpeningFrames(log).front(), 5);
        }
    }
    // The ronin case's hire is still in effect after the loop, which shows the scene went through
    // a real hire.
    EXPECT_EQ(gameHeader.hiredHelper, 10);
}

// The test plays as the sample daimyo in the personal phase and opens the tavern from the personal
// menu. It waits until both the drink entry and the bodyguard entry are shown. The first leaving
// click closes the tavern and the second closes the personal menu, and the game must not have
// asked to quit.
TEST(TavernOnTheSampleWorld, OpensFromThePersonalMenu) {
    HeadlessGame game;
    ASSERT_GT(testing_support::PlayAsSampleDaimyo(phasePersonal), 0);
    ScreenScript script;
    script.Click("酒場").WaitText("酒を飲む", 3000).WaitText("用心棒").Frames(3).ClickAt(620, 470, 1).Frames(5).ClickAt(
        620, 470, 1);
    RunUnderScript(script, [] { RunPersonalMenu(); });
    EXPECT_EQ(uiState.quitFlag, 0);
}

}  // namespace
