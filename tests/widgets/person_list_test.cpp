// The person list: its sort keys, its search, paging, column sets, picking
// and what each column set draws where.
#include "shell/settings.h"
#include "tests/driver/key_scans.h"
#include "widgets/person_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace person_list_test {

using testing_support::DescribeShownTexts;
using testing_support::DrawnAt;
using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

// Frames after a click or key before the list has acted on it and a button
// accepts its next press.
const int kSettle = 2;

// Row buffer shared by every test and handed to ShowPersonList, SortPersonList and
// FindInPersonList, which reorder it in place. SetUp zeroes it, so each test starts with an empty
// list, and script callbacks read it while the list runs.
ListRow rows[kPersonListRows];

// Zeroes all rows first so every slot after the given ids holds id 0. The tests expect the list to
// end at the first such row: the basic-set test draws nothing after an id 0 even though a person
// follows it.
void SetRows(const std::vector<int>& ids) {
    std::memset(rows, 0, sizeof rows);
    for (size_t i = 0; i < ids.size(); ++i) rows[i].id = ids[i];
}

// Reads back the first n ids in buffer order. n may be larger than the number of ids set, to check
// that the trailing slots are still 0; it must not exceed kPersonListRows.
std::vector<int> Leading(int n) {
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(rows[i].id);
    return ids;
}

// One screen cell to check, found by its exact drawing position. The colour is compared only when
// text is not nullptr.
struct Expected {
    int x, y;
    const char* text;  // nullptr: nothing may be drawn there
    int colour;
};

// Each cell is checked on its own and the loop goes on after a failure, so one run reports every
// wrong cell. A missing text appends DescribeShownTexts to show what was drawn instead; a wrong
// one prints both strings as UTF-8.
void ExpectTexts(const std::vector<Expected>& expected, const char* what) {
    for (const Expected& e : expected) {
        const DrawnText* t = DrawnAt(e.x, e.y);
        const std::string where = std::string(what) + " at (" + std::to_string(e.x) + ", " +
                                  std::to_string(e.y) + ")";
        if (e.text == nullptr) {
            EXPECT_EQ(t, nullptr) << where << ": " << (t ? ToUtf8(t->text) : "");
            continue;
        }
        if (t == nullptr) {
            ADD_FAILURE() << where << ": \"" << ToUtf8(e.text) << "\" missing" << DescribeShownTexts();
            continue;
        }
        EXPECT_STREQ(t->text, e.text) << where << ": " << ToUtf8(t->text) << " vs " << ToUtf8(e.text);
        EXPECT_EQ(t->colour, e.colour) << where << " " << ToUtf8(e.text);
    }
}

// The same colour SetUp paints into the window picture, packed as 0xRRGGBB as HeadlessScreenPixel
// returns it. The pixel checks below read red at bit 16, green at bit 8 and blue at bit 0 with
// this packing.
const uint32_t kWindowColour = 0xC8B478;  // (200, 180, 120)

class PersonListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows in one flat colour, no cursor sprite: pixels can be compared.
        windowBackgroundPicture = CreateBlankImage(8, 8);
        // The picture is drawn through the draw target, so the target must go back to the back
        // screen before the list draws; otherwise later drawing would land in the 8x8 image.
        SetDrawTarget(windowBackgroundPicture);
        DrawRectangle(0, 0, 8, 8, MakeScreenColor(200, 180, 120), 1);
        SetDrawTarget(kDrawTargetBackScreen);
        windowBorderPicture = 0;
        uiSheet = 0;
        settings.windowed = 1;
        // Cleared here as well as in SetRows, so a test that never calls SetRows sees an empty
        // list.
        std::memset(rows, 0, sizeof rows);
        // grey_ is the colour expected for headers and most values; menu_ is expected for the name
        // column and the bar buttons.
        grey_ = MakeScreenColor(55, 55, 55);
        menu_ = MakeScreenColor(50, 50, 50);
    }
    void TearDown() override {
        // Clears any frame hook still set and empties the name tables that tests fill with
        // snprintf, so names and hooks do not reach the next test.
        HeadlessSetFrameHook(nullptr, nullptr);
        windowBackgroundPicture = 0;
        std::memset(skillNames, 0, sizeof skillNames);
        std::memset(itemNames, 0, sizeof itemNames);
        std::memset(formationNames, 0, sizeof formationNames);
    }

    // Runs the list under the script; the script must have run to its end.
    int Run(ScreenScript& script, int minPick = 1, int maxPick = 1) {
        // The script must be started before ShowPersonList, because the list runs its own loop
        // until it returns and only the script's frame steps act meanwhile. Results expected by
        // these tests: 0 on leaving or closing, the picked id for a single pick, 99 on 決定 in a
        // multiple pick.
        script.Start();
        const int result = ShowPersonList(rows, &page_, &view_, minPick, maxPick);
        EXPECT_TRUE(script.Finished()) << script.Failure();
        script.Stop();
        return result;
    }
    // A right click on an empty part of the window: the list returns 0.
    static void Leave(ScreenScript& script) { script.ClickAt(600, 300, 1); }

    // TestWorld hands out person ids from 1 in the order of adding; the tests rely on this when
    // they index persons[i + 1] and name rows 人物1, 人物2 and so on.
    HeadlessGame game_;
    TestWorld world_;
    // Passed to the list by pointer, so the list's page changes can be read after Run or inside
    // script steps. The second field is the last page, as LastListPage fills it.
    ListPage page_{0, 0};
    // The column set persists after the list returns. The second field is 0 here; the abilities
    // test sets it to choose which columns are tinted.
    PersonListView view_{personColumnsBasic, 0};
    int grey_ = 0;
    int menu_ = 0;
};

