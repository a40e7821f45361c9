// The item, formation and battle-unit lists.
#include "widgets/item_lists.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace item_lists_test {

using testing_support::DescribeShownTexts;
using testing_support::DrawnAt;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// The text drawn with its top left at (x, y) in the last frame, "" for none.
std::string TextAt(int x, int y) {
    const DrawnText* t = DrawnAt(x, y);
    return t != nullptr ? t->text : "";
}

// Returns the colour of the text drawn with its top left at (x, y), or -1 when none starts there.
int ColourAt(int x, int y) {
    const DrawnText* t = DrawnAt(x, y);
    return t != nullptr ? t->colour : -1;
}

// One text expected at an exact position.
struct Expected {
    int x, y;
    const char* text;
};

// Compares each expected text through ToUtf8 on both sides and also requires it drawn in the
// colour made from (55, 55, 55); unlike the shared helper, the colour is fixed here.
void ExpectTexts(const std::vector<Expected>& expected, const char* what) {
    for (const Expected& e : expected) {
        EXPECT_EQ(ToUtf8(TextAt(e.x, e.y)), ToUtf8(e.text))
            << what << " at (" << e.x << ", " << e.y << ")" << DescribeShownTexts();
        EXPECT_EQ(ColourAt(e.x, e.y), MakeScreenColor(55, 55, 55)) << what << " at " << e.x;
    }
}

// Fills a row's id and state, and puts value and count in values[0] and values[1], which the item
// list prints under 値 and 持数; the rest stays zero.
ListRow Row(int id, int state = 0, int value = 0, int count = 0) {
    ListRow r{};
    r.id = id;
    r.state = state;
    r.values[0] = value;
    r.values[1] = count;
    return r;
}

// Zeroes every master table the lists read, so each test sees only the items, skills, effects and
// formations it defines; SetUp, TearDown and the fixture-less sort test each call it.
void ClearMasterTables() {
    std::memset(itemDefs, 0, sizeof itemDefs);
    std::memset(itemNames, 0, sizeof itemNames);
    std::memset(skillNames, 0, sizeof skillNames);
    std::memset(effectNames, 0, sizeof effectNames);
    std::memset(formationDefs, 0, sizeof formationDefs);
    std::memset(formationNames, 0, sizeof formationNames);
}

const int kSword = 2, kArmour = 5, kBowl = 7, kHorse = 9;

class SmallListsTest : public ::testing::Test {
protected:
    // The sword fills every column of both sets: the grade passed to Define is what 価値 prints (7
    // at (195, 40)), stat and bonus give 武勇 + 8, and effect 12, tactic 30, secret art 41 and
    // formation 3 index the name tables filled below.
    void SetUp() override {
        ClearMasterTables();
        ItemDef& sword = Define(kSword, "霧雨丸", itemWeapon, 7);
        sword.stat = statValor;
        sword.bonus = 8;
        sword.effect = 12;
        sword.tactic = 30;
        sword.secretArt = 41;
        sword.formation = 3;
        std::strcpy(effectNames[12], "剛力");
        std::strcpy(skillNames[30], "風車");
        std::strcpy(skillNames[41], "雷切");
        std::strcpy(formationNames[3], "鶴翼");
        Define(kArmour, "黒糸威", itemArmour, 4).stat = statStamina;
        Define(kBowl, "月影茶碗", itemTeaUtensil, 9);
        Define(kHorse, "疾風", itemHorse, 4);
        // The pointer is parked low on the right, the same spot the scripts move back to after
        // clicking the column-set button.
        HeadlessMovePointer(600, 475);
    }
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        ClearMasterTables();
    }
    // Writes an item's name, kind and grade and returns its def so the caller can set further
    // fields.
    static ItemDef& Define(int id, const char* name, int kind, int grade) {
        std::strcpy(itemNames[id], name);
        itemDefs[id].kind = kind;
        itemDefs[id].grade = grade;
        return itemDefs[id];
    }
    // Runs the item list over rows under the script; returns its result.
    // Each list starts with fresh input tables: the hold-off of the click that
    // closed the last one would swallow the first click of the next.
    int RunItemList(ScreenScript& script, ListRow* rows, ListPage& page, ItemListView& view) {
        InitInput();
        script.Start();
        int result = ShowItemList(rows, &page, &view);
        // Stopped once the list has returned, before the result is checked.
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        return result;
    }

    HeadlessGame game_;
    TestWorld world_;
};

// The first n ids in order, as RowIds gives in the house tests.
std::vector<int> Ids(const ListRow* rows, int n) {
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(rows[i].id);
    return ids;
}

