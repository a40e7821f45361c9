// The house and corps lists, and the house window with the lists behind it.
#include "shell/settings.h"
#include "widgets/house_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "widgets/house_window.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"

using testing_support::DescribeShownTexts;
using testing_support::DrawnTextAt;
using testing_support::ExpectTexts;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;

namespace house_lists_test {

// Builds a row for one house with its treaty, marriage and friendship written through the HouseRow
// accessors, so tests need not know which value slots hold them; every other field stays zero from
// the value-initialised ListRow.
ListRow HouseRow(int house, int treaty, int married, int friendship) {
    ListRow row{};
    row.id = house;
    HouseRowTreaty(row) = treaty;
    HouseRowMarried(row) = married;
    HouseRowFriendship(row) = friendship;
    return row;
}

// Returns the ids of the first n rows in order, so a sorted list can be compared as one vector; it
// indexes without a bounds check, so n must not exceed rows.size().
std::vector<int> RowIds(const std::vector<ListRow>& rows, int n) {
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(rows[i].id);
    return ids;
}

// 鷲尾 is the player's house. 葛城 holds two castles and has 楢崎 for its
// vassal; it is allied and married to 鷲尾.
class HouseListsTest : public ::testing::Test {
protected:
    // Builds three houses, four castles and four people, and sets each relation in both directions
    // by hand. The alliance, marriage and friendship 120 mirror between 鷲尾 and 葛城, while the
    // vassal link pairs treatyVassal on 葛城's side with treatyLiege on 楢崎's. Only 葛城's side of that
    // link gets a friendship, 90, which is what its relations list prints later.
    void SetUp() override {
        settings.windowed = 1;
        wasio_ = world_.AddHouse("鷲尾");
        katsuragi_ = world_.AddHouse("葛城");
        narasaki_ = world_.AddHouse("楢崎");
        home_ = world_.AddCastle(wasio_, scaleMedium, 100, 100, "清洲城");
        fort_ = world_.AddCastle(katsuragi_, scaleMedium, 200, 100, "躑躅城");
        second_ = world_.AddCastle(katsuragi_, scaleMedium, 300, 100, "岐阜城");
        vassalCastle_ = world_.AddCastle(narasaki_, scaleMedium, 400, 100, "稲葉城");
        player_ = world_.AddPerson(wasio_, home_, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗光"});
        katsuragiHead_ = world_.AddPerson(katsuragi_, fort_, statusDaimyo,
                                          {.familyName = "葛城", .givenName = "道久"});
        retainer_ = world_.AddPerson(katsuragi_, second_, statusRetainer,
                                     {.familyName = "真柴", .givenName = "長政"});
        narasakiHead_ = world_.AddPerson(narasaki_, vassalCastle_, statusDaimyo,
                                         {.familyName = "楢崎", .givenName = "義昭"});
        world_.SetPlayer(player_);
        uiState.actingPerson = player_;
        // The two garrisons sum to the 4000 that both the strength columns and the house panel
        // expect for 葛城.
        castles[fort_].troops = 3000;
        castles[second_].troops = 1000;
        houses[katsuragi_].fame = 2500;
        houses[katsuragi_].targetHouse = narasaki_;
        houseRelations[katsuragi_][narasaki_].treaty = treatyVassal;
        houseRelations[narasaki_][katsuragi_].treaty = treatyLiege;
        houseRelations[katsuragi_][narasaki_].friendship = 90;
        for (auto [a, b] : {std::pair{wasio_, katsuragi_}, std::pair{katsuragi_, wasio_}}) {
            houseRelations[a][b].treaty = treatyAlliance;
            houseRelations[a][b].married = 1;
            houseRelations[a][b].friendship = 120;
        }
        // Refilled to a full page of empty rows for each test, so any row a test leaves unset
        // reads as id 0.
        rows_.assign(kHouseListRows, ListRow{});
    }
    // Clears any frame hook still installed so it cannot run during a later test.
    void TearDown() override { HeadlessSetFrameHook(nullptr, nullptr); }

    HeadlessGame game_;
    TestWorld world_;
    int wasio_ = 0, katsuragi_ = 0, narasaki_ = 0;
    int home_ = 0, fort_ = 0, second_ = 0, vassalCastle_ = 0;
    int player_ = 0, katsuragiHead_ = 0, retainer_ = 0, narasakiHead_ = 0;
    std::vector<ListRow> rows_;
    ListPage page_{0, 0};
};

// ---------------------------------------------------------------------------
// The house list

TEST_F(HouseListsTest, HouseListShowsRelationsThenFreshStrengthOnTheSecondSet) {
    // Zeroed so the final check for 3 shows ShowHouseList recounted: 葛城's two castles plus the one
    // held by its vassal 楢崎.
    houses[katsuragi_].castleCount = 0;  // stale until the list recounts
    // The no-value marker in all three slots prints dashes under relation and friendship and
    // leaves the marriage column blank, as the first screen checks.
    rows_[0] = HouseRow(wasio_, kHouseRowNoValue, kHouseRowNoValue, kHouseRowNoValue);
    rows_[1] = HouseRow(katsuragi_, treatyAlliance, 1, 120);
    rows_[3] = HouseRow(narasaki_, treatyNone, 0, 40);  // after an empty row's gap
    // ShowHouseList reads and writes the column set through this pointer, so its value after the
    // call is the set last shown.
    int32_t view = houseColumnsRelations;
    ScreenScript script;
    // The pointer is parked at (600, 300), the spot right-clicked at the end to close the list.
    script.MoveTo(600, 300).WaitText("婚姻").Do([&] {
        ExpectTexts({{"国名", 10, 10}, {"当主", 140, 10}, {"名声", 340, 10}, {"関係", 400, 10},
                     {"友好", 460, 10}, {"婚姻", 500, 10}},
                    55, 55, 55, "headers");
        // Rows stand 20 pixels apart from y 40, so row 3 lands at 100 and the empty row 2 leaves
        // nothing at 80.
        ExpectTexts({{"鷲尾", 15, 40}, {"葛城", 15, 60}, {"楢崎", 15, 100}}, 50, 50, 50, "names");
        ExpectTexts({{"鷲尾宗光", 140, 40}, {"1000", 345, 40}, {"－－", 400, 40}, {"---", 465, 40},
                     {"葛城道久", 140, 60}, {"2500", 345, 60}, {"同盟", 400, 60}, {"120", 465, 60},
                     {"有り", 500, 60},
                     {"無し", 400, 100}, {"40", 465, 100}, {"無し", 500, 100}},
                    55, 55, 55, "values");
        EXPECT_EQ(testing_support::DrawnAt(500, 40), nullptr) << "no marriage word for 999";
        EXPECT_EQ(testing_support::DrawnAt(15, 80), nullptr) << "the empty row draws no line";
    });
    // The column-set button swaps to the strength set; waiting for 総兵力 confirms the new headers
    // are drawn before they are checked.
    script.Click("表示項目(Z)").WaitText("総兵力").Do([&] {
        ExpectTexts({{"国名", 10, 10}, {"名声", 140, 10}, {"武将数", 200, 10}, {"総兵力", 260, 10},
                     {"支配城", 320, 10}},
                    55, 55, 55, "headers");
        // 葛城's two castles and its vassal's one; its head and retainer.
        ExpectTexts({{"2500", 145, 60}, {"2", 205, 60}, {"4000", 265, 60}, {"3", 325, 60}}, 55, 55,
                    55, "strength");
    });
    // A second press of the button must bring back the relations set, shown by 婚姻 reappearing,
    // before the right click closes the list with 0; frames pass between the presses so each click
    // lands in its own frame.
    script.Frames(2).Click("表示項目(Z)").WaitText("婚姻").Frames(2).ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowHouseList(rows_.data(), &page_, &view), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(view, houseColumnsRelations) << "the second set wraps back to the first";
    EXPECT_EQ(houses[katsuragi_].castleCount, 3);
}

// A house that has lost its head is still listed; its head is person 0.
TEST_F(HouseListsTest, AHouseWithoutAHeadNamesPersonZeroAsItsHead) {
    // Person 0's name is given a fixed text so the head column can be seen printing it when a
    // house's head is 0.
    std::snprintf(fullNames[0], kNameSize, "%s", "－－－－");
    houses[narasaki_].head = 0;
    rows_[0] = HouseRow(narasaki_, treatyNone, 0, 40);
    int32_t view = houseColumnsRelations;
    ScreenScript script;
    script.MoveTo(600, 300).WaitText("婚姻").Do([] {
        ExpectTexts({{"楢崎", 15, 40}}, 50, 50, 50, "name");
        ExpectTexts({{"－－－－", 140, 40}}, 55, 55, 55, "head");
    });
    script.ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowHouseList(rows_.data(), &page_, &view), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

// Each new house gets a daimyo so it has a head. The rows alternate unmarried and married, so a
// stable sort on marriage yields h[1], h[3] ahead of h[0], h[2], and the fifth row, never filled,
// stays 0.
TEST_F(HouseListsTest, ClickingMarriagePutsTheMarriedHousesFirstInTheirOrder) {
    std::vector<int> h;
    for (int i = 0; i < 4; ++i) {
        h.push_back(world_.AddHouse());
        world_.AddPerson(h.back(), home_, statusDaimyo);
    }
    rows_[0] = HouseRow(h[0], 0, 0, 10);
    rows_[1] = HouseRow(h[1], 0, 1, 10);
    rows_[2] = HouseRow(h[2], 0, 0, 10);
    rows_[3] = HouseRow(h[3], 0, 1, 10);
    int32_t view = houseColumnsRelations;
    ScreenScript script;
    // Clicking the 婚姻 header sorts by that column; one frame later the right click closes the
    // list.
    script.Click("婚姻").Frames(1).ClickAt(600, 300, 1);
    script.Start();
    EXPECT_EQ(ShowHouseList(rows_.data(), &page_, &view), 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(RowIds(rows_, 5), (std::vector<int>{h[1], h[3], h[0], h[2], 0}));
}

TEST_F(HouseListsTest, HouseSortsAreStableWithTheLastKeyTheMainOne) {
    // No person is added to this house, so it has no head; its fame of 9000, far above the others,
    // shows that a headless house still sorts last.
    const int headless = world_.AddHouse("空家");
    houses[headless].fame = 9000;
    houses[wasio_].fame = 100;
    houses[narasaki_].fame = 500;
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<int> order;
    };
    // Rows: 鷲尾 (allied), the headless house, 葛城 (none), 楢崎 (allied).
    const std::vector<Case> cases = {
        {"fame: the headless house never overtakes", {houseSortFame},
         {katsuragi_, narasaki_, wasio_, headless}},
        {"fame then relation: allied first, fame orders each group",
         {houseSortFame, houseSortRelation}, {narasaki_, wasio_, katsuragi_, headless}},
        {"name, smaller bytes first", {houseSortName}, {katsuragi_, narasaki_, wasio_, headless}},
        {"a key that does not exist only squeezes out empty rows", {19},
         {wasio_, headless, katsuragi_, narasaki_}},
    };
    // Rows are rebuilt for every case so one case's sort does not feed the next.
    for (const Case& c : cases) {
        rows_.assign(kHouseListRows, ListRow{});
        rows_[0] = HouseRow(wasio_, treatyAlliance, 0, 0);
        rows_[1] = HouseRow(headless, treatyAlliance, 0, 0);
        rows_[3] = HouseRow(katsuragi_, treatyNone, 0, 0);
        rows_[4] = HouseRow(narasaki_, treatyAlliance, 0, 0);
        rows_[6] = HouseRow(kHouseSlots + 5, treatyVassal, 0, 0);  // outside the table: trails
        // Keys are applied one after another; since each sort is stable, the last key decides the
        // order and earlier keys only break its ties. With fame then relation, the allied 楢崎 (500)
        // and 鷲尾 (100) come first in fame order, then 葛城 with no treaty, then the headless house.
        for (int key : c.keys) SortHouseList(rows_.data(), key);
        std::vector<int> expected = c.order;
        // Whatever the key, the out-of-table id follows the real houses and the compacted empty
        // rows fill the tail with id 0.
        expected.push_back(kHouseSlots + 5);
        expected.push_back(0);
        // Five rows are filled, so six ids cover them plus the first empty slot.
        EXPECT_EQ(RowIds(rows_, 6), expected) << c.what;
    }
}

// ---------------------------------------------------------------------------
// The corps list

TEST_F(HouseListsTest, CorpsListShowsItsColumnsSortsByNameDescendingAndPicks) {
    // Achievement is read from the person records: 321 shows under 功績 though no row value holds
    // it.
    persons[katsuragiHead_].achievement = 321;
    persons[retainer_].achievement = 45;
    castles[fort_].policy = policyManual;
    castles[second_].policy = policyTransport;
    // values[0] to values[3] feed the 城数, 配下, 兵数 and 忠誠 columns in that order, as the value checks
    // read them back; the head's 999 in the loyalty slot prints as dashes while the retainer's 77
    // prints as is.
    std::vector<ListRow> rows(kCorpsListRows);
    rows[0].id = katsuragiHead_;
    rows[0].values[0] = 1;
    rows[0].values[1] = 0;
    rows[0].values[2] = 3000;
    rows[0].values[3] = 999;
    rows[1].id = retainer_;
    rows[1].values[0] = 1;
    rows[1].values[1] = 2;
    rows[1].values[2] = 1000;
    rows[1].values[3] = 77;
    rows[2].id = personLimit + 3;  // outside the person table: no line
    int32_t view = 0;
    ScreenScript script;
    script.MoveTo(600, 300).WaitText("方針").Do([&] {
        ExpectTexts({{"軍団", 10, 10}, {"城数", 180, 10}, {"配下", 230, 10}, {"兵数", 280, 10},
                     {"功績", 340, 10}, {"忠誠", 390, 10}, {"方針", 440, 10}},
                    50, 50, 50, "headers");
        ExpectTexts({{"葛城道久軍団", 15, 40}, {"真柴長政軍団", 15, 60}}, 50, 50, 50, "names");
        ExpectTexts({{"1", 185, 40}, {"0", 235, 40}, {"3000", 285, 40}, {"321", 345, 40},
                     {"---", 395, 40}, {"2", 235, 60}, {"77", 395, 60}},
                    55, 55, 55, "values");
        // The policy words follow the castle each leader was placed in: 躑躅城 set to manual, 岐阜城 to
        // transport.
        ExpectTexts({{"直接", 445, 40}, {"輸送", 445, 60}}, 50, 50, 50, "policies");
        EXPECT_EQ(testing_support::DrawnAt(15, 80), nullptr);
    });
    // 真柴 (0x905E) sorts above 葛城 (0x8A8B) in descending byte order.
    script.Click("軍団").Frames(2).Do([] {
        ExpectTexts({{"真柴長政軍団", 15, 40}, {"葛城道久軍団", 15, 60}}, 50, 50, 50, "sorted");
    });
    // Rows start at y 40 and step by 20, so a click at y 66 hits the second row, which after the
    // sort holds 葛城道久; the list returns that person's id.
    script.Frames(2).ClickAt(40, 66);
    script.Start();
    EXPECT_EQ(ShowCorpsList(rows.data(), &page_, &view), katsuragiHead_);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // The sort rewrites the caller's array in place, so the retainer now holds row 0.
    EXPECT_EQ(rows[0].id, retainer_);
    EXPECT_EQ(rows[2].id, personLimit + 3) << "no name sorts last";
}

// The bar carries the column-set button as every list's does; with one set
// its click steps round to the same columns and the list stays open.
TEST_F(HouseListsTest, TheCorpsListsBarHasTheColumnSetButtonThatKeepsItsOneSet) {
    std::vector<ListRow> rows(kCorpsListRows);
    rows[0].id = katsuragiHead_;
    int32_t view = 0;
    ScreenScript script;
    // The bar's 前項 button shows the list is up; the column-set button is drawn at (110, 450).
    script.WaitText("前項").Do([] { ExpectTexts({{"表示項目(Z)", 110, 450}}, 50, 50, 50, "bar"); });
    script.Click("表示項目(Z)").Frames(2).Do([] {
        ExpectTexts({{"方針", 440, 10}, {"葛城道久軍団", 15, 40}}, 50, 50, 50, "the same columns");
    });
    // (40, 46) falls on row 0's name, so the list closes returning 葛城道久.
    script.Frames(2).ClickAt(40, 46);
    script.Start();
    EXPECT_EQ(ShowCorpsList(rows.data(), &page_, &view), katsuragiHead_);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // With only one column set, stepping it leaves the view at 0.
    EXPECT_EQ(view, 0);
}

// Each list gets a right click placed on row 0's name, which a left click would pick; both must
// still return 0.
TEST_F(HouseListsTest, ARightClickAnywhereReturnsZero) {
    rows_[0] = HouseRow(katsuragi_, 0, 0, 0);
    std::vector<ListRow> corps(kCorpsListRows);
    corps[0].id = katsuragiHead_;
    for (int list = 0; list < 2; ++list) {
        // Input tables are reset each round so the click that closed the previous list does not
        // reach the next one.
        InitInput();
        int32_t view = 0;
        ScreenScript script;
        script.WaitText("前項").ClickAt(40, 46, 1);  // on a pickable name
        script.Start();
        const int result = list == 0 ? ShowHouseList(rows_.data(), &page_, &view)
                                     : ShowCorpsList(corps.data(), &page_, &view);
        EXPECT_TRUE(script.Finished()) << script.Failure();
        // Stopped before the next round starts its own script.
        script.Stop();
        EXPECT_EQ(result, 0) << list;
    }
}

// ---------------------------------------------------------------------------
// The house window

TEST_F(HouseListsTest, HouseWindowShowsThePanelAndItsButtonsOpenTheListsAndComeBack) {
    // These recounts fill the totals the panel prints for 葛城: 3 castles, 2 members and 4000
    // troops.
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    // Only 躑躅城 gets a knowledge entry for 鷲尾, so of 葛城's two castles only that one is known to the
    // player.
    castleKnowledge[wasio_][fort_] = 3;
    ScreenScript script;
    script.MoveTo(10, 470).WaitText("諸勢力関係").Do([] {
        // The panel at (185, 165).
        ExpectTexts({{"葛城", 195, 175}, {"当主", 195, 195}, {"葛城道久", 235, 195},
                     {"名声", 195, 235}, {"2500", 245, 235}, {"支配", 325, 235}, {"3", 375, 235},
                     {"配下数", 195, 250}, {"2", 245, 250}, {"総兵力", 325, 250}, {"4000", 375, 250},
                     {"関係", 195, 265}, {"同盟", 245, 265}, {"友好", 325, 265}, {"120", 375, 265},
                     {"目標", 195, 285}, {"楢崎", 245, 285},
                     {"所属武将", 140, 335}, {"支配城", 235, 335}, {"大名関係", 330, 335},
                     {"諸勢力関係", 425, 335}},
                    50, 50, 50, "panel");
    });
    // The members the player may see: 真柴 stands in a castle 鷲尾 does not know.
    script.Click("所属武将").WaitText("奉行").Do([&] {
        ExpectTexts({{"葛城道久", 20, 40}}, 50, 50, 50, "members");
        EXPECT_EQ(testing_support::DrawnAt(20, 60), nullptr);
    });
    // A right click closes the sub-list; the next button is clicked only after the window's
    // buttons are drawn again.
    script.Frames(2).ClickAt(600, 300, 1).WaitText("諸勢力関係").Frames(2);
    // Its own castles, not its vassal's.
    script.Click("支配城").WaitText("諜報").Do([] {
        ExpectTexts({{"躑躅城", 15, 40}, {"岐阜城", 15, 60}}, 50, 50, 50, "castles");
        EXPECT_EQ(testing_support::DrawnAt(15, 80), nullptr);
    });
    script.Frames(2).ClickAt(600, 300, 1).WaitText("諸勢力関係").Frames(2);
    // Every other house with a head, as 葛城 stands towards it.
    script.Click("大名関係").WaitText("婚姻").Do([] {
        ExpectTexts({{"鷲尾", 15, 40}, {"楢崎", 15, 60}}, 50, 50, 50, "houses");
        // These come from 葛城's own side of each relation: 同盟, 120 and 有り towards 鷲尾, and
        // treatyVassal with friendship 90 towards 楢崎, shown as 従属 and 無し.
        ExpectTexts({{"同盟", 400, 40}, {"120", 465, 40}, {"有り", 500, 40}, {"従属", 400, 60},
                     {"90", 465, 60}, {"無し", 500, 60}},
                    55, 55, 55, "relations");
    });
    // 楢崎's window, nested: no buttons, and a right click returns to the list.
    script.Frames(2).ClickAt(25, 66).WaitText("配下数").Do([] {
        // No buttons, shown by nothing at the member button's spot, while 楢崎's name stands where
        // the first panel put 葛城's.
        EXPECT_EQ(DrawnTextAt("所属武将", 140, 335), nullptr);
        EXPECT_NE(DrawnTextAt("楢崎", 195, 175), nullptr);
    });
    // Three right clicks unwind in turn: the nested window, the relations list, then the house
    // window itself.
    script.Frames(2).ClickAt(600, 300, 1).WaitText("婚姻").Frames(2).ClickAt(600, 300, 1);
    script.WaitText("諸勢力関係").Frames(2).ClickAt(600, 300, 1);
    script.Start();
    ShowHouseWindow(katsuragi_, 0);
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    // Backing out with right clicks leaves the quit flag at 0.
    EXPECT_EQ(uiState.quitFlag, 0);
}

TEST_F(HouseListsTest, PanelShowsNoRelationForThePlayersOwnHouseOrAMasterlessPlayer) {
    // A person in house 0 serves as the masterless player.
    const int masterless = world_.AddPerson(0, home_, statusMasterless);
    struct Case {
        const char* what;
        int player;
        int house;
    };
    const Case cases[] = {
        {"the player's own house", player_, wasio_},
        {"a masterless player", masterless, katsuragi_},
    };
    for (const Case& c : cases) {
        world_.SetPlayer(c.player);
        // Placed far right and low: clamped to (375, 220).
        DrawHousePanel(c.house, 600, 400);
        PresentScreen();
        // Relative to the panel's corner the name sits at (+10, +10), the relation word at (+60,
        // +100) and friendship at (+190, +100); with the corner clamped to (375, 220) they land at
        // (385, 230), (435, 320) and (565, 320).
        ExpectTexts({{houseNames[c.house], 385, 230}, {"－－", 435, 320}, {"---", 565, 320}}, 50, 50,
                    50, c.what);
    }
    // The normal player is restored so the last check reads 鷲尾's relation to 葛城.
    world_.SetPlayer(player_);
    houses[katsuragi_].targetHouse = kHouseSlots + 1;  // outside the table: no target shown
    houseRelations[wasio_][katsuragi_].treaty = 7;     // no such treaty: no word
    DrawHousePanel(katsuragi_, -20, -5);
    PresentScreen();
    // A negative corner clamps to (0, 0): the name at (10, 10), the 目標 label at (10, 120) and
    // friendship 120 at (190, 100).
    ExpectTexts({{"葛城", 10, 10}, {"目標", 10, 120}, {"120", 190, 100}}, 50, 50, 50, "clamped to 0");
    // (60, 120) is where the target's name would stand and (60, 100) where the treaty word would.
    EXPECT_EQ(testing_support::DrawnAt(60, 120), nullptr);
    EXPECT_EQ(testing_support::DrawnAt(60, 100), nullptr);
}

// A house with no target names house 0, and a missing head person 0: both are
// rows of dashes in a loaded world.
TEST_F(HouseListsTest, PanelNamesHouseZeroForNoTargetAndPersonZeroForNoHead) {
    // House 0 and person 0 get fixed names so the panel can be seen printing them.
    std::snprintf(houseNames[0], kNameSize, "%s", "－－－－－－－－");
    std::snprintf(fullNames[0], kNameSize, "%s", "－－－－");
    houses[katsuragi_].targetHouse = 0;
    houses[katsuragi_].head = 0;
    DrawHousePanel(katsuragi_, 0, 0);
    PresentScreen();
    // The head's name sits at (50, 30) and the target's at (60, 120), beside the 目標 label.
    ExpectTexts({{"目標", 10, 120}, {"－－－－－－－－", 60, 120}, {"－－－－", 50, 30}}, 50, 50, 50,
                "no target, no head");
}

// A closed window stays closed for the session: one close per test.
TEST_F(HouseListsTest, ClosingTheWindowInTheRelationsListUnwindsTheHouseWindow) {
    ScreenScript script;
    // The window is closed while the relations list, opened from the house window, is up.
    script.MoveTo(10, 470).WaitText("諸勢力関係").Click("大名関係").WaitText("婚姻").CloseWindow();
    script.Start();
    ShowHouseWindow(katsuragi_, 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // The close sets the quit flag, and both the list and the house window return on it.
    EXPECT_EQ(uiState.quitFlag, 1);
    // Cleared so the flag does not stay set for code that runs after this test.
    uiState.quitFlag = 0;
}

}  // namespace house_lists_test