// --- sorting -----------------------------------------------------------------------

TEST_F(PersonListTest, SuccessiveSortsCombineWithTheLastKeyAsTheMainOne) {
    // Person i goes to house A when i is even; its castle alternates every two persons; status is
    // i % 3 and grade is (i * 7) % 4. For i = 5: house B, castle1 ((5 / 2) % 2 = 0), status 2,
    // grade 35 % 4 = 3.
    const int houseA = world_.AddHouse(), houseB = world_.AddHouse();
    const int castle1 = world_.AddCastle(houseA), castle2 = world_.AddCastle(houseB);
    for (int i = 0; i < 12; ++i) {
        PersonTraits t;
        t.grade = (i * 7) % 4;
        world_.AddPerson(i % 2 == 0 ? houseA : houseB, (i / 2) % 2 == 0 ? castle1 : castle2, i % 3, t);
    }
    // A shuffled start order of ids 1 to 12, so that keeping ties in their original order shows in
    // the result.
    const std::vector<int> start = {7, 3, 11, 1, 9, 5, 12, 2, 8, 4, 10, 6};
    SetRows(start);
    // Keys are applied from least to most significant. Because each sort keeps ties in order, the
    // final order compares house first, then location, then status, then grade.
    SortPersonList(rows, personSortGrade);
    SortPersonList(rows, personSortStatus);
    SortPersonList(rows, personSortLocation);
    SortPersonList(rows, personSortHouse);

    // Every key larger first, house the main one, ties in the starting order.
    std::vector<int> expected = start;
    // The tuple holds the keys in the same significance order. Comparing with > gives larger
    // first, and stable_sort keeps the start order where all four keys are equal.
    auto key = [](int id) {
        const Person& p = persons[id];
        return std::make_tuple(p.house, p.location, p.status, p.grade);
    };
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return key(a) > key(b); });
    EXPECT_EQ(Leading(12), expected);

    // Sorting again by the main key changes nothing: equal houses keep their order.
    SortPersonList(rows, personSortHouse);
    // Sorting by house only reorders where houses differ, and each house's rows already keep their
    // lower-key order.
    EXPECT_EQ(Leading(12), expected);
}

TEST_F(PersonListTest, EachKeyOrdersLargerOrSmallerFirstAndKeepsTies) {
    // Four persons listed in the order 3, 1, 4, 2.
    const char* names[] = {"うえ", "あい", "えあ", "いう"};
    for (const char* name : names) {
        PersonTraits t;
        t.familyName = name;
        world_.AddPerson(0, 0, statusMasterless, t);
    }
    // Indexed by id - 1. Persons 2 and 4 share a birth year and persons 2 and 3 share a merit, so
    // those keys show whether ties keep the start order 3, 1, 4, 2.
    const int birthYears[] = {1540, 1530, 1550, 1530};
    const int merits[] = {100, 300, 300, 0};
    const int leaderships[] = {50, 90, 20, 10};
    const int valors[] = {50, 0, 20, 95};
    const int birthplaces[] = {2, 1, 1, 3};
    for (int i = 0; i < 4; ++i) {
        Person& p = persons[i + 1];
        p.birthYear = birthYears[i];
        p.merit = merits[i];
        p.leadership = leaderships[i];
        p.valor = valors[i];
        p.birthplace = birthplaces[i];
    }
    // Loyalty: 1 towards nobody (person 0), 2 towards 1, 3 sent by 4 to serve 1,
    // 4 towards 2.
    persons[2].superior = 1;
    // Loyalty reads affinity[person][master]. Person 3 has both a superior and a dispatching
    // master, and the master's value of 90 is the one that puts person 3 first.
    persons[3].superior = 1;
    persons[3].dispatchingMaster = 4;
    persons[4].superior = 2;
    affinity[1][0] = 80;
    affinity[2][1] = 20;
    affinity[3][1] = 10;
    affinity[3][4] = 90;
    affinity[4][2] = 85;
    // Per-id values the caller supplies in row values[0]; the friendship key sorts by them, and
    // after every sort each value must still sit with its id.
    const int friendship[] = {30, 999, 50, 10};

    struct Case {
        int key;
        std::vector<int> order;
    };
    // Worked orders for the start 3, 1, 4, 2. Leadership plus valor gives 100, 90, 40, 105 for ids
    // 1 to 4, so 4, 1, 2, 3. Superior name compares the names of persons 0, 1, 1, 2: the empty
    // name comes first, then あい (id 4), then persons 3 and 2 in start order.
    const Case cases[] = {
        {personSortName, {2, 4, 1, 3}},              // bytewise, smaller first
        {personSortBirthYear, {4, 2, 1, 3}},         // oldest first; 4 stays before 2
        {personSortId, {1, 2, 3, 4}},
        {personSortMerit, {3, 2, 1, 4}},             // 3 stays before 2
        {personSortLoyalty, {3, 4, 1, 2}},           // the master's affinity wins; superior 0 counts
        {personSortSuperiorName, {1, 4, 3, 2}},      // person 0 has no name here
        {personSortLeadership, {2, 1, 3, 4}},
        {personSortLeadershipPlusValor, {4, 1, 2, 3}},
        {personSortFriendship, {2, 3, 1, 4}},        // the caller's int 2
        {personSortBirthplace, {3, 2, 1, 4}},        // smaller first
        {1, {3, 1, 4, 2}},                           // keys that do not exist
        {19, {3, 1, 4, 2}},
        {77, {3, 1, 4, 2}},
    };
    for (const Case& c : cases) {
        SetRows({3, 1, 4, 2});
        // Each row's caller value is written after SetRows, matched to the id in that slot, so a
        // sort that moved ids without their values would fail the check below.
        for (int i = 0; i < 4; ++i) rows[i].values[0] = friendship[rows[i].id - 1];
        SortPersonList(rows, c.key);
        EXPECT_EQ(Leading(4), c.order) << "key " << c.key;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rows[i].values[0], friendship[rows[i].id - 1]) << "key " << c.key;
        }
    }
}

