// The tactic window and the rule that decides which tactics a battle unit has
// and which of them it may use now.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/weather.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "widgets/item_lists.h"
#include "world/battle_unit.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace tactic_list_test {

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// The one battle unit every test works on; Slot writes into battleUnits[kUnit], and the
// out-of-range checks use -1 and kBattleUnitSlots instead.
const int kUnit = 4;

// What a test skill is: its own category, and the category, place, troops
// and weather of its main effect.
struct SkillTraits {
    // Defaults matter because tests set only some fields with designated initializers: a skill
    // left at these values is a categoryTactic skill whose effect is also categoryTactic, usable
    // at place-rule 1, for any troops, free, in any weather.
    int category = categoryTactic;
    int effectCategory = categoryTactic;
    int usableWhere = 1;
    int troopClass = troopClassAny;
    int cost = 0;
    // In the weather cases, rule 0 never greys. Rule 1 greys in rain and snow, except where a gun
    // troop class on an engagement kind is lifted by a holder of effect 50. Rule 2 greys in clear,
    // cloudy and snow weather and allows rain.
    int weatherRule = 0;
};

// The master rows are written by each test and put back afterwards; the world
// is a house, a castle and persons made on demand.
class TacticListTest : public ::testing::Test {
protected:
    // The five master tables are copied out first and only then zeroed, so TearDown can put back
    // exactly what was there. Every skill, effect and item a test does not define reads as all
    // zeros, for example effect1 0.
    void SetUp() override {
        std::memcpy(savedItems_, itemDefs, sizeof itemDefs);
        std::memcpy(savedSkills_, skillDefs, sizeof skillDefs);
        std::memcpy(savedEffects_, effectDefs, sizeof effectDefs);
        std::memcpy(savedSkillNames_, skillNames, sizeof skillNames);
        std::memcpy(savedEffectNames_, effectNames, sizeof effectNames);
        std::memset(itemDefs, 0, sizeof itemDefs);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        std::memset(skillNames, 0, sizeof skillNames);
        std::memset(effectNames, 0, sizeof effectNames);
        // The castle is made for the house just created, and NewPerson places each person in both,
        // so this order is required.
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
    }
    // Only these five tables are restored. battleUnits, personSkills, personItems, gameHeader and
    // warState keep whatever a test wrote, which is why the tests clear battleUnits themselves
    // where a case needs it.
    void TearDown() override {
        std::memcpy(itemDefs, savedItems_, sizeof itemDefs);
        std::memcpy(skillDefs, savedSkills_, sizeof skillDefs);
        std::memcpy(effectDefs, savedEffects_, sizeof effectDefs);
        std::memcpy(skillNames, savedSkillNames_, sizeof skillNames);
        std::memcpy(effectNames, savedEffectNames_, sizeof effectNames);
    }

    // Each call makes a fresh retainer, so each slot filled this way gets its own officer with no
    // skills or items from earlier cases.
    int NewPerson() { return world_.AddPerson(house_, castle_, statusRetainer); }

    // The skill with its main effect; the effect takes the skill's number
    // folded into the effect table.
    static void DefineSkill(int skill, const SkillTraits& traits) {
        // The effect number always lands in 1..190 and is never 0. For example skill 140 uses
        // effect 141, skill 62 uses 63 and skill 187 uses 188. Two skills 190 apart would share
        // one effect row.
        const int effect = skill % 190 + 1;
        skillDefs[skill].effect1 = effect;
        skillDefs[skill].category = traits.category;
        skillDefs[skill].cost = traits.cost;
        EffectDef& e = effectDefs[effect];
        e.category = traits.effectCategory;
        e.usableWhere = traits.usableWhere;
        e.troopClass = traits.troopClass;
        e.weatherRule = traits.weatherRule;
    }

    // A carried item (ids 150 and up, one per effect) that gives the person the effect.
    static void GiveEffect(int person, int effect) {
        // For example effect 50 gives item 160, effect 66 gives item 176, and effects 5 and 4 give
        // items 155 and 154. The item goes into the person's first held word that is 0; if none is
        // free, the person silently gets nothing.
        const int item = 150 + effect % 40;
        itemDefs[item].kind = itemOther;
        itemDefs[item].effect = effect;
        for (int32_t& held : personItems[person].held) {
            if (held == 0) {
                held = item;
                return;
            }
        }
    }

    // A slot standing on the field with soldiers, morale and strategy points.
    static OfficerSlot& Slot(int s, int officer, int troopType = troopFoot, int status = slotOnField) {
        // The 500 soldiers, morale 100 and 100 strategy points let the slot pass the soldier,
        // morale and cost checks unless a test lowers them. The reference is returned so callers
        // can add staff or override a field, and fields not set here (staff, cannon, ship,
        // confusion) keep their earlier values.
        OfficerSlot& slot = battleUnits[kUnit].slot[s];
        slot.officer = officer;
        slot.troopType = troopType;
        slot.status = status;
        slot.soldiers = 500;
        slot.morale = 100;
        slot.strategyPoints = 100;
        return slot;
    }

    TestWorld world_;
    int house_ = 0;
    int castle_ = 0;

private:
    // Each copy has the same element type and slot count as its global table, so the memcpy with
    // sizeof of the global fills it exactly.
    ItemDef savedItems_[kItemSlots];
    SkillDef savedSkills_[kSkillSlots];
    EffectDef savedEffects_[kEffectSlots];
    NameText savedSkillNames_[kSkillSlots];
    NameText savedEffectNames_[kEffectSlots];
};

// Shared output buffer filled by ListUsableTactics and AddPersonTactics and read back by Ids and
// StateOf. The tests clear it themselves where stale rows would matter.
ListRow rows[kTacticListRows];

// Rows with id 0 or less are skipped wherever they stand, so an empty row in the middle leaves no
// gap. Order is kept and duplicates stay, for example 187 twice for a cannon on an ironclad.
std::vector<int> Ids() {
    std::vector<int> ids;
    for (const ListRow& r : rows) {
        if (r.id > 0) ids.push_back(r.id);
    }
    return ids;
}

// The state of the row holding the skill; -9 when the skill is not listed.
int StateOf(int skill) {
    for (const ListRow& r : rows) {
        if (r.id == skill) return r.state;
    }
    return -9;
}

// --- which tactics are listed ---------------------------------------------

