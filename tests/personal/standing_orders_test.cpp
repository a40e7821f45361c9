// Standing orders: who is listed, what setting a kind, a target and an
// amount keeps or clears, how a word of a save that names nothing is shown,
// and the orders screen on the headless backend.
#include "personal/standing_orders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/headless.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/system_menu.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace standing_orders_test {

using testing_support::ColourOfText;
using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// Label shown for a kind or target that names nothing: an unknown kind such as 8 or -4, an
// out-of-range target, or no order at all (standingNone).
const char* const kDashes = "－－－－";
// Item ids that the tests define through Item and that TearDown clears again.
const int kBlade = 40, kSaddle = 41, kHidden = 42, kNothing = 43, kSword = 44;
// Skill id that gets a name, so skill training has one target with a real label.
const int kFencing = 77;

class StandingOrdersTest : public ::testing::Test {
protected:
    // Each test starts from a fresh TestWorld with one house, one castle and its daimyo as the
    // player, who is also the acting person in the strategy turn.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        world_ = TestWorld();
        house_ = world_.AddHouse("鷺沼");
        castle_ = world_.AddCastle(house_, scaleMedium, 100, 100, "霞城");
        lord_ = world_.AddPerson(house_, castle_, statusDaimyo, {.familyName = "柚木", .givenName = "玄蕃"});
        world_.SetPlayer(lord_);
        uiState.actingPerson = lord_;
        uiState.selectedCastle = castle_;
        uiState.mainState = GameState::strategyTurn;
    }
    void TearDown() override {
        // itemDefs and skillNames are globals, so the entries a test wrote must be reset, or the
        // next test would see them.
        for (int item : {kBlade, kSaddle, kHidden, kNothing, kSword}) itemDefs[item] = ItemDef{};
        skillNames[kFencing][0] = 0;
    }
    // A retainer whose superior is the lord, so it counts as the lord's direct subordinate.
    int AddRetainer() { return world_.AddPerson(house_, castle_, statusRetainer, {.superior = lord_}); }
    // Defines item id from scratch. Its price is 100 times its id, so kBlade (40) costs 4000,
    // which the item-list test checks.
    static void Item(int id, int kind, int grade, int unsold, const char* name) {
        itemDefs[id] = ItemDef{};
        itemDefs[id].kind = kind;
        itemDefs[id].grade = grade;
        itemDefs[id].unsold = unsold;
        itemDefs[id].price = 100 * id;
        std::strcpy(itemNames[id], name);
    }

    TestWorld world_;
    int house_ = 0, castle_ = 0, lord_ = 0;
};

// Dead and absent retainers are left out; a badly wounded one stays. A retainer under another
// retainer is listed only for that superior. Asking for id 0 returns zero.
TEST_F(StandingOrdersTest, TheListHoldsThoseServingTheLordDirectlyInIdOrder) {
    const int first = AddRetainer();
    const int wounded = AddRetainer();
    const int gone = AddRetainer();
    const int absent = AddRetainer();
    const int underFirst = world_.AddPerson(house_, castle_, statusRetainer, {.superior = first});
    const int last = AddRetainer();
    persons[wounded].injury = injuryBadlyWounded;
    persons[gone].injury = injuryDead;
    persons[absent].state = personAbsent;
    int32_t ids[personLimit];
    ASSERT_EQ(ListOrderedSubordinates(lord_, ids), 3);
    EXPECT_EQ(ids[0], first);
    EXPECT_EQ(ids[1], wounded);
    EXPECT_EQ(ids[2], last);
    EXPECT_EQ(ListOrderedSubordinates(first, ids), 1);
    EXPECT_EQ(ids[0], underFirst);
    EXPECT_EQ(ListOrderedSubordinates(0, ids), 0) << "nobody serves no one";
}