TEST_F(PersonListTest, SortSqueezesOutEmptyRowsAndMovesOnlyTheFirstTenInts) {
    for (int i = 0; i < 4; ++i) world_.AddPerson(0, 0, statusMasterless);
    SetRows({3, 0, 1, -5, 4, 0, 2});
    // Slot 2 holds person 1; its state, skill count and tick must follow it to slot 1, while slot
    // 6's spare field must stay put.
    rows[2].state = 7;       // travels with person 1
    rows[2].skillCount = 2;
    rows[2].ticked = 1;
    rows[6].spare[0] = 11;   // stays at its slot
    rows[5].values[0] = 42;  // an empty row's leftovers are cleared
    // Key 19 is not a sort key, so the order is kept and only the squeezing shows: ids 0 and -5
    // are both dropped, leaving 3, 1, 4, 2 followed by zeroed rows.
    SortPersonList(rows, 19);
    EXPECT_EQ(Leading(8), (std::vector<int>{3, 1, 4, 2, 0, 0, 0, 0}));
    EXPECT_EQ(rows[1].state, 7);
    EXPECT_EQ(rows[1].skillCount, 2);
    EXPECT_EQ(rows[1].ticked, 1);
    EXPECT_EQ(rows[6].spare[0], 11);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(rows[i].values[0], 0) << i;

    // Ids outside the person table are rows all the same and sort as empty records.
    SetRows({5000, 2, 1});
    // Only person 1 has merit; ids 5000 and 2 both count as merit 0 and keep their start order,
    // giving 1, 5000, 2.
    persons[1].merit = 10;
    SortPersonList(rows, personSortMerit);
    EXPECT_EQ(Leading(3), (std::vector<int>{1, 5000, 2}));
}

// --- search ------------------------------------------------------------------------

TEST_F(PersonListTest, SearchMovesMatchesToTheFrontInTheirOrder) {
    // Same names as the sort test, so with the start 3, 1, 4, 2 a search for あ matches えあ (3) and
    // あい (2) and yields 3, 2, then 1, 4.
    const char* names[] = {"うえ", "あい", "えあ", "いう"};
    for (const char* name : names) {
        PersonTraits t;
        t.familyName = name;
        world_.AddPerson(0, 0, statusMasterless, t);
    }
    // Skill names 7 and 8 contain 火 and name 9 contains 陣. The 火 search therefore matches persons
    // 1 and 4, and the 陣 search matches only person 2, through its tactic slot.
    std::snprintf(skillNames[7], kNameSize, "火縄");
    std::snprintf(skillNames[8], kNameSize, "烈火");
    std::snprintf(skillNames[9], kNameSize, "鶴翼陣");
    personSkills[1].skill[5] = 7;
    personSkills[4].skill[0] = 8;
    personSkills[2].skill[1] = 4000;  // not a skill: matches nothing
    personSkills[2].tactic[4] = 9;
    personSkills[3].skill[2] = 9;     // a tactic's name among the skills is no tactic

    struct Case {
        int kind;
        const char* text;
        bool confirm;
        std::vector<int> order;
    };
    const Case cases[] = {
        {personSearchName, "あ", true, {3, 2, 1, 4}},
        {personSearchSkills, "火", true, {1, 4, 3, 2}},
        {personSearchTactics, "陣", true, {2, 3, 1, 4}},
        {personSearchName, "ん", true, {3, 1, 4, 2}},
        {personSearchName, "", true, {3, 1, 4, 2}},
        {personSearchName, "あ", false, {3, 1, 4, 2}},  // cancelled
    };
    for (const Case& c : cases) {
        SetRows({3, 1, 4, 2});
        // Queued before FindInPersonList, which reads it as the typed text; the second argument
        // decides whether the input is confirmed or cancelled.
        HeadlessQueueTextInput(c.text, c.confirm ? 1 : 0);
        FindInPersonList(rows, c.kind);
        // The fifth slot is checked too, to see that a search adds no row.
        EXPECT_EQ(Leading(5), (std::vector<int>{c.order[0], c.order[1], c.order[2], c.order[3], 0}))
            << "kind " << c.kind << " \"" << ToUtf8(c.text) << "\"";
    }

    // From the bar: "特技" searches the skills, the page stays, a gap is squeezed out.
    SetRows({3, 0, 1, 4, 2});
    // The text is typed before 特技 is clicked, so the search started by the bar finds it waiting.
    // The id-0 gap at slot 1 is gone afterwards, and the page is unchanged.
    page_ = {0, 0};
    ScreenScript script;
    script.WaitText("特技").Type("火").Click("特技").Frames(kSettle);
    Leave(script);
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(Leading(5), (std::vector<int>{1, 4, 3, 2, 0}));
    EXPECT_EQ(page_.page, 0);
}

