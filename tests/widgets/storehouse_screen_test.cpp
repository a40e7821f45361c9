// The storehouse list: its rows, picking from it, and equipping a carried
// slot from it.
#include "widgets/storehouse_screen.h"

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace storehouse_screen_test {

using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// The bonus each comment names is the one Define writes into itemDefs below.
const int kSword = 4;     // raises valor by 12
const int kArmour = 9;    // raises valor by 5
const int kTeaBowl = 17;  // raises nothing

// itemDefs and itemNames are global tables, cleared on both sides of each test so items do not
// carry over.
void ClearItems() {
    std::memset(itemDefs, 0, sizeof itemDefs);
    std::memset(itemNames, 0, sizeof itemNames);
}

class StorehouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearItems();
        DefineItems();
        HeadlessMovePointer(600, 475);
    }
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        ClearItems();
    }
    // The three items every test stores, again after a test's own world.
    static void DefineItems() {
        Define(kSword, "霧雨丸", statValor, 12, 900);
        Define(kArmour, "黒糸威", statValor, 5, 400);
        Define(kTeaBowl, "月影茶碗", statNone, 0, 300);
    }
    static void Define(int id, const char* name, int stat, int bonus, int price) {
        std::strcpy(itemNames[id], name);
        // Every test item is a grade-3 weapon; only stat, bonus and price differ, and the price
        // fills a list row's first value.
        itemDefs[id].kind = itemWeapon;
        itemDefs[id].grade = 3;
        itemDefs[id].stat = stat;
        itemDefs[id].bonus = bonus;
        itemDefs[id].price = price;
    }

    HeadlessGame game_;
    TestWorld world_;
};

TEST_F(StorehouseTest, ListHasOneRowPerStoredKindInIdOrderAndItsLastPage) {
    struct Case {
        const char* what;
        int kinds;
        int lastPage;
    };
    // 20 rows fit on a page: 20 kinds keep lastPage 0, 21 make it 1, and 199 make it 9.
    const Case cases[] = {{"empty", 0, 0}, {"one page", 20, 0}, {"one more", 21, 1}, {"all", 199, 9}};
    for (const Case& c : cases) {
        std::memset(storehouse, 0, sizeof storehouse);
        // Words 0, 200 and 201 are no items and never listed.
        storehouse[0] = 7;
        storehouse[200] = 7;
        storehouse[201] = 7;
        // Kinds fill downward from id 199, so with n kinds the rows hold ids 200-n to 199 in
        // order; 21 kinds give ids 179 to 199.
        for (int k = 0; k < c.kinds; ++k) storehouse[199 - k] = k + 1;
        ListRow rows[kItemListRows];
        // Rows are filled with junk so the test sees which fields the builder resets and which it
        // leaves.
        for (ListRow& r : rows) {
            r = ListRow{};
            r.id = 55;
            r.ticked = 1;
            r.spare[0] = 3;
        }
        // The current page 4 must survive; only lastPage, here 99, is rewritten.
        ListPage page{4, 99};
        BuildStorehouseItemList(rows, &page);
        EXPECT_EQ(page.lastPage, c.lastPage) << c.what;
        EXPECT_EQ(page.page, 4) << c.what;
        EXPECT_EQ(CountListRows(rows, kItemListRows), c.kinds) << c.what;
        for (int i = 0; i < c.kinds; ++i) {
            ASSERT_EQ(rows[i].id, 200 - c.kinds + i) << c.what << " row " << i;
        }
        EXPECT_EQ(rows[c.kinds].ticked, 0) << c.what;  // ints 0..9 cleared
        EXPECT_EQ(rows[c.kinds].spare[0], 3) << c.what;
    }
    // A row carries the price and the count.
    std::memset(storehouse, 0, sizeof storehouse);
    storehouse[kArmour] = 2;
    storehouse[kSword] = 5;
    ListRow rows[kItemListRows] = {};
    ListPage page{0, 0};
    BuildStorehouseItemList(rows, &page);
    EXPECT_EQ(rows[0].id, kSword);
    EXPECT_EQ(rows[0].values[0], 900);
    EXPECT_EQ(rows[0].values[1], 5);
    EXPECT_EQ(rows[1].id, kArmour);
    EXPECT_EQ(rows[1].values[0], 400);
    EXPECT_EQ(rows[1].values[1], 2);
}