TEST_F(SmallListsTest, ItemListDrawsBothColumnSetsAndCyclesThem) {
    // Only the sword row is filled; the rest of the array is zero-initialised.
    ListRow rows[kItemListRows] = {Row(kSword, 0, 1200, 2)};
    ListPage page{0, 0};
    ItemListView view{0, -1, 0};
    ScreenScript script;
    script.WaitText("名称").Do([] {
        ExpectTexts({{10, 10, "名称"}, {140, 10, "種別"}, {190, 10, "価値"}, {240, 10, "能力"},
                     {540, 10, "値"}, {600, 10, "持数"},
                     {15, 40, "霧雨丸"}, {140, 40, "武器"}, {195, 40, "7"}, {240, 40, "武勇"},
                     {280, 40, "+"}, {290, 40, "8"}, {540, 40, "1200"}, {600, 40, "2"},
                     {120, 450, "表示項目"}},
                    "set 0");
        // The set 1 header 効果 must not be drawn while set 0 is shown.
        EXPECT_EQ(HeadlessFindText("効果"), nullptr);
    });
    // After the click the pointer goes back to its parked spot and a frame is drawn before the
    // checks.
    script.Click("表示項目").WaitText("効果").MoveTo(600, 475).Frames(1).Do([&] {
        EXPECT_EQ(view.columnSet, 1);
        ExpectTexts({{10, 10, "名称"}, {140, 10, "効果"}, {355, 10, "戦術"}, {450, 10, "秘技"},
                     {545, 10, "陣形"}, {15, 40, "霧雨丸"}, {140, 40, "剛力"}, {355, 40, "風車"},
                     {450, 40, "雷切"}, {545, 40, "鶴翼"}},
                    "set 1");
        EXPECT_EQ(HeadlessFindText("持数"), nullptr);
    });
    // A second press wraps back to set 0.
    script.Click("表示項目").WaitText("持数").Do([&] { EXPECT_EQ(view.columnSet, 0); });
    // A right click anywhere, even on the column-set button, backs out.
    script.Click("表示項目", 1);
    EXPECT_EQ(RunItemList(script, rows, page, view), 0);
    EXPECT_EQ(view.columnSet, 0);
    // pickedRow began at -1 and a right-click exit leaves it unchanged.
    EXPECT_EQ(view.pickedRow, -1);
}

TEST_F(SmallListsTest, ItemListHeadersSortValuesSmallestAndCountsLargestFirst) {
    // By value ascending the rows become 黒糸威 10, 疾風 20, 霧雨丸 30, 月影茶碗 30, the tie keeping its
    // order; then by count descending 黒糸威 5 and 月影茶碗 5 lead in that order, then 疾風 2 and 霧雨丸 1.
    ListRow rows[kItemListRows] = {Row(kSword, 0, 30, 1), Row(kArmour, 0, 10, 5),
                                   Row(kBowl, 0, 30, 5), Row(kHorse, 0, 20, 2)};
    ListPage page{0, 0};
    ItemListView view{};
    ScreenScript script;
    script.Click("値").Frames(2).Do([&] {
        EXPECT_EQ(Ids(rows, 4), (std::vector<int>{kArmour, kHorse, kSword, kBowl}));
    });
    // Equal counts keep the order of the last sort.
    script.Click("持数").Frames(2).Do([&] {
        EXPECT_EQ(Ids(rows, 4), (std::vector<int>{kArmour, kBowl, kHorse, kSword}));
    });
    script.ClickAt(300, 300, 1);
    EXPECT_EQ(RunItemList(script, rows, page, view), 0);
}