// --- paging and column sets --------------------------------------------------------

TEST_F(PersonListTest, PagesWrapBothWaysWithKeysAndBarButtons) {
    // 45 rows at 20 per page make pages 0 to 2, the last holding ids 41 to 45. LastListPage(45)
    // gives the last page.
    std::vector<int> ids;
    for (int i = 0; i < 45; ++i) ids.push_back(world_.AddPerson(0, 0, statusMasterless));
    SetRows(ids);
    page_ = {0, LastListPage(45)};
    ScreenScript script;
    // Each step checks the page number, shown at (290, 450) as page + 1, and the first row's name,
    // which is person page * 20 + 1 (page 2 shows 人物41).
    auto expectPage = [&](int p, const char* name) {
        script.Frames(kSettle).Do([this, p, name] {
            EXPECT_EQ(page_.page, p) << "after " << name;
            const DrawnText* shown = DrawnAt(290, 450);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(std::string(shown->text), std::to_string(p + 1)) << "after " << name;
            const DrawnText* first = DrawnAt(20, 40);
            ASSERT_NE(first, nullptr);
            // 16 bytes holds 人物 (six UTF-8 bytes), up to two digits and the terminator.
            char name0[16];
            std::snprintf(name0, sizeof name0, "人物%d", p * 20 + 1);
            EXPECT_STREQ(first->text, name0) << "after " << name;
        });
    };
    script.WaitText("次項");
    script.PressKey(kScanLeft);
    expectPage(2, "LEFT from the first page");
    script.PressKey(kScanRight);
    expectPage(0, "RIGHT from the last page");
    script.PressKey(kScanRight);
    expectPage(1, "RIGHT");
    script.Click("次項");
    expectPage(2, "次項");
    script.Click("次項");
    expectPage(0, "次項 from the last page");
    script.Click("前項");
    expectPage(2, "前項 from the first page");
    script.Do([] {
        // Rows are drawn 20 pixels apart from y 40, so y 140 is the sixth row, which does not
        // exist on a page of five.
        EXPECT_EQ(DrawnAt(20, 140), nullptr) << "the last page ends after five rows";
        ASSERT_NE(DrawnAt(330, 450), nullptr);
        EXPECT_STREQ(DrawnAt(330, 450)->text, "3");
    });
    Leave(script);
    EXPECT_EQ(Run(script), 0);
}

TEST_F(PersonListTest, EmptyBufferShowsPageOneOfOneAndStillPages) {
    // With no rows the bar still reads page 1 of 1, both page buttons are greyed and no name is
    // drawn.
    page_ = {0, 0};
    ScreenScript script;
    script.WaitText("次項").Do([this] {
        const int greyed = MakeScreenColor(100, 100, 100);
        ExpectTexts({{20, 450, "前項", greyed},
                     {70, 450, "次項", greyed},
                     {110, 450, "表示項目(Z)", menu_},
                     {270, 450, "－", menu_},
                     {290, 450, "1", menu_},
                     {310, 450, "/", menu_},
                     {330, 450, "1", menu_},
                     {350, 450, "－", menu_},
                     {20, 40, nullptr, 0}},
                    "empty list");
    });
    // Keys and the greyed 次項 button still page, but with one page every move lands back on page 0.
    script.PressKey(kScanLeft).Frames(kSettle).Do([this] { EXPECT_EQ(page_.page, 0); });
    script.PressKey(kScanRight).Frames(kSettle).Do([this] { EXPECT_EQ(page_.page, 0); });
    script.Click("次項").Frames(kSettle).Do([this] { EXPECT_EQ(page_.page, 0); });
    Leave(script);
    EXPECT_EQ(Run(script), 0);

    // A page the caller left past the buffer shows nothing and wraps to the first.
    page_ = {5000, 0};
    // A page far past the buffer is reset to page 0 within the settle frames.
    ScreenScript again;
    again.WaitText("次項").Frames(kSettle).Do([this] { EXPECT_EQ(page_.page, 0); });
    Leave(again);
    EXPECT_EQ(Run(again), 0);
}

TEST_F(PersonListTest, ZCyclesTheColumnSetsAndARightClickOnTheButtonGoesBack) {
    // Starting from the basic set, a right click on the button goes back to the items set and then
    // the tactics set, while Z and a left click go forward: tactics, then items, then basic, then
    // abilities.
    SetRows({world_.AddPerson(0, 0, statusMasterless)});
    ScreenScript script;
    auto expectSet = [&](int set, const char* header) {
        script.Frames(kSettle).Do([this, set, header] {
            EXPECT_EQ(view_.columnSet, set);
            EXPECT_NE(HeadlessFindText(header), nullptr) << set << DescribeShownTexts();
        });
    };
    script.WaitText("表示項目(Z)");
    script.Click("表示項目(Z)", 1);
    expectSet(personColumnsItems, "所持１");
    script.Click("表示項目(Z)", 1);
    expectSet(personColumnsTactics, "戦術１");
    script.PressKey(kScanZ);
    expectSet(personColumnsItems, "所持５");
    script.PressKey(kScanZ);
    expectSet(personColumnsBasic, "奉行");
    script.Click("表示項目(Z)");
    expectSet(personColumnsAbilities, "水軍");
    Leave(script);
    EXPECT_EQ(Run(script), 0);
    // The chosen set stays in view_ after the list returns.
    EXPECT_EQ(view_.columnSet, personColumnsAbilities);
}