// Each case starts from buying supplies with target 2 and amount 700. Another valid kind clears
// both to 0, and the same kind keeps them. Skill training and kinds outside the range return 0 and
// leave all three fields as they were.
TEST_F(StandingOrdersTest, ANewKindClearsTargetAndAmountTheSameKindKeepsThem) {
    const int aide = AddRetainer();
    struct Case {
        const char* what;
        int kind;
        int set, order, target, amount;
    };
    const Case cases[] = {
        {"buying to buying", standingBuySupplies, 1, standingBuySupplies, 2, 700},
        {"buying to selling", standingSellSupplies, 1, standingSellSupplies, 0, 0},
        {"to none", standingNone, 1, standingNone, 0, 0},
        {"to recruiting", standingRecruiting, 1, standingRecruiting, 0, 0},
        {"skill training is never set", standingSkillTraining, 0, standingBuySupplies, 2, 700},
        {"no such kind", 8, 0, standingBuySupplies, 2, 700},
        {"a negative kind", -1, 0, standingBuySupplies, 2, 700},
    };
    for (const Case& c : cases) {
        Person& p = persons[aide];
        p.standingOrder = standingBuySupplies;
        p.standingOrderTarget = 2;
        p.standingOrderAmount = 700;
        EXPECT_EQ(SetStandingOrderKind(aide, c.kind), c.set) << c.what;
        EXPECT_EQ(p.standingOrder, c.order) << c.what;
        EXPECT_EQ(p.standingOrderTarget, c.target) << c.what;
        EXPECT_EQ(p.standingOrderAmount, c.amount) << c.what;
    }
}

// Ability training keeps targets 0 through 10 and buying goods keeps 0 through 199. Buying
// supplies keeps 2, while selling supplies rejects 3. A rejected target, and any target for
// scouting, leaves the starting 1.
TEST_F(StandingOrdersTest, TargetsAndAmountsStayInTheirKindsRange) {
    const int aide = AddRetainer();
    struct Case {
        int kind, target;
        int stored;  // the target kept afterwards (it starts at 1)
    };
    const Case cases[] = {
        {standingAbilityTraining, 10, 10}, {standingAbilityTraining, 11, 1}, {standingAbilityTraining, -1, 1},
        {standingBuySupplies, 2, 2},       {standingSellSupplies, 3, 1},     {standingBuyGoods, 0, 0},
        {standingBuyGoods, 199, 199},      {standingBuyGoods, 200, 1},       {standingScouting, 0, 1},
    };
    for (const Case& c : cases) {
        persons[aide].standingOrder = c.kind;
        persons[aide].standingOrderTarget = 1;
        SetStandingOrderTarget(aide, c.target);
        EXPECT_EQ(persons[aide].standingOrderTarget, c.stored) << "kind " << c.kind << ", target " << c.target;
    }
    // Entered amount and amount stored for selling supplies: values are clamped into 100 through
    // 10000, so 50 and 0 become 100, 20000 becomes 10000, and 2500 stays.
    const int amounts[][2] = {{50, 100}, {20000, 10000}, {0, 100}, {2500, 2500}};
    for (const auto& a : amounts) {
        persons[aide].standingOrder = standingSellSupplies;
        SetStandingOrderAmount(aide, a[0]);
        EXPECT_EQ(persons[aide].standingOrderAmount, a[1]) << a[0] << " entered";
    }
    persons[aide].standingOrder = standingScouting;
    persons[aide].standingOrderAmount = 0;
    SetStandingOrderAmount(aide, 500);
    EXPECT_EQ(persons[aide].standingOrderAmount, 0) << "scouting takes no amount";
}