// There is no fixture here, so the tables are cleared at both ends by hand.
TEST(ItemListSort, OrdersByEachKeyAndClosesUpEmptyRows) {
    ClearMasterTables();
    const struct {
        int id;
        const char* name;
        int kind, grade, stat, effect;
    } items[] = {{3, "乙", 2, 5, 1, 9}, {8, "甲", 1, 5, 4, 2}, {6, "丙", 3, 9, 0, 7}};
    // Each field differs so every key gives its own order: kind ascending 1, 2, 3 gives 8, 3, 6;
    // stat descending 4, 1, 0 gives 8, 3, 6; effect descending 9, 7, 2 gives 3, 6, 8.
    for (const auto& it : items) {
        std::strcpy(itemNames[it.id], it.name);
        itemDefs[it.id] = ItemDef{};
        itemDefs[it.id].kind = it.kind;
        itemDefs[it.id].grade = it.grade;
        itemDefs[it.id].stat = it.stat;
        itemDefs[it.id].effect = it.effect;
    }
    struct Case {
        int key;
        std::vector<int> ids;
    };
    // Names order bytewise, as their Shift-JIS bytes compare.
    std::vector<int> byName = {3, 8, 6};
    // The expected name order is computed with strcmp over the stored names rather than written
    // out.
    std::sort(byName.begin(), byName.end(), [](int a, int b) { return std::strcmp(itemNames[a], itemNames[b]) < 0; });
    const Case cases[] = {
        {itemSortName, byName},
        {itemSortKind, {8, 3, 6}},
        {itemSortGrade, {6, 3, 8}},  // larger first; the tie keeps 3 before 8
        {itemSortStat, {8, 3, 6}},
        {itemSortEffect, {3, 6, 8}},  // by the effect id, larger first
        {99, {3, 8, 6}},              // no such key: only closed up
    };
    for (const Case& c : cases) {
        // Ids 0 and -4 are both squeezed out: the five slots end as three ids followed by two
        // zeros.
        ListRow rows[kItemListRows] = {Row(3), Row(0), Row(8), Row(-4), Row(6)};
        // Row 2 holds a different id after each sort, yet its spare[0] must still read 77.
        rows[2].spare[0] = 77;
        SortItemList(rows, c.key);
        EXPECT_EQ(Ids(rows, 5), (std::vector<int>{c.ids[0], c.ids[1], c.ids[2], 0, 0})) << "key " << c.key;
        EXPECT_EQ(rows[2].spare[0], 77) << "spare ints stay at their place";
    }
    ClearMasterTables();
}

TEST_F(SmallListsTest, ItemListPicksOnlyPickableRows) {
    // State 0 rows are drawn in the (55, 55, 55) colour and can be picked; states 1 and -1 are
    // drawn in (105, 105, 105) and clicks on them do nothing.
    ListRow rows[kItemListRows] = {Row(kSword, 1), Row(0), Row(kBowl, 0), Row(kArmour, -1)};
    ListPage page{0, 0};
    ItemListView view{};
    ScreenScript script;
    script.WaitText("霧雨丸").Do([] {
        EXPECT_EQ(ColourAt(15, 40), MakeScreenColor(105, 105, 105));
        EXPECT_EQ(TextAt(15, 60), "");  // the empty row is skipped
        EXPECT_EQ(ToUtf8(TextAt(15, 80)), ToUtf8("月影茶碗"));
        EXPECT_EQ(ColourAt(15, 80), MakeScreenColor(55, 55, 55));
        EXPECT_EQ(ColourAt(15, 100), MakeScreenColor(105, 105, 105));
    });
    script.Click("霧雨丸").Frames(2).Click("黒糸威").Frames(2).Click("月影茶碗");
    // The clicks on the two greyed rows are ignored and the bowl's click returns its item id.
    EXPECT_EQ(RunItemList(script, rows, page, view), kBowl);
    // pickedRow is the array index, 2, counting the empty row, which also keeps its line so the
    // bowl is drawn at y 80.
    EXPECT_EQ(view.pickedRow, 2);
}

TEST_F(SmallListsTest, ItemListShowsTheActingPersonsGoldWhenAsked) {
    const int house = world_.AddHouse();
    const int person = world_.AddPerson(house, world_.AddCastle(house), statusRetainer);
    persons[person].gold = 4321;
    // The gold shown is the acting person's, set here.
    uiState.actingPerson = person;
    for (int showMoney : {0, 1}) {
        ListRow rows[kItemListRows] = {Row(kSword)};
        ListPage page{0, 0};
        // The third field turns the money display on; the label at (450, 450) and 4321 at (500,
        // 450) appear only then.
        ItemListView view{0, 0, showMoney};
        ScreenScript script;
        script.WaitText("霧雨丸").Do([showMoney] {
            EXPECT_EQ(ToUtf8(TextAt(450, 450)), showMoney ? ToUtf8("所持金") : "");
            EXPECT_EQ(TextAt(500, 450), showMoney ? "4321" : "");
        });
        script.ClickAt(300, 300, 1);
        EXPECT_EQ(RunItemList(script, rows, page, view), 0);
    }
}