// --- picking -----------------------------------------------------------------------

TEST_F(PersonListTest, SinglePickReturnsTheIdOfAPickableRowOnly) {
    // The state values used here: -1 keeps the row in the name colour but makes it unpickable, 1
    // greys it out, and 0 leaves it pickable. Only the click on person 1 ends the list, and no row
    // is ticked.
    for (int i = 0; i < 3; ++i) world_.AddPerson(0, 0, statusMasterless);
    SetRows({2, 3, 1});
    rows[0].state = -1;  // to look at only
    rows[1].state = 1;   // greyed
    ScreenScript script;
    script.WaitText("人物2").Do([this] {
        EXPECT_EQ(DrawnAt(20, 40)->colour, menu_);
        EXPECT_EQ(DrawnAt(20, 60)->colour, MakeScreenColor(100, 100, 100));
    });
    script.Click("人物2").Frames(kSettle).Click("人物3").Frames(kSettle).Click("人物1");
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(rows[0].ticked + rows[1].ticked + rows[2].ticked, 0);
}

TEST_F(PersonListTest, MultiplePickTicksRowsAndDecidesWithinTheBounds) {
    for (int i = 0; i < 4; ++i) world_.AddPerson(0, 0, statusMasterless);

    // minPick 0: "決定" is active with nothing ticked.
    SetRows({1, 2, 3, 4});
    // With minPick 0, 決定 is drawn in grey_ and works at once, returning 99 with nothing ticked.
    // The bar reads ( 0 / 2 ).
    ScreenScript none;
    none.WaitText("決定").Do([this] {
        ExpectTexts({{500, 450, "決定", grey_}, {540, 450, "(", grey_}, {550, 450, "0", grey_},
                     {580, 450, "/", grey_}, {590, 450, "2", grey_}, {620, 450, ")", grey_}},
                    "bar");
    });
    none.Click("決定");
    EXPECT_EQ(Run(none, 0, 2), 99);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i].ticked, 0);

    // Two exactly: row 3 comes ticked; 2 is ticked and unticked; 4 is greyed.
    SetRows({1, 2, 3, 4});
    // Person 3 starts ticked, so the count starts at 1. Below minPick 2, 決定 is drawn in the inert
    // colour and ignores clicks.
    rows[2].ticked = 1;
    rows[3].state = 1;
    const int inert = MakeScreenColor(105, 105, 105);
    ScreenScript two;
    // Queues a check of the tick count at (550, 450) and of the colour 決定 is drawn in.
    auto expectCount = [&](int count, int decideColour) {
        two.Frames(kSettle).Do([count, decideColour] {
            ASSERT_NE(DrawnAt(550, 450), nullptr);
            EXPECT_EQ(std::string(DrawnAt(550, 450)->text), std::to_string(count));
            ASSERT_NE(DrawnAt(500, 450), nullptr);
            EXPECT_EQ(DrawnAt(500, 450)->colour, decideColour) << count;
        });
    };
    two.WaitText("決定");
    expectCount(1, inert);
    two.Click("決定").Frames(kSettle);  // inert: nothing happens
    two.Click("人物2");
    expectCount(2, grey_);
    two.Click("人物2");
    expectCount(1, inert);
    // Person 4's row is greyed, so clicking it leaves the count at 1.
    two.Click("人物4");
    expectCount(1, inert);
    two.Click("人物1");
    expectCount(2, grey_);
    two.Click("決定");
    EXPECT_EQ(Run(two, 2, 2), 99);
    const int ticked[] = {1, 0, 1, 0};
    // Ticks stay in the rows after the list returns: persons 1 and 3.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i].ticked, ticked[i]) << "person " << i + 1;
}

TEST_F(PersonListTest, HeadersAndXSortTheRowsAndClosingTheWindowReturnsZero) {
    for (int i = 0; i < 3; ++i) world_.AddPerson(0, 0, statusMasterless);
    // Grades 1, 3 and 5. Clicking the 階級 header sorts larger first (3, 2, 1); X then gives 1, 2,
    // 3.
    persons[1].grade = 1;
    persons[2].grade = 3;
    persons[3].grade = 5;
    // Person 1 has formation 4 and person 2 formation 9; person 3 keeps 0. Sorting by the 陣形
    // header gives 2, 1, 3, which is larger formation number first.
    persons[1].formation = 4;
    persons[2].formation = 9;
    std::snprintf(formationNames[9], kNameSize, "魚鱗");
    std::snprintf(formationNames[4], kNameSize, "鶴翼");
    SetRows({2, 3, 1});
    ScreenScript script;
    script.Click("階級").Frames(kSettle).Do([] { EXPECT_EQ(Leading(3), (std::vector<int>{3, 2, 1})); });
    script.PressKey(kScanX).Frames(kSettle).Do([] { EXPECT_EQ(Leading(3), (std::vector<int>{1, 2, 3})); });
    // The set is switched from inside a step, without the button, and the list draws the tactics
    // headers after the settle frames.
    script.Do([this] { view_.columnSet = personColumnsTactics; }).Frames(kSettle);
    script.Click("陣形").Frames(kSettle).MoveTo(600, 300).Frames(kSettle).Do([this] {
        EXPECT_EQ(Leading(3), (std::vector<int>{2, 1, 3}));
        ExpectTexts({{510, 10, "陣形", menu_}, {515, 40, "魚鱗", grey_}, {515, 60, "鶴翼", grey_}},
                    "tactics set");
        EXPECT_EQ(DrawnAt(515, 40)->font, font10);
    });
    // Closing the window ends the list with 0 and sets the quit flag in uiState.
    script.CloseWindow();
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(uiState.quitFlag, 1);
}