// For each kind, the kind label, and either the target's label or a null pointer when that kind
// shows no target. Skill 0 and kSkillIdEnd fall outside the skill range, and item 0 and kItemIdEnd
// fall outside the item range, so they show kDashes like ability target 11.
TEST_F(StandingOrdersTest, AWordThatNamesNothingShowsDashes) {
    Item(kBlade, itemWeapon, 3, 0, "雷切丸");
    std::strcpy(skillNames[kFencing], "燕返し");
    struct Case {
        int kind, target;
        const char* kindLabel;
        const char* targetLabel;  // nullptr: no target shown
    };
    const Case cases[] = {
        {standingNone, 0, kDashes, nullptr},
        {standingAbilityTraining, 0, "能力修行", "体力"},
        {standingAbilityTraining, 10, "能力修行", "水軍"},
        {standingAbilityTraining, 11, "能力修行", kDashes},
        {standingSkillTraining, kFencing, "技能修行", "燕返し"},
        {standingSkillTraining, kSkillIdEnd, "技能修行", kDashes},
        {standingSkillTraining, 0, "技能修行", kDashes},
        {standingBuySupplies, 1, "物資購入", "軍馬"},
        {standingSellSupplies, 3, "物資売却", kDashes},
        {standingBuyGoods, kBlade, "物品購入", "雷切丸"},
        {standingBuyGoods, 0, "物品購入", kDashes},
        {standingBuyGoods, kItemIdEnd, "物品購入", kDashes},
        {standingScouting, 99, "偵察", nullptr},
        {standingRecruiting, 0, "募兵", nullptr},
        {8, 3, kDashes, nullptr},
        {-4, 3, kDashes, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(StandingOrderKindLabel(c.kind), c.kindLabel) << "kind " << c.kind;
        const char* shown = StandingOrderTargetLabel(c.kind, c.target);
        // A null pointer and kDashes are different results: null means no target is shown at all,
        // while kDashes means a target that names nothing.
        if (c.targetLabel == nullptr) {
            EXPECT_EQ(shown, nullptr) << "kind " << c.kind;
        } else {
            ASSERT_NE(shown, nullptr) << "kind " << c.kind;
            EXPECT_STREQ(shown, c.targetLabel) << "kind " << c.kind << ", target " << c.target;
        }
    }
}

// Only the five items defined here exist. kHidden (unsold set) and kNothing (grade 0 armour) are
// left out. The rest are ordered by kind, weapons before horses, then by id, giving 40, 44, 41.
TEST_F(StandingOrdersTest, TheItemListTakesSaleableItemsByKindThenId) {
    std::memset(itemDefs, 0, sizeof itemDefs);
    Item(kSword, itemWeapon, 4, 0, "村雨");
    Item(kSaddle, itemHorse, 2, 0, "黒鹿毛");
    Item(kBlade, itemWeapon, 3, 0, "雷切丸");
    Item(kHidden, itemWeapon, 5, 1, "天叢雲");
    Item(kNothing, itemArmour, 0, 0, "空");
    // Stock count: row values[1] shows the storehouse count, so kBlade's row reads 2, next to its
    // price of 4000.
    storehouse[kBlade] = 2;
    ListRow rows[kItemListRows];
    ASSERT_EQ(BuildStandingOrderItemRows(rows), 3);
    const int order[] = {kBlade, kSword, kSaddle};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rows[k].id, order[k]) << "row " << k;
    EXPECT_EQ(rows[0].values[0], 100 * kBlade);
    EXPECT_EQ(rows[0].values[1], 2);
    // The row after the last filled one has id 0.
    EXPECT_EQ(rows[3].id, 0);
    // Restores the global storehouse count for later tests.
    storehouse[kBlade] = 0;
}

class StandingOrdersScreenTest : public StandingOrdersTest {
protected:
    void SetUp() override {
        // Links the sample world's data folders before the base SetUp builds the test world.
        game_.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        StandingOrdersTest::SetUp();
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        settings.noMouseWarp = 0;
    }
    void TearDown() override {
        // Removes the frame hook that RunUnderScript installs, so it does not carry into the next
        // test.
        HeadlessSetFrameHook(nullptr, nullptr);
        StandingOrdersTest::TearDown();
    }
    HeadlessGame game_;
};

