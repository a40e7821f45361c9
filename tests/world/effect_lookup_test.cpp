/*
 * Tests for the effect and skill lookups, run against master item, skill and effect rows that each
 * test writes itself. SetUp saves the three master tables and then zeroes them, so only rows a
 * test sets carry effects, kinds or tactics; TearDown copies the saved tables back. The tests
 * expect FindEffectSkill and FindEffectSource to search a person's skill words by the effect's
 * category, with FindEffectSource also checking held items. UnitSlotHasEffect is expected to check
 * a unit slot's officer and both staff, and HasSkill and HasItemOfKind are checked likewise.
 * Person 0 and out-of-range ids are expected to yield 0.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/effect_lookup.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// Two distinct effect ids; a skill carrying kOtherEffect must not match a search for kEffect.
const int kEffect = 60;
const int kOtherEffect = 61;

// A person with no skills or items, and master rows written by each test; the
// master tables are put back as they were afterwards.
class EffectLookupTest : public ::testing::Test {
protected:
    // The tables are saved before zeroing so that TearDown has the original rows to restore.
    void SetUp() override {
        std::memcpy(savedItems_, itemDefs, sizeof itemDefs);
        std::memcpy(savedSkills_, skillDefs, sizeof skillDefs);
        std::memcpy(savedEffects_, effectDefs, sizeof effectDefs);
        std::memset(itemDefs, 0, sizeof itemDefs);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
        person_ = world_.AddPerson(house_, castle_, statusRetainer);
    }
    void TearDown() override {
        std::memcpy(itemDefs, savedItems_, sizeof itemDefs);
        std::memcpy(skillDefs, savedSkills_, sizeof skillDefs);
        std::memcpy(effectDefs, savedEffects_, sizeof effectDefs);
    }

    // Word w of the person's 20 skill words.
    static int32_t& SkillWord(int person, int w) {
        PersonSkills& s = personSkills[person];
        if (w < 6) return s.skill[w];
        if (w < 11) return s.tactic[w - 6];
        if (w < 16) return s.secretArt[w - 11];
        return s.reserved16[w - 16];
    }

    TestWorld world_;
    int house_ = 0;
    int castle_ = 0;
    int person_ = 0;

private:
    ItemDef savedItems_[kItemSlots];
    SkillDef savedSkills_[kSkillSlots];
    EffectDef savedEffects_[kEffectSlots];
};

TEST_F(EffectLookupTest, EachCategorySearchesItsOwnSlots) {
    // For each category, the slots where a skill with the effect is found.
    struct Case { int category; int firstFound; int endFound; };
    // Each row gives the half-open range of words expected to match. Unlearnable spans both tactic
    // and secret-art words (6-15), and second tactic matches the tactic words. Categories 5 and -1
    // match nothing, and words 16-19 never match.
    const Case cases[] = {
        {categorySpecialSkill, 0, 6},
        {categoryTactic, 6, 11},
        {categorySecretArt, 11, 16},
        {categoryUnlearnable, 6, 16},
        {categorySecondTactic, 6, 11},
        {5, 0, 0},
        {-1, 0, 0},
    };
    skillDefs[120].effect1 = kEffect;
    for (const Case& c : cases) {
        effectDefs[kEffect].category = c.category;
        for (int w = 0; w < 20; ++w) {
            // Only one word holds skill 120 at a time, because the word is cleared again after
            // both lookups.
            SkillWord(person_, w) = 120;
            int expected = w >= c.firstFound && w < c.endFound ? 120 : 0;
            EXPECT_EQ(FindEffectSkill(person_, kEffect), expected) << "category " << c.category << " slot " << w;
            EXPECT_EQ(FindEffectSource(person_, kEffect), expected) << "category " << c.category << " slot " << w;
            SkillWord(person_, w) = 0;
        }
    }
}

TEST_F(EffectLookupTest, AnyOfTheFiveEffectsCountsAndTheLowerSlotWins) {
    effectDefs[kEffect].category = categorySecretArt;
    skillDefs[130].effect5 = kEffect;
    skillDefs[131].effect3 = kEffect;
    skillDefs[132].effect1 = kOtherEffect;
    // Skill 132 carries the other effect and must be passed over even though it sits in the lowest
    // slot.
    personSkills[person_].secretArt[1] = 132;
    personSkills[person_].secretArt[3] = 131;
    personSkills[person_].secretArt[4] = 130;
    // secretArt[3] is word 14 and comes before secretArt[4] (word 15), so 131 is returned ahead of
    // 130.
    EXPECT_EQ(FindEffectSkill(person_, kEffect), 131);
    personSkills[person_].secretArt[3] = 0;
    EXPECT_EQ(FindEffectSkill(person_, kEffect), 130);  // slot 15 is searched too
}

TEST_F(EffectLookupTest, AHeldItemGivesTheEffectButIsNoSkill) {
    effectDefs[kEffect].category = categoryTactic;
    itemDefs[44].effect = kEffect;
    personItems[person_].extraHeld[2] = 44;
    // A match on an item is reported as the marker kItemEffectSource rather than as an item id,
    // and FindEffectSkill ignores items altogether.
    EXPECT_EQ(FindEffectSource(person_, kEffect), kItemEffectSource);
    EXPECT_EQ(FindEffectSkill(person_, kEffect), 0);

    personItems[person_].extraHeld[2] = 0;
    personItems[person_].held[0] = 44;
    EXPECT_EQ(FindEffectSource(person_, kEffect), kItemEffectSource);
    // The words after the eight held items carry nothing.
    personItems[person_].held[0] = 0;
    // Neither reserved8 nor dropItem is searched, so an effect-bearing item placed there is not
    // found.
    personItems[person_].reserved8 = 44;
    personItems[person_].dropItem = 44;
    EXPECT_EQ(FindEffectSource(person_, kEffect), 0);

    // A learned skill is named before any item.
    personItems[person_].held[2] = 44;
    skillDefs[140].effect2 = kEffect;
    personSkills[person_].tactic[4] = 140;
    // Item 44 is still held, but skill 140 is returned because skills are searched before items.
    EXPECT_EQ(FindEffectSource(person_, kEffect), 140);
}

TEST_F(EffectLookupTest, NobodyAndNothingFindNoEffect) {
    effectDefs[kEffect].category = categorySpecialSkill;
    skillDefs[150].effect1 = kEffect;
    itemDefs[45].effect = kEffect;
    // Person 0 is given a matching skill and item to show that the id itself yields nothing. These
    // words are cleared by hand because the fixture does not save personSkills or personItems.
    personSkills[0].skill[0] = 150;
    personItems[0].held[0] = 45;
    EXPECT_EQ(FindEffectSource(0, kEffect), 0);
    EXPECT_EQ(FindEffectSkill(0, kEffect), 0);
    personSkills[0].skill[0] = 0;
    personItems[0].held[0] = 0;

    // Effect 0 is "no effect": skills and items without one do not have it.
    personSkills[person_].skill[0] = 150;
    personItems[person_].held[0] = 46;
    EXPECT_EQ(FindEffectSource(person_, 0), 0);
    // Effect ids and person ids at or past their table sizes, or negative, are expected to give 0
    // rather than to index past the tables.
    EXPECT_EQ(FindEffectSource(person_, kEffectSlots), 0);
    EXPECT_EQ(FindEffectSource(kPersonSlots, kEffect), 0);
    EXPECT_EQ(FindEffectSource(-1, kEffect), 0);

    // Ids in the words that name nothing are passed over.
    personSkills[person_].skill[0] = kSkillSlots + 3;
    personSkills[person_].skill[1] = 150;
    personItems[person_].held[0] = -4;
    EXPECT_EQ(FindEffectSource(person_, kEffect), 150);
}

TEST_F(EffectLookupTest, UnitSlotHasTheEffectOfItsOfficerOrStaff) {
    effectDefs[kEffect].category = categoryTactic;
    skillDefs[160].effect1 = kEffect;
    int staff = world_.AddPerson(house_, castle_, statusRetainer);
    personSkills[staff].tactic[0] = 160;
    OfficerSlot& slot = battleUnits[7].slot[2];
    slot.officer = person_;

    // person_ has no skills, so the officer alone gives 0 until the staff member who knows tactic
    // 160 is placed.
    EXPECT_EQ(UnitSlotHasEffect(7, 2, kEffect), 0);
    slot.staff1 = staff;
    EXPECT_EQ(UnitSlotHasEffect(7, 2, kEffect), 1);
    slot.staff1 = 0;
    slot.staff2 = staff;
    EXPECT_EQ(UnitSlotHasEffect(7, 2, kEffect), 1);
    slot.staff2 = 0;
    slot.officer = staff;
    EXPECT_EQ(UnitSlotHasEffect(7, 2, kEffect), 1);
    // A different slot of the same unit, and unit or slot indices at their limits, all give 0.
    EXPECT_EQ(UnitSlotHasEffect(7, 1, kEffect), 0);
    EXPECT_EQ(UnitSlotHasEffect(kBattleUnitSlots, 2, kEffect), 0);
    EXPECT_EQ(UnitSlotHasEffect(7, kOfficerSlotsPerUnit, kEffect), 0);
    // A staff id from nowhere is nobody.
    slot.officer = 0;
    // A staff id past kPersonSlots is expected to be treated as nobody.
    slot.staff1 = kPersonSlots + 10;
    EXPECT_EQ(UnitSlotHasEffect(7, 2, kEffect), 0);
}

TEST_F(EffectLookupTest, HasSkillReadsAllTwentyWordsAndTheTeachingItems) {
    for (int w = 0; w < 20; ++w) {
        SkillWord(person_, w) = 170;
        EXPECT_EQ(HasSkill(person_, 170), 1) << "word " << w;
        SkillWord(person_, w) = 0;
    }
    // reserved20 is not one of the twenty skill words, so a skill written there is not found.
    personSkills[person_].reserved20[0] = 170;  // spare words are no skill slots
    EXPECT_EQ(HasSkill(person_, 170), 0);

    // A held item's tactic field counts as knowing that skill, but the same item in dropItem does
    // not.
    itemDefs[47].tactic = 170;
    personItems[person_].extraHeld[1] = 47;
    EXPECT_EQ(HasSkill(person_, 170), 1);
    personItems[person_].extraHeld[1] = 0;
    personItems[person_].dropItem = 47;
    EXPECT_EQ(HasSkill(person_, 170), 0);

    // Nobody has skills, and an empty word is no skill.
    personSkills[0].skill[0] = 170;
    EXPECT_EQ(HasSkill(0, 170), 0);
    personSkills[0].skill[0] = 0;
    EXPECT_EQ(HasSkill(person_, 0), 0);
    EXPECT_EQ(HasSkill(kPersonSlots, 170), 0);
}

TEST_F(EffectLookupTest, ItemOfKindAmongTheFiveCarried) {
    itemDefs[50].kind = itemHorse;
    itemDefs[51].kind = itemBook;
    // Item 50 in held[4] counts as carried, but book 51 in extraHeld[0] is not found, so extraHeld
    // is outside the words searched by kind.
    personItems[person_].held[4] = 50;
    personItems[person_].extraHeld[0] = 51;
    EXPECT_EQ(HasItemOfKind(person_, itemHorse), 1);
    EXPECT_EQ(HasItemOfKind(person_, itemBook), 0);
    EXPECT_EQ(HasItemOfKind(person_, itemWeapon), 0);
    // An empty slot is of no kind, even kind 0.
    EXPECT_EQ(HasItemOfKind(person_, 0), 0);
    EXPECT_EQ(HasItemOfKind(kPersonSlots, itemHorse), 0);
}

}  // namespace