TEST_F(PersonListTest, EntryPutsThePointerOnTheNamesUnlessForbidden) {
    SetRows({world_.AddPerson(0, 0, statusMasterless)});
    for (int forbid = 0; forbid <= 1; ++forbid) {
        settings.noMouseWarp = forbid;
        // PollInput makes uiState take in the move before the list opens. With warping allowed the
        // list moves x to 40 and keeps y 123; with noMouseWarp set it leaves the pointer at 300.
        HeadlessMovePointer(300, 123);
        PollInput();
        ScreenScript script;
        script.WaitText("姓名").Do([forbid] {
            EXPECT_EQ(uiState.pointerX, forbid ? 300 : 40);
            EXPECT_EQ(uiState.pointerY, 123);
        });
        Leave(script);
        EXPECT_EQ(Run(script), 0);
    }
}

// --- what the column sets draw -----------------------------------------------------

TEST_F(PersonListTest, BasicSetDrawsHeadersBarAndValuesAtTheirPlaces) {
    // Row 1 is a retainer serving the daimyo with affinity 72, row 2 is the daimyo, row 3 holds
    // ids out of every table, and slot 3 holds id 0, which ends the list before the hidden person.
    const int house = world_.AddHouse("鷲尾");
    const int castle = world_.AddCastle(house, scaleMedium, 0, 0, "清洲城");
    const int head = world_.AddPerson(house, castle, statusDaimyo);
    PersonTraits aide;
    aide.superior = head;
    aide.grade = gradeFootCaptain;
    const int retainer = world_.AddPerson(house, castle, statusRetainer, aide);
    persons[retainer].duty = dutyCommerce;
    affinity[retainer][head] = 72;
    const int odd = world_.AddPerson(0, 0, statusMasterless);  // every id out of its table
    persons[odd].house = 9999;
    persons[odd].location = -3;
    persons[odd].status = 99;
    persons[odd].grade = -1;
    persons[odd].superior = 5000;
    persons[odd].duty = 40;
    const int hidden = world_.AddPerson(0, 0, statusMasterless);
    SetRows({retainer, head, odd, 0, hidden});
    // A skill count of 3 draws S at x 5 and the count at x 12; rows with no count draw neither, as
    // the daimyo's (5, 60) check shows.
    rows[0].skillCount = 3;
    // The flag and the tick are expected to draw bands under their rows: green under row 2, blue
    // under row 3.
    rows[1].flagged = 1;
    rows[2].ticked = 1;

    ScreenScript script;
    script.WaitText("奉行").Do([&] {
        ExpectTexts({{10, 10, "姓名", grey_},     {160, 10, "所属", grey_},
                     {275, 10, "所在", grey_},    {400, 10, "身分", grey_},
                     {455, 10, "階級", grey_},    {515, 10, "忠誠", grey_},
                     {555, 10, "奉行", grey_},
                     // the retainer
                     {5, 40, "S", grey_},         {12, 40, "3", grey_},
                     {20, 40, "人物2", menu_},    {160, 40, "鷲尾", grey_},
                     {275, 40, "清洲城", grey_},  {400, 40, "一般", grey_},
                     {455, 40, "足軽頭", grey_},  {520, 40, "72", grey_},
                     {555, 40, "商業", grey_},
                     // the daimyo serves nobody
                     {20, 60, "人物1", menu_},    {400, 60, "大名", grey_},
                     {455, 60, "当主", grey_},    {520, 60, "---", grey_},
                     {555, 60, "－－", grey_},    {5, 60, nullptr, 0},
                     // ids outside their tables show nothing
                     {20, 80, "人物3", menu_},    {160, 80, nullptr, 0},
                     {275, 80, nullptr, 0},       {400, 80, nullptr, 0},
                     {455, 80, nullptr, 0},       {520, 80, nullptr, 0},
                     {555, 80, nullptr, 0},
                     // the list stops at the empty row
                     {20, 100, nullptr, 0},       {20, 120, nullptr, 0},
                     // the bar
                     {20, 450, "前項", MakeScreenColor(100, 100, 100)},
                     {110, 450, "表示項目(Z)", menu_}, {290, 450, "1", menu_},
                     {380, 450, "姓名", menu_},  {420, 450, "特技", menu_},
                     {460, 450, "戦術", menu_},  {500, 450, nullptr, 0}},
                    "basic set");
        // The green band under the daimyo, the blue one under the third row.
        const uint32_t green = HeadlessScreenPixel(600, 65);
        // y 65 and y 85 lie within rows 2 and 3. The checks only ask that green beats red and blue
        // beats red in the packed colour, and that row 1 at y 45 stays the plain window colour.
        const uint32_t blue = HeadlessScreenPixel(600, 85);
        EXPECT_NE(green, kWindowColour);
        EXPECT_GT((green >> 8) & 0xFF, (green >> 16) & 0xFF);
        EXPECT_GT(blue & 0xFF, (blue >> 16) & 0xFF);
        EXPECT_EQ(HeadlessScreenPixel(600, 45), kWindowColour);
    });
    Leave(script);
    EXPECT_EQ(Run(script), 0);
}

