#include "world/effect_lookup.h"

#include <cstdint>
#include <initializer_list>

#include "world/battle_unit.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

// The learned skills: slots 0..5 skills, 6..10 tactics, 11..15 secret arts,
// 16..19 further words that HasSkill reads too.
const int kSkillWords = 20;
const int kCarriedItems = 5;
// Carried items and the data files' extra items both grant their effects.
const int kHeldItemWords = 8;

int HeldItem(const PersonItems& items, int word) {
    return word < kCarriedItems ? items.held[word] : items.extraHeld[word - kCarriedItems];
}

// The skill slots [first, end) that hold skills of the effect's category.
void SlotsOfCategory(int category, int& first, int& end) {
    switch (category) {
        case categorySpecialSkill: first = 0; end = 6; return;
        case categoryTactic: first = 6; end = 11; return;
        case categorySecretArt: first = 11; end = 16; return;
        case categoryUnlearnable: first = 6; end = 16; return;
        case categorySecondTactic: first = 6; end = 11; return;
        default: first = 0; end = 0; return;
    }
}

bool SkillGivesEffect(int skill, int effect) {
    if (skill <= 0 || !IsValidSkillId(skill)) return false;
    const SkillDef& d = skillDefs[skill];
    return d.effect1 == effect || d.effect2 == effect || d.effect3 == effect || d.effect4 == effect ||
           d.effect5 == effect;
}

// A held item whose id names no item gives nothing.
const ItemDef* HeldItemDef(const PersonItems& items, int word) {
    int item = HeldItem(items, word);
    if (item <= 0 || !IsValidItemId(item)) return nullptr;
    return &itemDefs[item];
}

// Person 0 is nobody in particular and effect 0 is no effect: both find nothing.
bool CanHaveEffect(int person, int effect) {
    return person > 0 && IsValidPersonId(person) && effect > 0 && IsValidEffectId(effect);
}

}  // namespace

namespace {

// FindEffectSkill for a person and an effect already known to be able to meet.
int FindCheckedEffectSkill(int person, int effect) {
    int first = 0;
    int end = 0;
    SlotsOfCategory(effectDefs[effect].category, first, end);
    const PersonSkills& skills = personSkills[person];
    for (int w = first; w < end; ++w) {
        int skill = SkillWord(skills, w);
        if (SkillGivesEffect(skill, effect)) return skill;
    }
    return 0;
}

}  // namespace

int FindEffectSource(int person, int effect) {
    // The battles ask this of every officer at every blow: the ids are
    // checked once for the skills and the items.
    if (!CanHaveEffect(person, effect)) return 0;
    const int skill = FindCheckedEffectSkill(person, effect);
    if (skill > 0) return skill;
    const PersonItems& items = personItems[person];
    for (int w = 0; w < kHeldItemWords; ++w) {
        const ItemDef* def = HeldItemDef(items, w);
        if (def != nullptr && def->effect == effect) return kItemEffectSource;
    }
    return 0;
}

bool HasEffect(int person, int effect) { return FindEffectSource(person, effect) > 0; }

int FindEffectSkill(int person, int effect) {
    return CanHaveEffect(person, effect) ? FindCheckedEffectSkill(person, effect) : 0;
}

int UnitSlotHasEffect(int unit, int slot, int effect) {
    if (!IsValidBattleUnitId(unit) || !IsValidOfficerSlot(slot)) return 0;
    const OfficerSlot& s = battleUnits[unit].slot[slot];
    // A staff officer lends the slot his skills and items.
    for (int person : {s.officer, s.staff1, s.staff2}) {
        if (FindEffectSource(person, effect) > 0) return 1;
    }
    return 0;
}

int HasSkill(int person, int skill) {
    // Skill 0 is an empty word, not a skill to have.
    if (person <= 0 || !IsValidPersonId(person) || skill <= 0) return 0;
    const PersonSkills& skills = personSkills[person];
    for (int w = 0; w < kSkillWords; ++w) {
        if (SkillWord(skills, w) == skill) return 1;
    }
    const PersonItems& items = personItems[person];
    for (int w = 0; w < kHeldItemWords; ++w) {
        const ItemDef* def = HeldItemDef(items, w);
        if (def != nullptr && def->tactic == skill) return 1;
    }
    return 0;
}

int HasItemOfKind(int person, int kind) {
    if (!IsValidPersonId(person)) return 0;
    const PersonItems& items = personItems[person];
    for (int w = 0; w < kCarriedItems; ++w) {
        const ItemDef* def = HeldItemDef(items, w);
        if (def != nullptr && def->kind == kind) return 1;
    }
    return 0;
}