TEST_F(TacticListTest, FixedEntriesOfEachKind) {
    // Each case lists one kind for one slot. setUp runs after the unit has been rebuilt, and
    // expected must match the listed ids exactly and in order.
    struct Case {
        const char* name;
        int kind;
        int slot;
        // Written to gameHeader.namelessAbility before setUp runs.
        int nameless;  // 何某能力
        std::function<void(TacticListTest&)> setUp;
        std::vector<int> expected;
    };
    // Unless a case says otherwise every slot has an officer.
    const Case cases[] = {
        {"unit commands", tacticsEngagementUnit, 0, 3, nullptr, {62, 63, 201, 202, 203}},
        {"unit, nameless leader, 何某能力 2", tacticsEngagementUnit, 0, 2,
         [](TacticListTest&) { battleUnits[kUnit].slot[0].officer = 0; },
         {62, 63, 201, 202, 203, 87, 88, 123}},
        {"unit, nameless leader, 何某能力 1", tacticsEngagementUnit, 0, 1,
         [](TacticListTest&) { battleUnits[kUnit].slot[0].officer = 0; }, {62, 63, 201, 202, 203}},
        {"slot without officer, 何某能力 2", tacticsEngagementSlot, 2, 2,
         [](TacticListTest&) { battleUnits[kUnit].slot[2].officer = 0; }, {1, 10, 9, 3}},
        {"slot without officer, the leader lends effects 5 and 4", tacticsEngagementSlot, 2, 1,
         [](TacticListTest&) {
             // Slot 2 has no officer, and ability 1 is set. The leader's two effects still bring
             // in 10 and 3, a subset of what ability 2 gives an officerless slot.
             battleUnits[kUnit].slot[2].officer = 0;
             GiveEffect(battleUnits[kUnit].slot[0].officer, 5);
             GiveEffect(battleUnits[kUnit].slot[0].officer, 4);
         },
         {10, 3}},
        {"slot with officer, 何某能力 3", tacticsEngagementSlot, 2, 3, nullptr, {}},
        {"mounted-guns slot", tacticsEngagementSlot, 2, 0,
         [](TacticListTest&) { battleUnits[kUnit].slot[2].troopType = troopMountedGuns; }, {26}},
        {"cell skills, nameless leader, 何某能力 1", tacticsSkillOnCell, 0, 1,
         [](TacticListTest&) { battleUnits[kUnit].slot[0].officer = 0; }, {81}},
        {"cell skills, nameless leader, 何某能力 2", tacticsSkillOnCell, 0, 2,
         [](TacticListTest&) { battleUnits[kUnit].slot[0].officer = 0; }, {81, 113}},
        {"cell skills, leader", tacticsSkillOnCell, 0, 3, nullptr, {}},
        {"map", tacticsMapOnField, 0, 3, nullptr, {19, 65}},
        // The cannon and the ironclad each offer the bombardment.
        {"map, cannon and ironclad", tacticsMapOnField, 0, 0,
         [](TacticListTest&) {
             // Both are set on the same slot, and the cases expect 187 once for each source.
             battleUnits[kUnit].slot[0].cannon = 1;
             battleUnits[kUnit].slot[0].shipKind = shipIronclad;
         },
         {19, 65, 187, 187}},
        {"map, cannon only", tacticsMapOnField, 0, 0,
         [](TacticListTest&) { battleUnits[kUnit].slot[0].cannon = 1; }, {19, 65, 187}},
        {"map, ironclad only", tacticsMapInBase, 0, 0,
         [](TacticListTest&) { battleUnits[kUnit].slot[0].shipKind = shipIronclad; }, {19, 65, 187}},
        {"map, war ship", tacticsMapInBase, 0, 0,
         [](TacticListTest&) { battleUnits[kUnit].slot[0].shipKind = shipWarShip; }, {19, 65}},
        {"map, boarding from two slots", tacticsMapOnField, 0, 0,
         [](TacticListTest&) {
             // Two slots carrying the same boarding effect still give a single 105 row.
             GiveEffect(battleUnits[kUnit].slot[3].officer, 66);
             GiveEffect(battleUnits[kUnit].slot[4].officer, 66);
         },
         {19, 65, 105}},
        {"map, boarding only from a slot in the battle", tacticsMapOnField, 0, 0,
         [](TacticListTest&) {
             // A routed slot's officer does not count, so 105 is missing.
             GiveEffect(battleUnits[kUnit].slot[3].officer, 66);
             battleUnits[kUnit].slot[3].status = slotRouted;
         },
         {19, 65}},
        {"map in base, nameless leader, 何某能力 1", tacticsMapInBase, 0, 1,
         [](TacticListTest&) { battleUnits[kUnit].slot[0].officer = 0; }, {19, 65, 22, 24, 64}},
    };
    // Clearing battleUnits drops the previous case's setUp, and the officers are new persons, so
    // items given by earlier cases belong to people no longer in the unit.
    for (const Case& c : cases) {
        std::memset(battleUnits, 0, sizeof battleUnits);
        for (int s = 0; s < kUnitOfficers; ++s) Slot(s, NewPerson());
        gameHeader.namelessAbility = c.nameless;
        if (c.setUp) c.setUp(*this);
        // Place 99 greys no usableWhere value (see PlaceRulesOutTacticsOfTheOtherGround), so only
        // kind, officers and effects decide the list.
        ListUsableTactics(rows, kUnit, c.slot, 99, c.kind);
        EXPECT_EQ(Ids(), c.expected) << c.name;
    }
}

