// A unit's formation in battle: the officers' order swapped in pairs under
// the leader, the formation chosen from what the officers know, and the
// window that applies both or leaves the unit as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/sortie.h"
#include "battle/unit_formation.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace unit_formation_test {

using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::TextAt;
using testing_support::U;

// The one battle unit every test in this file reads and writes; SetUp seats the five officers in
// it, and RunWindow points the formation window at it.
const int kUnit = 3;
const int kEffectItem = 150;    // grants the formations' effect
const int kFreeChangeItem = 151;  // grants the free change of formation
// One family name per formation row. Every officer's given name is 某, so the window tests click
// and compare on name plus "某".
const char* const kNames[kFormationRows] = {"甲野", "乙野", "丙野", "丁野", "戊野"};

// SetUp overwrites two item definitions and rows of formations 5 and 9, so it saves both tables
// first and TearDown copies them back. battleUnits is zeroed in SetUp but not restored.
class UnitFormationTest : public ::testing::Test {
protected:
    // Each slot k gets 100 x (k + 1) soldiers, stamina 10 + k and backRow k % 2 (rows 1 and 3 at
    // the back). After a reorder, these values show which old slot each field came from.
    void SetUp() override {
        std::memcpy(savedItems_, itemDefs, sizeof itemDefs);
        std::memcpy(savedFormations_, formationDefs, sizeof formationDefs);
        itemDefs[kEffectItem] = ItemDef{};
        itemDefs[kEffectItem].effect = kEffectFormations;
        itemDefs[kFreeChangeItem] = ItemDef{};
        itemDefs[kFreeChangeItem].effect = kEffectFreeFormation;
        // Clears every unit, so slots and units beyond the five seated here start empty.
        std::memset(battleUnits, 0, sizeof battleUnits);
        const int house = world_.AddHouse();
        const int castle = world_.AddCastle(house);
        for (int k = 0; k < kFormationRows; ++k) {
            officers_[k] = world_.AddPerson(house, castle, statusRetainer, {.familyName = kNames[k], .givenName = "某"});
            OfficerSlot& s = battleUnits[kUnit].slot[k];
            s.officer = officers_[k];
            s.soldiers = 100 * (k + 1);
            s.stamina = 10 + k;
            s.backRow = k % 2;
            s.status = slotOnField;
        }
        // The unit's formation is kept in the leader's slot 0. Formation 5 is the starting one,
        // and the tests check that it survives a cancelled or unchanged choice.
        battleUnits[kUnit].slot[0].formation = 5;
        // Formation 5 puts positions 3 and 4 at the back; formation 9 puts only position 1 there.
        // These are the two formations the tests apply or display.
        for (int i = 0; i < kFormationPositions; ++i) {
            formationDefs[5].slots[i].backRow = i >= 3 ? 1 : 0;
            formationDefs[9].slots[i].backRow = i == 1 ? 1 : 0;
        }
        // ApplyFormationChange is called without naming a unit, so the current unit must already
        // be kUnit.
        uiState.currentUnit = kUnit;
    }
    void TearDown() override {
        std::memcpy(itemDefs, savedItems_, sizeof itemDefs);
        std::memcpy(formationDefs, savedFormations_, sizeof formationDefs);
    }
    // Officer ids in slot order 0 to 4, for comparing whole orders at once.
    std::vector<int> Officers() const {
        std::vector<int> ids;
        for (int k = 0; k < kFormationRows; ++k) ids.push_back(battleUnits[kUnit].slot[k].officer);
        return ids;
    }
    TestWorld world_;
    int officers_[kFormationRows] = {};
    ItemDef savedItems_[kItemSlots];
    FormationDef savedFormations_[kFormationSlots];
};

// Each case reads as follows: order[i] is the old slot that moves into slot i, and slots is the
// order expected after the change. An order that moves the leader or names a slot twice leaves all
// five slots as they were, while the chosen formation is still applied. A formation of 0 leaves
// formation 5 in place.
TEST_F(UnitFormationTest, TheOrderMovesWholeSlotsAndTheFormationNeverBecomesZero) {
    struct Case {
        std::vector<int32_t> order;
        int formation;
        std::vector<int> slots;  // old slot now in slots 0..4
        int formationAfter;
    } cases[] = {
        {{0, 3, 2, 1, 4}, 9, {0, 3, 2, 1, 4}, 9},
        {{0, 1, 2, 3, 4}, 5, {0, 1, 2, 3, 4}, 5},  // nothing changed stays the same
        {{0, 2, 1, 3, 4}, 0, {0, 2, 1, 3, 4}, 5},  // backed out of the list: the formation stays
        {{1, 0, 2, 3, 4}, 9, {0, 1, 2, 3, 4}, 9},  // the leader never moves
        {{0, 2, 2, 3, 4}, 9, {0, 1, 2, 3, 4}, 9},  // an officer twice is no order
    };
    for (const Case& c : cases) {
        SetUp();
        // The order is passed as a raw pointer to five int32_t values.
        ApplyFormationChange(c.order.data(), c.formation);
        std::vector<int> expected;
        for (int k : c.slots) expected.push_back(officers_[k]);
        // The streamed digits identify the failing case in the message.
        EXPECT_EQ(Officers(), expected) << c.order[1] << c.order[2] << c.order[3];
        // Soldiers and backRow move with the officer. For example, in the first case slot 1 holds
        // old slot 3, so it expects 400 soldiers and backRow 1.
        for (int k = 0; k < kFormationRows; ++k) {
            // Each officer keeps his soldiers and front or back.
            EXPECT_EQ(battleUnits[kUnit].slot[k].soldiers, 100 * (c.slots[k] + 1));
            EXPECT_EQ(battleUnits[kUnit].slot[k].backRow, c.slots[k] % 2);
        }
        EXPECT_EQ(battleUnits[kUnit].slot[0].formation, c.formationAfter);
    }
}