TEST_F(PersonListTest, AbilitiesSetShowsWoundsInRedAndTintsTheTasksColumns) {
    PersonTraits t;
    t.leadership = 81;
    t.valor = 82;
    t.intellect = 83;
    t.politics = 84;
    t.martialArts = 85;
    t.stamina = 120;
    const int hurt = world_.AddPerson(0, 0, statusMasterless, t);
    Person& p = persons[hurt];
    // The injury is expected to draw the five ability values and the aptitude grades in red, while
    // action points and stamina stay grey_.
    p.actionPoints = 150;
    p.injury = injuryWounded;
    p.aptitude[0] = aptitudeS;
    p.aptitude[1] = aptitudeG;
    p.aptitude[2] = aptitudeBPlus;
    p.aptitude[3] = 40;  // not a grade: shows nothing
    p.aptitude[4] = aptitudeC;
    SetRows({hurt});
    // With this mask, the tinted columns are those at x 245, 325 and 365 at y 300. The tint runs
    // from y 10 to y 449 and stops above the bar row at y 450.
    view_ = {personColumnsAbilities, 15};  // 軍采, 謀才, 政治

    ScreenScript script;
    script.WaitText("水軍").Do([&] {
        const int red = MakeScreenColor(150, 55, 55);
        ExpectTexts({{160, 10, "行動", grey_}, {200, 10, "体力", grey_}, {240, 10, "軍采", grey_},
                     {400, 10, "武芸", grey_}, {440, 10, "足軽", grey_}, {600, 10, "水軍", grey_},
                     {165, 40, "150", grey_},  {205, 40, "120", grey_},  {245, 40, "81", red},
                     {285, 40, "82", red},     {325, 40, "83", red},     {365, 40, "84", red},
                     {405, 40, "85", red},     {450, 40, "S", red},      {490, 40, "G", red},
                     {530, 40, "B+", red},     {570, 40, nullptr, 0},    {610, 40, "C", red}},
                    "abilities set");
        const uint32_t plain = HeadlessScreenPixel(290, 300);
        EXPECT_EQ(plain, kWindowColour);
        for (int x : {245, 325, 365}) EXPECT_NE(HeadlessScreenPixel(x, 300), plain) << x;
        for (int x : {205, 285, 405, 605}) EXPECT_EQ(HeadlessScreenPixel(x, 300), plain) << x;
        EXPECT_EQ(HeadlessScreenPixel(245, 9), kWindowColour) << "the box starts at y 10";
        EXPECT_NE(HeadlessScreenPixel(245, 449), kWindowColour);
        EXPECT_EQ(HeadlessScreenPixel(245, 451), kWindowColour);
    });
    Leave(script);
    EXPECT_EQ(Run(script), 0);
}

// An empty slot shows the table's own word for nothing, as the data files
// name entry 0; an id outside its table shows nothing.
TEST_F(PersonListTest, SkillTacticAndItemSetsNameEverySlotInTheSmallFont) {
    // Skill columns are 70 pixels apart from x 165, so slot 5 is at 515. Item columns are 90
    // apart, so item slot 4 is at 525.
    const int person = world_.AddPerson(0, 0, statusMasterless);
    std::snprintf(skillNames[0], kNameSize, "－－");
    std::snprintf(skillNames[7], kNameSize, "剣術");
    std::snprintf(skillNames[9], kNameSize, "火計");
    std::snprintf(itemNames[0], kNameSize, "－－");
    std::snprintf(itemNames[3], kNameSize, "名刀");
    std::snprintf(formationNames[0], kNameSize, "－－");
    PersonSkills& skills = personSkills[person];
    skills = PersonSkills{};
    skills.skill[1] = 7;
    // An id equal to kSkillSlots lies outside the name table, so slot 5 draws nothing. Entry 0
    // draws the table's own "－－".
    skills.skill[5] = kSkillSlots;  // no skill
    // The tactics set shows 火計 for tactic 9, a name set only in skillNames, so tactic slots are
    // named from that table.
    skills.tactic[0] = 9;
    personItems[person] = PersonItems{};
    personItems[person].held[4] = 3;
    SetRows({person});

    struct Case {
        int set;
        std::vector<Expected> texts;
    };
    const Case cases[] = {
        {personColumnsSkills,
         {{160, 10, "特技１", grey_}, {510, 10, "特技６", grey_}, {165, 40, "－－", grey_},
          {235, 40, "剣術", grey_}, {515, 40, nullptr, 0}}},
        {personColumnsTactics,
         {{160, 10, "戦術１", grey_}, {165, 40, "火計", grey_}, {235, 40, "－－", grey_},
          {510, 10, "陣形", menu_}, {515, 40, "－－", grey_}}},
        {personColumnsItems,
         {{160, 10, "所持１", grey_}, {520, 10, "所持５", grey_}, {165, 40, "－－", grey_},
          {525, 40, "名刀", grey_}}},
    };
    for (const Case& c : cases) {
        view_ = {c.set, 0};
        // Resets input state between the three runs, so one case's leaving click does not reach
        // the next.
        InitInput();
        ScreenScript script;
        script.WaitText("姓名").Do([&] {
            ExpectTexts(c.texts, "set");
            for (const Expected& e : c.texts) {
                // Only value cells in the row at y 40 have their font checked; header cells are
                // skipped.
                const DrawnText* t = e.y == 40 ? DrawnAt(e.x, e.y) : nullptr;
                if (t != nullptr) {
                    EXPECT_EQ(t->font, font10) << ToUtf8(t->text);
                }
            }
        });
        Leave(script);
        EXPECT_EQ(Run(script), 0) << c.set;
    }
}