// The skill's category, its effect's category and usableWhere decide whether a known tactic joins
// the list of a kind. An unknown kind such as 9 admits nothing.
TEST_F(TacticListTest, PersonsTacticsQualifyByKind) {
    struct Case {
        int kind;
        int category;
        int effectCategory;
        int usableWhere;
        bool listed;
    };
    // By these cases: the unit kind takes a categorySecondTactic skill whose effect is
    // categoryTactic at place 1, 3 or 5. The slot kind takes categoryTactic or categoryUnlearnable
    // but not place 4. The map on the field needs a categorySecondTactic effect at place 7. The
    // map in base also takes place 8. Cell skills need categorySpecialSkill at place 2.
    const Case cases[] = {
        {tacticsEngagementUnit, categorySecondTactic, categoryTactic, 1, true},
        {tacticsEngagementUnit, categorySecondTactic, categoryTactic, 3, true},
        {tacticsEngagementUnit, categorySecondTactic, categoryTactic, 5, true},
        {tacticsEngagementUnit, categorySecondTactic, categorySecondTactic, 7, false},
        {tacticsEngagementUnit, categoryTactic, categoryTactic, 1, false},
        {tacticsEngagementSlot, categoryTactic, categoryTactic, 1, true},
        {tacticsEngagementSlot, categoryUnlearnable, categoryTactic, 5, true},
        {tacticsEngagementSlot, categorySecondTactic, categoryTactic, 3, false},
        {tacticsEngagementSlot, categoryTactic, categoryTactic, 4, false},
        {tacticsMapOnField, categoryTactic, categorySecondTactic, 7, true},
        {tacticsMapOnField, categorySecondTactic, categoryTactic, 7, false},
        {tacticsMapOnField, categoryTactic, categorySecondTactic, 8, false},
        {tacticsSkillOnCell, categorySpecialSkill, categorySpecialSkill, 2, true},
        {tacticsSkillOnCell, categorySpecialSkill, categorySpecialSkill, 7, false},
        {tacticsMapInBase, categoryTactic, categorySecondTactic, 7, true},
        {tacticsMapInBase, categoryTactic, categorySecondTactic, 8, true},
        {tacticsMapInBase, categoryTactic, categoryTactic, 8, false},
        {9, categoryTactic, categorySecondTactic, 7, false},
    };
    const int person = NewPerson();
    // The skill sits in a middle tactic word, so the check does not depend on it being in the
    // first word.
    personSkills[person].tactic[2] = 140;
    for (const Case& c : cases) {
        // Skill 140 keeps its id and effect 141 for every case; only its traits are rewritten. The
        // cleared rows then show through rows[0] whether it was added.
        DefineSkill(140, {.category = c.category, .effectCategory = c.effectCategory,
                          .usableWhere = c.usableWhere});
        std::memset(rows, 0, sizeof rows);
        // The last argument is the row index to start at. The return value is the new row count,
        // so 1 means the single skill was appended.
        const int count = AddPersonTactics(rows, person, c.kind, 0);
        EXPECT_EQ(count, c.listed ? 1 : 0) << "kind " << c.kind << " where " << c.usableWhere;
        EXPECT_EQ(rows[0].id, c.listed ? 140 : 0) << "kind " << c.kind << " where " << c.usableWhere;
    }
}

TEST_F(TacticListTest, ATacticKnownAndCarriedTwiceGetsOneRow) {
    const SkillTraits slotTactic = {.category = categoryTactic, .usableWhere = 1};
    DefineSkill(120, slotTactic);
    DefineSkill(121, slotTactic);
    // Items 30 and 31 both teach 120, and item 32 teaches 121.
    itemDefs[30].tactic = 120;
    itemDefs[31].tactic = 120;
    itemDefs[32].tactic = 121;
    const int officer = NewPerson();
    const int staff = NewPerson();
    personSkills[officer].tactic[1] = 120;
    personItems[officer].held[0] = 30;
    personItems[officer].held[4] = 31;
    personItems[officer].dropItem = 32;  // the tenth item word teaches too
    personItems[staff].extraHeld[2] = 31;
    // Slot 0's staff2 carries item 31 in an extra word, so 120 reaches the list from its
    // knowledge, two items and a staff member, yet takes one row.
    Slot(0, officer).staff2 = staff;

    ListUsableTactics(rows, kUnit, 0, 99, tacticsEngagementSlot);
    EXPECT_EQ(Ids(), (std::vector<int>{120, 121}));

    // Carried only, by two items.
    personSkills[officer].tactic[1] = 0;
    std::memset(rows, 0, sizeof rows);
    // Three items are carried, but 30 and 31 teach the same tactic, so only two rows are added.
    EXPECT_EQ(AddPersonTactics(rows, officer, tacticsEngagementSlot, 0), 2);
    EXPECT_EQ(Ids(), (std::vector<int>{120, 121}));
}

TEST_F(TacticListTest, TheLeadersStaffAndTheOtherOfficersCount) {
    // Person i knows map tactic 100 + i and slot tactic 130 + i.
    int p[8];
    for (int i = 0; i < 8; ++i) {
        p[i] = NewPerson();
        DefineSkill(100 + i, {.effectCategory = categorySecondTactic, .usableWhere = 7});
        DefineSkill(130 + i, {.category = categoryTactic, .usableWhere = 3});
        personSkills[p[i]].tactic[0] = 100 + i;
        personSkills[p[i]].tactic[1] = 130 + i;
    }
    // The leader slot on the field has two staff. Slot 1 waits in the base with its own staff.
    // Slots 2, 3 and 4 are empty, gone and marching.
    OfficerSlot& leader = Slot(0, p[0]);
    leader.staff1 = p[1];
    leader.staff2 = p[2];
    Slot(1, p[3], troopFoot, slotInBase).staff1 = p[4];  // his staff advise only him
    Slot(2, p[5], troopFoot, slotEmpty);
    Slot(3, p[6], troopFoot, slotGone);
    Slot(4, p[7], troopFoot, slotMarching);

    ListUsableTactics(rows, kUnit, 0, 99, tacticsMapOnField);
    // The map list from slot 0 holds the fixed 19 and 65, then the leader and both staff
    // (100..102), slot 1's officer in base (103) and the marching officer (107). Slot 1's staff
    // (104) and the empty and gone slots (105, 106) give nothing.
    EXPECT_EQ(Ids(), (std::vector<int>{19, 65, 100, 101, 102, 103, 107}));
    ListUsableTactics(rows, kUnit, 1, 99, tacticsEngagementSlot);
    // Slot tactics for slot 1 come from its own officer and its staff only, not from the leader.
    EXPECT_EQ(Ids(), (std::vector<int>{133, 134}));
    ListUsableTactics(rows, kUnit, 0, 99, tacticsEngagementSlot);
    EXPECT_EQ(Ids(), (std::vector<int>{130, 131, 132}));
}