TEST_F(SmallListsTest, ItemListPagesWithTheKeysAndWraps) {
    ListRow rows[kItemListRows] = {};
    // Page 0 holds rows 0 to 19, so row 20, the bowl, stands alone at the top of page 1.
    for (int i = 0; i < 21; ++i) rows[i] = Row(kArmour);
    rows[20] = Row(kBowl);
    ListPage page{0, 1};
    ItemListView view{};
    ScreenScript script;
    script.WaitText("黒糸威").PressKey(kScanRight).WaitText("月影茶碗").Do([&] {
        EXPECT_EQ(page.page, 1);
        EXPECT_EQ(ToUtf8(TextAt(15, 40)), ToUtf8("月影茶碗"));
        EXPECT_EQ(TextAt(15, 60), "");
    });
    // Right from the last page wraps to page 0, and left from page 0 wraps back to page 1.
    script.PressKey(kScanRight).WaitText("黒糸威").Do([&] { EXPECT_EQ(page.page, 0); });
    script.PressKey(kScanLeft).WaitText("月影茶碗").ClickAt(300, 300, 1);
    EXPECT_EQ(RunItemList(script, rows, page, view), 0);
    // The page stays at the last one shown after the list closes.
    EXPECT_EQ(page.page, 1);
}

TEST_F(SmallListsTest, FormationListShowsRowsAndGradesPerPosition) {
    std::strcpy(formationNames[4], "魚鱗");
    std::strcpy(formationNames[6], "雁行");
    std::strcpy(formationNames[8], "長蛇");
    FormationDef& f = formationDefs[4];
    // Position p gets 前 or 後 from p % 2, attack 12 + p % 4 and defence p.
    for (int p = 0; p < kFormationPositions; ++p) {
        f.slots[p].backRow = p % 2;
        f.slots[p].attackBonus = 12 + p % 4;  // "A" .. "S+"
        f.slots[p].defenceBonus = p;          // "G" .. "E"
        f.slots[p].speedBonus = 99;           // no letter for it
    }
    // Each position has a 100-pixel band from x 150, with row, attack and defence letters at +0,
    // +15 and +30: position 4 (header 5) at 550 shows 前, A and E, since 4 % 2 is 0, its attack is
    // 12 + 0 and its defence is 4.
    ListRow rows[kFormationListRows] = {Row(4), Row(6, 1), Row(0), Row(8)};
    ListPage page{0, 0};
    ScreenScript script;
    script.WaitText("魚鱗").Do([] {
        ExpectTexts({{10, 10, "名"}, {130, 10, "1"}, {150, 10, "列"}, {165, 10, "攻"}, {180, 10, "防"},
                     {195, 10, "速"}, {530, 10, "5"}, {595, 10, "速"},
                     {15, 40, "魚鱗"}, {150, 40, "前"}, {165, 40, "A"}, {180, 40, "G"},
                     {250, 40, "後"}, {265, 40, "A+"}, {280, 40, "G+"},
                     {550, 40, "前"}, {565, 40, "A"}, {580, 40, "E"}},
                    "formation");
        EXPECT_EQ(TextAt(195, 40), "");
        EXPECT_EQ(ColourAt(15, 60), MakeScreenColor(105, 105, 105));
        EXPECT_EQ(HeadlessFindText("長蛇"), nullptr);  // the page ends at the empty row
    });
    // 雁行 has state 1, so its click picks nothing; the click on 魚鱗 returns formation 4.
    script.Click("雁行").Frames(2).Click("魚鱗");
    script.Start();
    EXPECT_EQ(ShowFormationList(rows, &page), 4);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();

    // Fresh input before the second run, for the reason RunItemList gives.
    InitInput();
    ScreenScript back;
    back.WaitText("魚鱗").ClickAt(300, 300, 1);
    back.Start();
    EXPECT_EQ(ShowFormationList(rows, &page), 0);
    back.Stop();
    EXPECT_TRUE(back.Finished()) << back.Failure();
}