TEST_F(PersonListTest, RelationsSetShowsTheCallersValuesSuperiorAndMeritDue) {
    const int house = world_.AddHouse();
    const int castle = world_.AddCastle(house, scaleMedium, 0, 0, "岐阜城");
    PersonTraits lordTraits;
    lordTraits.familyName = "織部";
    const int lord = world_.AddPerson(house, castle, statusDaimyo, lordTraits);
    PersonTraits t;
    t.superior = lord;
    t.birthYear = 1541;
    const int due = world_.AddPerson(house, castle, statusRetainer, t);
    // Merit 3000 is expected to draw in red (200, 55, 55), while 200 and 0 draw in grey_.
    persons[due].merit = 3000;  // ambition 5, no fief: a reward is due
    persons[due].birthplace = castle;
    const int modest = world_.AddPerson(house, castle, statusRetainer, t);
    persons[modest].merit = 200;
    // Birthplace 4000 is outside the castle table, so 出身 draws nothing for this row, while the
    // other retainer's castle id shows the castle's name.
    persons[modest].birthplace = 4000;
    SetRows({due, modest, lord});
    // values[0] to values[2] are drawn under 友好, 関係 and 血縁. 999 shows as --- under 友好 and as －－
    // under the other two, and 60 is no kinship word, so it draws nothing. The lord has no
    // superior and shows 無し.
    rows[0].values[0] = 35;   // friendship
    rows[0].values[1] = 1;    // acquainted
    rows[0].values[2] = kinFather;
    rows[1].values[0] = 999;
    rows[1].values[1] = 0;
    rows[1].values[2] = 60;   // not a kinship word
    rows[2].values[0] = 1200;
    rows[2].values[1] = 999;
    rows[2].values[2] = 999;
    view_.columnSet = personColumnsRelations;

    ScreenScript script;
    script.WaitText("生年").Do([&] {
        ExpectTexts({{160, 10, "関係", grey_},  {210, 10, "血縁", grey_},  {260, 10, "友好", grey_},
                     {310, 10, "上司", grey_},  {425, 10, "勲功", grey_},  {465, 10, "出身", grey_},
                     {595, 10, "生年", grey_},
                     {160, 40, "見知り", grey_}, {210, 40, "父親", grey_}, {270, 40, "35", grey_},
                     {310, 40, "織部", grey_},  {425, 40, "3000", MakeScreenColor(200, 55, 55)},
                     {465, 40, "岐阜城", grey_}, {595, 40, "1541", grey_},
                     {160, 60, "未知", grey_},  {210, 60, nullptr, 0}, {270, 60, "---", grey_},
                     {425, 60, "200", grey_},   {465, 60, nullptr, 0},
                     {160, 80, "－－", grey_},  {210, 80, "－－", grey_}, {270, 80, "---", grey_},
                     {310, 80, "無し", grey_},  {425, 80, "0", grey_}},
                    "relations set");
    });
    Leave(script);
    EXPECT_EQ(Run(script), 0);
}

// The viewer's own row carries no relation of his to himself: dashes, as the
// house list shows the viewing house's own row.
TEST_F(PersonListTest, TheViewersOwnRowShowsThatNoRelationApplies) {
    // SetPersonRowRelations fills values[0..2] of a row against the viewer. Here the other
    // person's row gets affinity 70 and acquaintance 1, and the viewer's own row gets 999 in all
    // three, which draws as －－, －－ and ---.
    const int house = world_.AddHouse();
    const int castle = world_.AddCastle(house);
    const int viewer = world_.AddPerson(house, castle, statusDaimyo);
    const int other = world_.AddPerson(house, castle, statusRetainer);
    acquaintance[viewer][other] = 1;
    affinity[viewer][other] = 70;
    SetRows({viewer, other});
    for (int i = 0; i < 2; ++i) SetPersonRowRelations(rows[i], viewer);
    EXPECT_EQ(std::vector<int32_t>(rows[0].values, rows[0].values + 3),
              (std::vector<int32_t>{999, 999, 999}));
    view_.columnSet = personColumnsRelations;

    ScreenScript script;
    script.WaitText("生年").Do([&] {
        ExpectTexts({{160, 40, "－－", grey_}, {210, 40, "－－", grey_}, {270, 40, "---", grey_},
                     {160, 60, "見知り", grey_}, {270, 60, "70", grey_}},
                    "own row, then another");
    });
    Leave(script);
    EXPECT_EQ(Run(script), 0);
}

}  // namespace person_list_test