// Rows 0..297 are taken, so starting at 298 there is room for one more. 120 is appended and the
// count stops at 299, which keeps 121 out and leaves rows[299] empty. Starting at 299 adds
// nothing.
TEST_F(TacticListTest, NoMoreThan299Rows) {
    const int person = NewPerson();
    DefineSkill(120, {.usableWhere = 2});
    DefineSkill(121, {.usableWhere = 2});
    personSkills[person].skill[0] = 120;
    personSkills[person].skill[1] = 121;
    std::memset(rows, 0, sizeof rows);
    for (int i = 0; i < 298; ++i) rows[i].id = 1000 + i;
    EXPECT_EQ(AddPersonTactics(rows, person, tacticsSkillOnCell, 298), 299);
    EXPECT_EQ(rows[298].id, 120);
    EXPECT_EQ(rows[299].id, 0);
    EXPECT_EQ(AddPersonTactics(rows, person, tacticsSkillOnCell, 299), 299);
    EXPECT_EQ(rows[299].id, 0);
}

TEST_F(TacticListTest, IdsOutsideTheTablesAreSkipped) {
    // A unit or slot outside the tables lists nothing.
    const int badPlaces[][2] = {{-1, 0}, {kBattleUnitSlots, 0}, {kUnit, -1}, {kUnit, kUnitOfficers}};
    for (const auto& bad : badPlaces) {
        // Each row is pre-set to 7, so an empty Ids shows that the call clears the rows even when
        // it lists nothing and returns 0.
        for (ListRow& r : rows) r.id = 7;
        EXPECT_EQ(ListUsableTactics(rows, bad[0], bad[1], 99, tacticsEngagementUnit), 0);
        EXPECT_TRUE(Ids().empty()) << bad[0] << ", " << bad[1];
    }

    // Officer and staff words outside the person table give nothing.
    OfficerSlot& leader = Slot(0, 5000);
    leader.staff1 = -3;
    leader.staff2 = kPersonSlots;
    ListUsableTactics(rows, kUnit, 0, 99, tacticsMapOnField);
    // Only the fixed map entries remain, since no officer or staff word points at a real person.
    EXPECT_EQ(Ids(), (std::vector<int>{19, 65}));

    // Skill, effect and item ids outside their tables; one good tactic.
    const int person = NewPerson();
    // Skill 120 is the one good entry, stored in reserved16[3], so that word is also read as a
    // known skill. Skill 122's effect and item 40's tactic lie just past their tables.
    DefineSkill(120, {.usableWhere = 2});
    skillDefs[122].effect1 = kEffectSlots;
    itemDefs[40].tactic = kSkillSlots + 5;
    personSkills[person].skill[0] = kSkillSlots;
    personSkills[person].skill[1] = -4;
    personSkills[person].skill[2] = 122;
    personSkills[person].reserved16[3] = 120;
    personItems[person].held[0] = kItemSlots;
    personItems[person].held[1] = -1;
    personItems[person].held[2] = 40;
    std::memset(rows, 0, sizeof rows);
    EXPECT_EQ(AddPersonTactics(rows, person, tacticsSkillOnCell, 0), 1);
    EXPECT_EQ(Ids(), (std::vector<int>{120}));

    // A fixed entry whose effect is unknown cannot be used.
    skillDefs[62].effect1 = kEffectSlots + 10;
    // Only the fields Slot sets are replaced; the out-of-range staff words from above stay on the
    // leader slot.
    Slot(0, person);
    ListUsableTactics(rows, kUnit, 0, 99, tacticsEngagementUnit);
    EXPECT_EQ(StateOf(62), 1);
    EXPECT_EQ(StateOf(63), 0);
}

// --- which of them are greyed -----------------------------------------------

// The row every kind lists for this unit: all slots mounted guns with an
// officer, the leader nameless where the kind needs it.
struct KindRow {
    int kind;
    int slot;
    int skill;
};
// The ids come from FixedEntriesOfEachKind. 26 needs slot 2 to be mounted guns, and 81 needs a
// nameless leader with namelessAbility at least 1.
const KindRow kKindRows[] = {
    {tacticsEngagementUnit, 0, 62},
    {tacticsEngagementSlot, 2, 26},
    {tacticsMapOnField, 0, 19},
    {tacticsSkillOnCell, 0, 81},
    {tacticsMapInBase, 0, 65},
};

// Every slot has mounted guns, so the unit kind's three-slot troop rule passes. The leader is
// nameless, so the cell kind lists 81.
TEST_F(TacticListTest, NoStrategyPointsGreysEveryTacticWithACost) {
    gameHeader.namelessAbility = 1;
    for (const KindRow& k : kKindRows) {
        for (int points : {0, 30}) {
            for (int cost : {0, 1, 30, 31}) {
                std::memset(battleUnits, 0, sizeof battleUnits);
                for (int s = 0; s < kUnitOfficers; ++s) {
                    Slot(s, s == 0 ? 0 : NewPerson(), troopMountedGuns).strategyPoints = points;
                }
                DefineSkill(k.skill, {.troopClass = troopClassMountedGuns, .cost = cost});
                ListUsableTactics(rows, kUnit, k.slot, 99, k.kind);
                // A tactic is greyed exactly when its cost exceeds the slot's points. For example,
                // with 30 points a cost of 30 stays usable and 31 is greyed; with 0 points a cost
                // of 0 stays usable.
                EXPECT_EQ(StateOf(k.skill), cost > points ? 1 : 0)
                    << "kind " << k.kind << " points " << points << " cost " << cost;
            }
        }
    }
}