// With 22 direct subordinates, the screen has two pages and the 22nd appears only on page 2. Page
// turns wrap: next on page 2 shows page 1, and previous on page 1 shows page 2. Both page buttons
// are drawn in ink.
TEST_F(StandingOrdersScreenTest, TwentyTwoSubordinatesTakeTwoPagesAndTwentyOneOne) {
    int32_t ids[22];
    for (int32_t& id : ids) id = AddRetainer();
    // Names are copied before the screen runs, so HeadlessFindText can search for them later.
    const std::string last = fullNames[ids[21]];
    const std::string twentyFirst = fullNames[ids[20]];
    int previous = 0, next = 0;
    bool lastOnFirst = true, lastOnSecond = false;
    ScreenScript script;
    script.WaitText("-1-").Frames(2).Do([&] {
        previous = ColourOfText("前頁", 120, 450);
        next = ColourOfText("次頁", 170, 450);
        lastOnFirst = HeadlessFindText(last.c_str()) != nullptr;
    });
    script.Click("次頁").WaitText("-2-").Frames(2).Do([&] { lastOnSecond = HeadlessFindText(last.c_str()) != nullptr; });
    // The final ClickAt at the bottom right ends the script; each screen run here ends the same
    // way.
    script.Click("次頁").WaitText("-1-").Frames(2).Click("前頁").WaitText("-2-").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunStandingOrdersScreen(); });
    EXPECT_EQ(previous, kInkColour);
    EXPECT_EQ(next, kInkColour);
    EXPECT_FALSE(lastOnFirst) << "the twenty-second goes to the second page";
    EXPECT_TRUE(lastOnSecond);

    // Setting the superior to 0 drops the 22nd retainer from the lord's list, leaving 21. These
    // fit on one page, so both page buttons turn grey and the 21st is shown.
    persons[ids[21]].superior = 0;
    bool twentyFirstShown = false;
    ScreenScript one;
    one.WaitText("-1-").Frames(2).Do([&] {
        previous = ColourOfText("前頁", 120, 450);
        next = ColourOfText("次頁", 170, 450);
        twentyFirstShown = HeadlessFindText(twentyFirst.c_str()) != nullptr;
    });
    one.ClickAt(620, 470, 1);
    RunUnderScript(one, [] { RunStandingOrdersScreen(); });
    // If the check fails, the message lists every text on screen to help find the cause.
    EXPECT_EQ(previous, kGreyColour) << DescribeShownTexts();
    EXPECT_EQ(next, kGreyColour);
    EXPECT_TRUE(twentyFirstShown);
}

// A new retainer's kind shows kDashes. Choosing a kind opens that kind's target menu at once, and
// for supplies the amount entry follows.
TEST_F(StandingOrdersScreenTest, AKindChosenAsksItsTargetAtOnce) {
    const int aide = AddRetainer();
    ScreenScript script;
    // Training: the ability menu follows; backing out of it leaves stamina.
    script.WaitText(kDashes).Frames(2).Click(kDashes).WaitText("能力修行").Frames(2).Click("能力修行");
    // Backing out with a click at the top left keeps target 0, trainStamina, whose label the label
    // table gives as 体力.
    script.WaitText("水軍").Frames(2).ClickAt(5, 5, 1).WaitText("体力").Frames(2).Do([aide] {
        EXPECT_EQ(persons[aide].standingOrder, standingAbilityTraining);
        EXPECT_EQ(persons[aide].standingOrderTarget, trainStamina);
    });
    // Buying horses: the supply menu, then the amount, cancelled to the least.
    script.Click("能力修行").WaitText("物資購入").Frames(2).Click("物資購入").WaitText("軍馬").Frames(2).Click("軍馬");
    // The 100 left after cancelling is the same minimum that SetStandingOrderAmount clamps to.
    script.WaitText("決定").Frames(2).ClickAt(5, 5, 1).WaitText("100").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunStandingOrdersScreen(); });
    EXPECT_EQ(persons[aide].standingOrder, standingBuySupplies);
    EXPECT_EQ(persons[aide].standingOrderTarget, 1);
    EXPECT_EQ(persons[aide].standingOrderAmount, 100);
}

// Reaches the orders screen through the system menu on the full sample world. It opens the screen,
// waits for the page button and a list entry, then clicks twice at the bottom centre to leave both
// screens.
TEST(StandingOrdersOnTheSampleWorld, OpenFromTheSystemMenu) {
    HeadlessGame game;
    ASSERT_GT(testing_support::PlayAsSampleDaimyo(phaseStrategy), 0);
    ScreenScript script;
    script.Click("指示").WaitText("前頁").WaitText("鉄砲").Frames(3).ClickAt(320, 470, 1).Frames(5).ClickAt(320, 470, 1);
    RunUnderScript(script, [] { RunSystemMenu(); });
    // Leaving the orders screen this way must not set the game's quit flag.
    EXPECT_EQ(uiState.quitFlag, 0);
}

}  // namespace standing_orders_test