TEST_F(StorehouseTest, ChooseReturnsThePickedItemAndChangesNothing) {
    storehouse[kSword] = 1;
    storehouse[kTeaBowl] = 3;
    struct Case {
        const char* what;
        std::function<void(ScreenScript&)> steps;
        int result;
    };
    const Case cases[] = {
        {"pick", [](ScreenScript& s) { s.Click("月影茶碗"); }, kTeaBowl},
        {"right click", [](ScreenScript& s) { s.WaitText("月影茶碗").ClickAt(300, 300, 1); }, 0},
    };
    for (const Case& c : cases) {
        InitInput();  // no hold-off left from the last case's click
        ScreenScript script;
        c.steps(script);
        script.Start();
        // The clicked item's id comes back, or 0 on a right click, and the stored counts never
        // change.
        EXPECT_EQ(ChooseStorehouseItem(), c.result) << c.what;
        script.Stop();
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        EXPECT_EQ(storehouse[kSword], 1) << c.what;
        EXPECT_EQ(storehouse[kTeaBowl], 3) << c.what;
    }
}

TEST_F(StorehouseTest, EquippingSwapsWithTheStorehouseAndRecomputesAbilities) {
    struct Case {
        const char* what;
        int held;         // in carried slot 2 before
        const char* pick; // item name clicked, nullptr to back out
        int heldAfter;
        int swordCount, armourCount;  // storehouse after (before: 2 and 1)
        int valor;        // effective valor after; base 50
    };
    // The sword adds 12 and the armour 5 to base valor 50, giving 62 and 55; backing out empties
    // the slot and returns its item to the storehouse.
    const Case cases[] = {
        {"armour for the sword", kArmour, "霧雨丸", kSword, 1, 2, 62},
        {"the sword into an empty slot", 0, "霧雨丸", kSword, 1, 1, 62},
        {"the same item again", kArmour, "黒糸威", kArmour, 2, 1, 55},
        {"back out of a filled slot", kArmour, nullptr, 0, 2, 2, 50},
        {"back out of an empty slot", 0, nullptr, 0, 2, 1, 50},
    };
    for (const Case& c : cases) {
        TestWorld world;
        DefineItems();
        const int house = world.AddHouse();
        const int castle = world.AddCastle(house);
        const int person = world.AddPerson(house, castle, statusRetainer);
        uiState.actingPerson = person;
        storehouse[kSword] = 2;
        storehouse[kArmour] = 1;
        personItems[person].held[2] = c.held;
        // Stale effective values: only a recomputation gives the expected one.
        persons[person].valor = 1;

        InitInput();
        ScreenScript script;
        if (c.pick != nullptr) {
            script.Click(c.pick);
        } else {
            // Backing out is a right click once the list shows the sword.
            script.WaitText("霧雨丸").ClickAt(300, 300, 1);
        }
        script.Start();
        EquipItemFromStorehouse(2);
        script.Stop();
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        EXPECT_EQ(personItems[person].held[2], c.heldAfter) << c.what;
        EXPECT_EQ(storehouse[kSword], c.swordCount) << c.what;
        EXPECT_EQ(storehouse[kArmour], c.armourCount) << c.what;
        EXPECT_EQ(persons[person].valor, c.valor) << c.what;
    }
}

TEST_F(StorehouseTest, CarriedIdsOutsideTheStorehouseAreNeverCounted) {
    const int house = world_.AddHouse();
    const int person = world_.AddPerson(house, world_.AddCastle(house), statusRetainer);
    uiState.actingPerson = person;
    storehouse[kSword] = 1;
    // Id 250 lies past the storehouse's items; backing out empties the slot without adding it to
    // any storehouse word.
    personItems[person].held[0] = 250;
    ScreenScript script;
    script.WaitText("霧雨丸").ClickAt(300, 300, 1);
    script.Start();
    EquipItemFromStorehouse(0);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(personItems[person].held[0], 0);
    EXPECT_EQ(storehouse[200], 0);
    EXPECT_EQ(storehouse[201], 0);

    // Neither a slot past the five carried ones nor a closed window changes anything.
    personItems[person].held[1] = kArmour;
    // Slot 5 is past the five carried slots, so the call returns without opening the list and
    // needs no script.
    EquipItemFromStorehouse(5);
    InitInput();
    ScreenScript closing;
    closing.WaitText("霧雨丸").CloseWindow();
    closing.Start();
    EquipItemFromStorehouse(1);
    closing.Stop();
    EXPECT_EQ(personItems[person].held[1], kArmour);
    // The armour stays carried, and the closed window adds nothing to the storehouse.
    EXPECT_EQ(storehouse[kArmour], 0);
    EXPECT_EQ(storehouse[kSword], 1);
}

}  // namespace storehouse_screen_test