TEST_F(TacticListTest, WeatherGreysByTheEffectsRule) {
    // Slot indexes whose officer is given effect 50. listedSlot matches kKindRows' slot 2 and
    // leader the unit leader's slot 0.
    enum Holder { nobody = -1, leader = 0, listedSlot = 2, otherSlot = 3 };
    struct Case {
        const char* name;
        int kindRow;  // index into kKindRows
        int weather;
        int rule;
        int troopClass;
        int holder;  // the slot whose officer's guns fire in the rain
        int greyed;
    };
    // In rain, rule 1 with a gun class is lifted when the leader or the listed slot holds effect
    // 50. A third slot does not lift it, nor does it lift troopClassAny or the two map kinds. In
    // snow the leader's effect lifts the gun case, but rule 2 stays greyed.
    const Case cases[] = {
        {"clear, rain only", 0, weatherClear, 2, troopClassAny, nobody, 1},
        {"cloudy, rain only", 2, weatherCloudy, 2, troopClassAny, nobody, 1},
        {"clear, dry only", 0, weatherClear, 1, troopClassAny, nobody, 0},
        {"rain, any weather", 2, weatherRain, 0, troopClassAny, nobody, 0},
        {"rain, rain only", 1, weatherRain, 2, troopClassAny, nobody, 0},
        {"rain, dry only", 0, weatherRain, 1, troopClassAny, leader, 1},
        {"rain, guns", 0, weatherRain, 1, troopClassGuns, nobody, 1},
        {"rain, guns, leader fires in rain", 0, weatherRain, 1, troopClassGuns, leader, 0},
        {"rain, guns, another slot fires in rain", 0, weatherRain, 1, troopClassGuns, listedSlot, 1},
        {"rain, mounted guns, listed slot", 1, weatherRain, 1, troopClassMountedGuns, listedSlot, 0},
        {"rain, mounted guns, slot's leader", 1, weatherRain, 1, troopClassMountedGuns, leader, 0},
        {"rain, guns, a third slot", 1, weatherRain, 1, troopClassGuns, otherSlot, 1},
        {"rain, guns on the map", 2, weatherRain, 1, troopClassGuns, leader, 1},
        {"rain, guns in base", 4, weatherRain, 1, troopClassGuns, leader, 1},
        {"snow, guns, leader fires in rain", 0, weatherSnow, 1, troopClassGuns, leader, 0},
        {"snow, dry only", 3, weatherSnow, 1, troopClassAny, nobody, 1},
        {"snow, rain only", 1, weatherSnow, 2, troopClassMountedGuns, listedSlot, 1},
        {"snow, any weather", 4, weatherSnow, 0, troopClassAny, nobody, 0},
    };
    gameHeader.namelessAbility = 1;
    for (const Case& c : cases) {
        const KindRow& k = kKindRows[c.kindRow];
        std::memset(battleUnits, 0, sizeof battleUnits);
        // Items are cleared as well as slots, so effect 50 given to an earlier case's holder
        // cannot carry over.
        std::memset(personItems, 0, sizeof personItems);
        for (int s = 0; s < kUnitOfficers; ++s) {
            // Only the cell kind needs a nameless leader to list 81. The other kinds keep an
            // officer in slot 0 so that slot can be a holder.
            const bool nameless = s == 0 && k.kind == tacticsSkillOnCell;
            Slot(s, nameless ? 0 : NewPerson(), troopMountedGuns);
        }
        if (c.holder != nobody) GiveEffect(battleUnits[kUnit].slot[c.holder].officer, 50);
        warState.weather = c.weather;
        DefineSkill(k.skill, {.troopClass = c.troopClass, .weatherRule = c.rule});
        ListUsableTactics(rows, kUnit, k.slot, 99, k.kind);
        EXPECT_EQ(StateOf(k.skill), c.greyed) << c.name;
    }
}

// For the unit kind, a troop class needs at least three counting slots. Mounted guns count toward
// cavalry and guns here, and naval counts for archers in the NNN case but not when mixed as AANN.
TEST_F(TacticListTest, UnitTacticsNeedThreeSlotsOfTheirTroops) {
    // Slots 0..4: F foot, A archers, C cavalry, G guns, N naval, M mounted
    // guns, '.' empty. Slot 4 may be set apart by status, confusion and morale.
    struct Case {
        const char* slots;
        int troopClass;
        int greyed;
        int lastStatus = slotOnField;
        int lastConfusion = 0;
        int lastMorale = 100;
    };
    const Case cases[] = {
        {"FFCCC", troopClassFoot, 1},
        {"FFF..", troopClassFoot, 0},
        {"NNN..", troopClassArchers, 0},
        {"AANN.", troopClassArchers, 1},
        {"CCM..", troopClassCavalry, 0},
        {"GGM..", troopClassGuns, 0},
        {"MMGGG", troopClassMountedGuns, 1},
        {"MMM..", troopClassMountedGuns, 0},
        {"NN...", troopClassNaval, 1},
        {"FCN..", troopClassFootCavalryNaval, 0},
        {"FCAGG", troopClassFootCavalryNaval, 1},
        {"AAAAA", troopClassAny, 0},
        // The fourth and fifth foot slots in the base: they count while clear
        // of confusion and in good heart.
        {"FF..F", troopClassFoot, 0, slotInBase, 0, 50},
        {"FF..F", troopClassFoot, 1, slotInBase, 2, 50},
        {"FF..F", troopClassFoot, 1, slotInBase, 0, 0},
        {"FF..F", troopClassFoot, 0, slotOnField, 2, 0},
        {"FF..F", troopClassFoot, 1, slotMarching, 0, 100},
    };
    // A letter's position in codes is passed as the troop type, so 'F' gives 0 and 'G' gives 3.
    // '.' leaves the zeroed slot as it is.
    const char codes[] = "FACGNM";
    for (const Case& c : cases) {
        std::memset(battleUnits, 0, sizeof battleUnits);
        for (int s = 0; s < kUnitOfficers; ++s) {
            const char* type = std::strchr(codes, c.slots[s]);
            if (c.slots[s] == '.' || type == nullptr) continue;
            Slot(s, NewPerson(), static_cast<int>(type - codes));
        }
        // Slot 4 is always given the case's status, confusion and morale, even when its letter is
        // '.'.
        OfficerSlot& last = battleUnits[kUnit].slot[4];
        last.status = c.lastStatus;
        last.confusionDays = c.lastConfusion;
        last.morale = c.lastMorale;
        DefineSkill(62, {.troopClass = c.troopClass});
        ListUsableTactics(rows, kUnit, 0, 99, tacticsEngagementUnit);
        EXPECT_EQ(StateOf(62), c.greyed) << c.slots << " class " << c.troopClass << " status "
                                         << c.lastStatus;
    }
}

// For the map kind, slot 0's own troops are checked against the effect's troop class. A slot with
// no soldiers is greyed even for troopClassAny. battleUnits is not cleared here; Slot rewrites
// slot 0 each case.
TEST_F(TacticListTest, OtherKindsAskWhetherTheSlotsTroopsFit) {
    struct Case {
        int troopType;
        int soldiers;
        int troopClass;
        int greyed;
    };
    const Case cases[] = {
        {troopCavalry, 500, troopClassCavalry, 0},
        {troopCavalry, 500, troopClassFoot, 1},
        {troopMountedGuns, 500, troopClassGuns, 0},
        {troopFoot, 0, troopClassAny, 1},
    };
    for (const Case& c : cases) {
        Slot(0, NewPerson(), c.troopType).soldiers = c.soldiers;
        DefineSkill(19, {.troopClass = c.troopClass});
        ListUsableTactics(rows, kUnit, 0, 99, tacticsMapOnField);
        EXPECT_EQ(StateOf(19), c.greyed) << c.troopType << " " << c.troopClass;
    }
}