TEST_F(SmallListsTest, BattleUnitListShowsThreeSetsAndPicksFromTheLeader) {
    const int house = world_.AddHouse();
    const int castle = world_.AddCastle(house);
    const int leader = world_.AddPerson(house, castle, statusRetainer);
    const int aide = world_.AddPerson(house, castle, statusRetainer);
    std::strcpy(fullNames[leader], "鷲尾一角");
    std::strcpy(fullNames[aide], "鷹野二郎");
    BattleUnit& u = battleUnits[7];
    // Slots 0 and 1 are on the field, 2 empty, 3 routed and 4 gone; only slots 0 and 4 get named
    // officers, so slots 1 and 3 show officer 0's 何某 and the empty slot 2 shows no name.
    const int statuses[kUnitOfficers] = {slotOnField, slotOnField, slotEmpty, slotRouted, slotGone};
    // Slot s gets stamina 80 + s, soldiers 500 + s, wounded 20 + s, morale 90 + s and fatigue 10 +
    // s, so each figure shows which slot it came from.
    for (int s = 0; s < kUnitOfficers; ++s) {
        u.slot[s].status = statuses[s];
        u.slot[s].stamina = 80 + s;
        u.slot[s].soldiers = 500 + s;
        u.slot[s].wounded = 20 + s;
        u.slot[s].morale = 90 + s;
        u.slot[s].fatigue = 10 + s;
    }
    u.slot[0].officer = leader;
    u.slot[4].officer = aide;
    // A unit led by the nameless officer.
    battleUnits[9].slot[0].status = slotInBase;
    // Unit 9 has only slot 0 set, with officer 0, so it shows as 何某 on row 2 at y 80, after the
    // empty row's line.
    ListRow rows[kBattleUnitListRows] = {Row(7), Row(0), Row(9)};
    ListPage page{0, 0};
    int32_t view = 0;

    ScreenScript script;
    // Slot s's name stands at x 20 + 125s: 145, 270, 395 and 520 for slots 1 to 4.
    script.WaitText("鷲尾一角").Do([] {
        ExpectTexts({{20, 10, "小隊"}, {20, 40, "鷲尾一角"}, {145, 40, "何某"}, {395, 40, "何某"},
                     {520, 40, "鷹野二郎"}, {20, 80, "何某"}},
                    "set 0");
        EXPECT_EQ(TextAt(270, 40), "");  // an empty slot
        EXPECT_EQ(TextAt(145, 80), "");
    });
    script.Click("表示項目").WaitText("体力/兵/負傷").MoveTo(600, 475).Frames(1).Do([&] {
        EXPECT_EQ(view, 1);
        // In set 1 each slot prints stamina, a slash, soldiers, a slash and wounded at +0, +35,
        // +40, +75 and +80; slot 4 from 520 gives 84, 504 at 560 and 24 at 600.
        ExpectTexts({{20, 10, "体力/兵/負傷"}, {20, 40, "80"}, {55, 40, "/"}, {60, 40, "500"},
                     {95, 40, "/"}, {100, 40, "20"}, {520, 40, "84"}, {560, 40, "504"}, {600, 40, "24"}},
                    "set 1");
        // The numbers stand under every slot, the empty one too.
        ExpectTexts({{270, 40, "82"}, {305, 40, "/"}, {310, 40, "502"}, {345, 40, "/"}, {350, 40, "22"}},
                    "set 1, empty slot");
    });
    // The Z key steps the column set as the button does.
    script.PressKey(kScanZ).WaitText("士気/疲労").Do([&] {
        EXPECT_EQ(view, 2);
        ExpectTexts({{20, 10, "士気/疲労"}, {20, 40, "90"}, {55, 40, "/"}, {60, 40, "10"},
                     {395, 40, "93"}, {435, 40, "13"}, {270, 40, "92"}, {310, 40, "12"}},
                    "set 2");
    });
    script.Click("表示項目").WaitText("小隊").Do([&] { EXPECT_EQ(view, 0); });
    // A right click on the button goes back a set instead of closing the list.
    script.Click("表示項目", 1).WaitText("士気/疲労").Do([&] { EXPECT_EQ(view, 2); });
    // Only slot 0's name picks the unit.
    script.Click("表示項目").WaitText("鷲尾一角").ClickAt(150, 47).Frames(2).Click("鷲尾一角");
    script.Start();
    EXPECT_EQ(ShowBattleUnitList(rows, &page, &view), 7);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();

    InitInput();
    ScreenScript pickNameless;
    // (25, 87) hits unit 9's nameless slot 0, which still picks the unit.
    pickNameless.WaitText("鷲尾一角").ClickAt(25, 87);
    pickNameless.Start();
    EXPECT_EQ(ShowBattleUnitList(rows, &page, &view), 9);
    pickNameless.Stop();
    EXPECT_TRUE(pickNameless.Finished()) << pickNameless.Failure();

    InitInput();
    ScreenScript back;
    back.WaitText("鷲尾一角").ClickAt(300, 300, 1);
    back.Start();
    // A right click returns 0 here as in the other lists.
    EXPECT_EQ(ShowBattleUnitList(rows, &page, &view), 0);
    back.Stop();
    EXPECT_TRUE(back.Finished()) << back.Failure();
}

}  // namespace item_lists_test