// Officer 3 is not the leader, yet his held item alone is enough to leave both day flags at 0.
// Without the item, both flags become 1.
TEST_F(UnitFormationTest, TheChangeCostsTheDayUnlessAnOfficerChangesFreely) {
    const int32_t order[kFormationRows] = {0, 1, 2, 3, 4};
    for (int free : {0, 1}) {
        SetUp();
        if (free) personItems[officers_[3]].held[0] = kFreeChangeItem;
        ApplyFormationChange(order, 9);
        EXPECT_EQ(battleUnits[kUnit].slot[0].movedToday, 1 - free);
        EXPECT_EQ(battleUnits[kUnit].slot[0].tacticUsedToday, 1 - free);
        // SetUp does not reset personItems, so the item is taken back before the next pass.
        personItems[officers_[3]].held[0] = 0;
    }
}

// Officer 2 knows formation 21, and officer 4 gets leadership 85 and the formations' effect item.
// The expected ids, in this exact order, are what CollectUnitFormationOffers must return: 1 first,
// and 21 right after it.
TEST_F(UnitFormationTest, TheListHoldsFormationOneAndWhatTheOfficersKnow) {
    persons[officers_[2]].formation = 21;
    persons[officers_[4]].leadership = 85;
    personItems[officers_[4]].held[1] = kEffectItem;
    ListRow list[kFormationListRows];
    const int n = CollectUnitFormationOffers(list);
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(list[i].id);
    EXPECT_EQ(ids, (std::vector<int>{1, 21, 12, 13, 14, 4, 2, 3, 15}));
    // Removes the item again, since SetUp leaves personItems alone.
    personItems[officers_[4]].held[1] = 0;
}

// The window at (100, 100): rows at y 130 + 20 x row, names at x 110.
void RunWindow(ScreenScript& script) {
    // The window is run from the unit-action state, for the unit this file fills.
    uiState.mainState = GameState::unitAction;
    uiState.currentUnit = kUnit;
    testing_support::RunUnderScript(script, [] { ShowFormationScreen(100, 100); });
}

// Clicking the leader does nothing. The clicks on rows 1 and 3 swap them, and the frame grabbed
// after that shows names at x 110 and front or back at x 355. The place column follows formation
// 5's positions, not the officers: row 1 now holds 丁野 (backRow 1) yet shows 前. The right click at
// (300, 300) closes the window, and the memcmp proves every byte of the unit is unchanged.
TEST_F(UnitFormationTest, TheWindowSwapsRowsOneToFourAndARightClickKeepsTheUnit) {
    HeadlessGame game;
    const BattleUnit before = battleUnits[kUnit];
    std::string shown[kFormationRows];
    std::string place[kFormationRows];
    ScreenScript script;
    script.WaitText("決定")
        .Click(std::string(kNames[0]) + "某")  // the leader is no button
        .Frames(2)
        .Click(std::string(kNames[1]) + "某")
        .Frames(2)
        .Click(std::string(kNames[3]) + "某")
        .Frames(2)
        .Do([&] {
            const auto frame = testing_support::LastFrame();
            for (int r = 0; r < kFormationRows; ++r) {
                shown[r] = TextAt(frame, 110, 130 + 20 * r);
                place[r] = TextAt(frame, 355, 130 + 20 * r);
            }
        })
        .ClickAt(300, 300, 1);
    RunWindow(script);
    const char* const u[] = {"甲野某", "丁野某", "丙野某", "乙野某", "戊野某"};
    for (int r = 0; r < kFormationRows; ++r) {
        EXPECT_EQ(shown[r], U(u[r])) << r;
        EXPECT_EQ(place[r], U(r >= 3 ? "後" : "前")) << r;
    }
    EXPECT_EQ(std::memcmp(&battleUnits[kUnit], &before, sizeof before), 0);
}

// Swapping rows 2 and 4 and pressing 決定 stores the order. Slot 2 gets old slot 4's backRow 0, and
// with no formation chosen the leader's formation stays 5.
TEST_F(UnitFormationTest, DecidingStoresTheSwappedOrder) {
    HeadlessGame game;
    ScreenScript script;
    script.WaitText("決定")
        .Click(std::string(kNames[2]) + "某")
        .Frames(2)
        .Click(std::string(kNames[4]) + "某")
        .Frames(2)
        .Click("決定");
    RunWindow(script);
    EXPECT_EQ(Officers(), (std::vector<int>{officers_[0], officers_[1], officers_[4], officers_[3], officers_[2]}));
    EXPECT_EQ(battleUnits[kUnit].slot[2].backRow, 0);
    EXPECT_EQ(battleUnits[kUnit].slot[0].formation, 5);
}

}  // namespace unit_formation_test