TEST_F(TacticListTest, PlaceRulesOutTacticsOfTheOtherGround) {
    // Each string holds the usableWhere digits greyed at that place: place 0 greys 2, 3, 6 and 7,
    // place 1 greys 1, 2, 4 and 7, and place 99 greys none. Values 0, 5 and 8 are usable at all
    // three places.
    const std::string greyedWhere[] = {"2367", "1247", ""};  // places 0, 1, 99
    const int places[] = {0, 1, 99};
    Slot(0, NewPerson());
    for (int p = 0; p < 3; ++p) {
        for (int where = 0; where <= 8; ++where) {
            DefineSkill(62, {.usableWhere = where});
            ListUsableTactics(rows, kUnit, 0, places[p], tacticsEngagementUnit);
            const bool greyed = greyedWhere[p].find(static_cast<char>('0' + where)) != std::string::npos;
            EXPECT_EQ(StateOf(62), greyed ? 1 : 0) << "place " << places[p] << " where " << where;
        }
    }
}

// The return value is the index of the last ten-row page. Five fixed commands plus known skills
// give 5 rows, page 0; 10 rows, page 0; or 11 rows, page 1.
TEST_F(TacticListTest, ReturnsTheLastTenRowPage) {
    const int leader = NewPerson();
    Slot(0, leader);
    for (int i = 0; i < 6; ++i) DefineSkill(120 + i, {.category = categorySecondTactic, .usableWhere = 1});
    // Five unit commands and the leader's tactics.
    struct Case {
        int known;
        int lastPage;
    };
    for (const Case& c : {Case{0, 0}, Case{5, 0}, Case{6, 1}}) {
        // The six categorySecondTactic skills at place 1 are the ones the unit kind accepts, so
        // each known one adds a row.
        for (int i = 0; i < 6; ++i) personSkills[leader].skill[i] = i < c.known ? 120 + i : 0;
        EXPECT_EQ(ListUsableTactics(rows, kUnit, 0, 99, tacticsEngagementUnit), c.lastPage) << c.known;
        EXPECT_EQ(static_cast<int>(Ids().size()), 5 + c.known);
    }
    // An empty list is one page too.
    EXPECT_EQ(ListUsableTactics(rows, kUnit, 0, 99, tacticsSkillOnCell), 0);
    EXPECT_TRUE(Ids().empty());
}

// A gunner on an ironclad sees the bombardment twice, once for the cannon and
// once for the ship; his own knowledge of it adds no third row. The second
// row counts towards the pages like any other.
TEST_F(TacticListTest, ACannonOnAnIroncladListsTheBombardmentTwice) {
    const int leader = NewPerson();
    OfficerSlot& lead = Slot(0, leader);
    lead.cannon = 1;
    lead.shipKind = shipIronclad;
    const SkillTraits mapTactic = {.effectCategory = categorySecondTactic, .usableWhere = 7};
    DefineSkill(187, mapTactic);
    for (int i = 0; i < 7; ++i) DefineSkill(100 + i, mapTactic);
    for (int i = 0; i < 6; ++i) personSkills[leader].skill[i] = 100 + i;
    personSkills[leader].tactic[0] = 187;
    personSkills[leader].tactic[1] = 106;
    // Two fixed entries, two bombardment rows, six skills and tactic 106 make eleven rows, so the
    // last page is 1. tactic[0] repeats 187 without adding a row.
    EXPECT_EQ(ListUsableTactics(rows, kUnit, 0, 99, tacticsMapOnField), 1) << "eleven rows";
    EXPECT_EQ(Ids(), (std::vector<int>{19, 65, 187, 187, 100, 101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(rows[2].state, 0);
    EXPECT_EQ(rows[3].state, 0);
}

// --- the window --------------------------------------------------------------

const uint32_t kWindowColour = 0xC8B478;  // (200, 180, 120)

// Windows drawn in one flat colour without a border, and no game cursor, so
// the window's extent can be read from the pixels.
void UseFlatWindows() {
    // The 8x8 picture is filled with the colour kWindowColour names and becomes the window
    // background. The draw target is then set back to the back screen so later drawing reaches the
    // screen.
    windowBackgroundPicture = CreateBlankImage(8, 8);
    SetDrawTarget(windowBackgroundPicture);
    DrawRectangle(0, 0, 8, 8, MakeScreenColor(200, 180, 120), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    windowBorderPicture = 0;
    settings.windowed = 1;
}

// Input is polled so the moved pointer reaches the game's input state before the window opens.
void PointAt(int x, int y) {
    HeadlessMovePointer(x, y);
    PollInput();
}

// For example, skill 13 is named "技13".
std::string SkillName(int skill) { return "技" + std::to_string(skill); }

// n rows of skills 1..n named "技1".. with costs 100 + id; the rows listed in
// greyed are greyed.
void FillRows(int n, std::initializer_list<int> greyed = {}) {
    std::memset(rows, 0, sizeof rows);
    for (int i = 0; i < n; ++i) {
        rows[i].id = i + 1;
        std::snprintf(skillNames[i + 1], kNameSize, "%s", SkillName(i + 1).c_str());
        skillDefs[i + 1].cost = 100 + i + 1;
    }
    for (int g : greyed) rows[g].state = 1;
}

// ASSERT_NE leaves only this helper when the text is missing, so the caller's other checks still
// run.
void ExpectTextAt(const char* text, int x, int y, int colour) {
    const DrawnText* t = HeadlessFindText(text);
    ASSERT_NE(t, nullptr) << testing_support::ToUtf8(text) << " not in " << DescribeShownTexts();
    EXPECT_EQ(t->x, x) << testing_support::ToUtf8(text);
    EXPECT_EQ(t->y, y) << testing_support::ToUtf8(text);
    EXPECT_EQ(t->colour, colour) << testing_support::ToUtf8(text);
}

class TacticListWindow : public TacticListTest {
protected:
    // The frame hook and background picture are cleared before the fixture's table restore, so
    // later tests start without them.
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        windowBackgroundPicture = 0;
        TacticListTest::TearDown();
    }
};

TEST_F(TacticListWindow, OpensAtThePointerAndStaysOnTheScreen) {
    struct Case {
        int pointerX, pointerY;
        int x, y;
        int noWarp;
    };
    // The window is 490 by 260 and opens 20 pixels left of and above the pointer, then is kept on
    // the 640x480 screen. For example, (630, 470) gives (610, 450), moved to (150, 220). (100, 60)
    // gives (80, 40), and (10, 5) is clamped to (0, 0).
    const Case cases[] = {
        {630, 470, 150, 220, 0},  // near the lower right corner
        {100, 60, 80, 40, 0},
        {10, 5, 0, 0, 1},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        UseFlatWindows();
        settings.noMouseWarp = c.noWarp;
        FillRows(1);
        PointAt(c.pointerX, c.pointerY);
        ListPage page = {0, 0};
        TacticListView view = {0, -1, 0};
        ScreenScript script;
        // The checks run once the header texts are on screen. They cover the header columns, the
        // window's two corner pixels, black just outside it, and the pointer.
        script.WaitText("名").Do([&] {
            const int grey = MakeScreenColor(55, 55, 55);
            ExpectTextAt("名", c.x + 10, c.y + 10, grey);
            ExpectTextAt("兵科", c.x + 130, c.y + 10, grey);
            ExpectTextAt("消費", c.x + 180, c.y + 10, grey);
            ExpectTextAt("疲労", c.x + 220, c.y + 10, grey);
            ExpectTextAt("効果", c.x + 260, c.y + 10, grey);
            EXPECT_EQ(HeadlessScreenPixel(c.x, c.y + 5), kWindowColour);
            EXPECT_EQ(HeadlessScreenPixel(c.x + 489, c.y + 259), kWindowColour);
            if (c.x > 0) {
                EXPECT_EQ(HeadlessScreenPixel(c.x - 1, c.y + 5), 0u);
            }
            if (c.y > 0) {
                EXPECT_EQ(HeadlessScreenPixel(c.x + 5, c.y - 1), 0u);
            }
            // Unless noMouseWarp is set, the pointer is moved to the first row at (x+10, y+30).
            // With it set, the pointer stays where it was.
            EXPECT_EQ(uiState.pointerX, c.noWarp ? c.pointerX : c.x + 10);
            EXPECT_EQ(uiState.pointerY, c.noWarp ? c.pointerY : c.y + 30);
        });
        // This click closes the window with no pick, returning 0 and keeping pickedRow -1, even in
        // the third case where (5, 5) lies inside the window.
        script.ClickAt(5, 5, 1);
        script.Start();
        EXPECT_EQ(ShowTacticList(rows, &page, &view), 0) << c.pointerX << ", " << c.pointerY;
        script.Stop();
        EXPECT_EQ(view.pickedRow, -1);
        EXPECT_TRUE(script.Finished()) << script.Failure();
    }
}

TEST_F(TacticListWindow, RowsShowTheSkillsColumns) {
    HeadlessGame game;
    UseFlatWindows();
    std::memset(rows, 0, sizeof rows);
    CopyText(skillNames[5], "槍衾");
    CopyText(skillNames[6], "三段撃");
    CopyText(skillNames[7], "鼓舞");
    CopyText(skillNames[8], "総掛かり");
    CopyText(effectNames[0], "－－");
    CopyText(effectNames[40], "突撃");
    // Sets the columns directly, without DefineSkill, so skill 7 can point past the effect table
    // and skill 8 at effect 0.
    auto defineSkill = [](int skill, int effect, int cost, int fatigue) {
        skillDefs[skill].effect1 = effect;
        skillDefs[skill].cost = cost;
        skillDefs[skill].fatigue = fatigue;
    };
    defineSkill(5, 40, 12, 8);
    effectDefs[40].troopClass = troopClassFoot;
    defineSkill(6, 41, 37, 9);
    effectDefs[41].troopClass = troopClassMountedGuns;
    defineSkill(7, kEffectSlots, 6, 4);
    defineSkill(8, 0, 30, 4);  // the plain attack: any troops
    rows[0].id = 5;
    rows[1].id = 6;
    rows[1].state = 1;
    rows[3].id = 7;  // after an empty row, which keeps its line
    rows[4].id = 8;
    PointAt(300, 300);           // window at (280, 220) moved to (150, 220)
    const int x = 150;
    const int y = 220;
    ListPage page = {0, 2};
    // The third field is shown after the "軍略" label as 45. Page {0, 2} shows "1 / 3" in the bar.
    TacticListView view = {0, -1, 45};
    ScreenScript script;
    script.WaitText("槍衾").Do([&] {
        const int grey = MakeScreenColor(55, 55, 55);
        // Columns sit at x+15 (name), x+130 (troops), x+185 (cost), x+225 (fatigue) and x+265
        // (effect). Rows are 20 pixels apart from y+30, and a greyed row's name is drawn lighter.
        ExpectTextAt("槍衾", x + 15, y + 30, grey);
        ExpectTextAt("足軽", x + 130, y + 30, grey);
        ExpectTextAt("12", x + 185, y + 30, grey);
        ExpectTextAt("8", x + 225, y + 30, grey);
        ExpectTextAt("突撃", x + 265, y + 30, grey);
        ExpectTextAt("三段撃", x + 15, y + 50, MakeScreenColor(105, 105, 105));
        ExpectTextAt("騎鉄", x + 130, y + 50, grey);
        ExpectTextAt("37", x + 185, y + 50, grey);
        // An effect outside the table shows neither troops nor name.
        ExpectTextAt("鼓舞", x + 15, y + 90, grey);
        ExpectTextAt("6", x + 185, y + 90, grey);
        // Effect 0 is an effect like the others.
        ExpectTextAt("汎用", x + 130, y + 110, grey);
        ExpectTextAt("－－", x + 265, y + 110, grey);
        // The header has 5 texts. The two full rows have 5 each, skill 7 has only 3, skill 8 has
        // 5, and the bar has 9.
        EXPECT_EQ(HeadlessTextCount(), 5 + 5 + 5 + 3 + 5 + 9);  // headers, four rows, bar
        const int bar = MakeScreenColor(50, 50, 50);
        ExpectTextAt("前項", x + 20, y + 240, bar);
        ExpectTextAt("次項", x + 70, y + 240, bar);
        ExpectTextAt("軍略", x + 110, y + 240, bar);
        ExpectTextAt("45", x + 145, y + 240, bar);
        ExpectTextAt("1", x + 280, y + 240, bar);
        ExpectTextAt("/", x + 300, y + 240, bar);
        ExpectTextAt("3", x + 320, y + 240, bar);
    });
    script.ClickAt(5, 5, 1);
    script.Start();
    EXPECT_EQ(ShowTacticList(rows, &page, &view), 0);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

TEST_F(TacticListWindow, LeftClickOnAUsableRowPicksIt) {
    HeadlessGame game;
    UseFlatWindows();
    // 15 rows with lastPage 1. After the right key, page 1 shows skills 11..15.
    FillRows(15, {12});
    PointAt(320, 240);
    ListPage page = {0, 1};
    TacticListView view = {0, -1, 0};
    ScreenScript script;
    // Row 12 (skill 13) is greyed: clicking it picks nothing.
    script.PressKey(kScanRight).Click(SkillName(13)).Frames(3).Click(SkillName(12));
    script.Start();
    // The picked skill id is returned, while pickedRow holds its row index (11) and the page stays
    // on 1.
    EXPECT_EQ(ShowTacticList(rows, &page, &view), 12);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(view.pickedRow, 11);
    EXPECT_EQ(page.page, 1);
}

// Either bombardment row of a gunner on an ironclad picks the bombardment,
// each with its own row; the eleventh row stands on the second page.
TEST_F(TacticListWindow, EitherBombardmentRowPicksIt) {
    const int leader = NewPerson();
    OfficerSlot& lead = Slot(0, leader);
    lead.cannon = 1;
    lead.shipKind = shipIronclad;
    const SkillTraits mapTactic = {.effectCategory = categorySecondTactic, .usableWhere = 7};
    DefineSkill(187, mapTactic);
    CopyText(skillNames[187], "砲撃");
    for (int i = 0; i < 7; ++i) {
        DefineSkill(100 + i, mapTactic);
        CopyText(skillNames[100 + i], SkillName(100 + i).c_str());
    }
    for (int i = 0; i < 6; ++i) personSkills[leader].skill[i] = 100 + i;
    personSkills[leader].tactic[1] = 106;
    const int x = 150, y = 220;  // the window opened at the pointer, kept on the screen
    for (int row : {2, 3}) {
        HeadlessGame game;
        UseFlatWindows();
        PointAt(320, 240);
        // The last page comes from the list itself: eleven rows give 1.
        ListPage page = {0, ListUsableTactics(rows, kUnit, 0, 99, tacticsMapOnField)};
        TacticListView view = {0, -1, 0};
        ScreenScript script;
        // Right goes to page 1, where 106 shows. Right again wraps back to page 0, proving the
        // bombardment rows are found again after paging.
        script.WaitText("砲撃")
            .PressKey(kScanRight)
            .WaitText(SkillName(106))
            .PressKey(kScanRight)
            .WaitText("砲撃")
            .ClickAt(x + 20, y + 30 + 20 * row + 7);
        script.Start();
        EXPECT_EQ(ShowTacticList(rows, &page, &view), 187) << "row " << row;
        script.Stop();
        EXPECT_TRUE(script.Finished()) << "row " << row << ": " << script.Failure();
        EXPECT_EQ(view.pickedRow, row);
    }
}

TEST_F(TacticListWindow, PagesWrapBothWays) {
    HeadlessGame game;
    UseFlatWindows();
    FillRows(25);
    PointAt(320, 240);
    ListPage page = {0, 2};
    TacticListView view = {0, -1, 0};
    std::vector<int> shown;
    // Returns the lowest id whose name is on screen, or 0 if none. This is the page's first row,
    // since a page shows consecutive ids.
    auto firstShown = [&] {
        for (int id = 1; id <= 25; ++id) {
            if (HeadlessFindText(SkillName(id).c_str()) != nullptr) return id;
        }
        return 0;
    };
    auto note = [&] { shown.push_back(firstShown()); };
    ScreenScript script;
    // Left from page 0 wraps to the last page (21), and right from there wraps back to 1. "次項"
    // goes forward to 11, and "前項" twice goes back to 1 and then wraps to 21.
    script.WaitText(SkillName(1)).PressKey(kScanLeft).WaitText(SkillName(21)).Do(note);
    script.PressKey(kScanRight).WaitText(SkillName(1)).Do(note);
    script.Click("次項").WaitText(SkillName(11)).Do(note);
    script.Frames(3).Click("前項").WaitText(SkillName(1)).Frames(3).Click("前項");
    script.WaitText(SkillName(21)).Do(note);
    script.ClickAt(5, 5, 1);
    script.Start();
    EXPECT_EQ(ShowTacticList(rows, &page, &view), 0);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(shown, (std::vector<int>{21, 1, 11, 21}));
    // The page the window closed on stays in page.page for the caller.
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(view.pickedRow, -1);
}

TEST_F(TacticListWindow, OnePageListGreysThePagingButtons) {
    HeadlessGame game;
    UseFlatWindows();
    FillRows(3);
    PointAt(320, 240);
    ListPage page = {0, 0};
    TacticListView view = {0, -1, 0};
    ScreenScript script;
    script.WaitText("前項").Do([] {
        // With a single page both paging labels are drawn in (100, 100, 100) instead of the bar's
        // (50, 50, 50), and below neither the button nor the right key leaves page 0.
        EXPECT_EQ(HeadlessFindText("前項")->colour, MakeScreenColor(100, 100, 100));
        EXPECT_EQ(HeadlessFindText("次項")->colour, MakeScreenColor(100, 100, 100));
    });
    script.Click("次項").Frames(2).PressKey(kScanRight).Frames(2).CloseWindow();
    script.Start();
    EXPECT_EQ(ShowTacticList(rows, &page, &view), 0);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(page.page, 0);
    // Closing the window makes ShowTacticList return 0 and leaves uiState.quitFlag set to 1.
    EXPECT_EQ(uiState.quitFlag, 1);
}

}  // namespace tactic_list_test
