/*
 * Defines the storage of every person table and person x person matrix, each with kPersonSlots
 * rows, and maps an AbilityKind to the base field it names, so callers can read or change a
 * trained value by kind.
 */
#include "world/person.h"

Person persons[kPersonSlots];
PersonSkills personSkills[kPersonSlots];
PersonItems personItems[kPersonSlots];
int32_t skillProgress[kPersonSlots][kSkillProgressColumns];
NameText familyNames[kPersonSlots];
NameText givenNames[kPersonSlots];
NameText fullNames[kPersonSlots];
int32_t affinity[kPersonSlots][kPersonSlots];
int32_t acquaintance[kPersonSlots][kPersonSlots];
int32_t kinship[kPersonSlots][kPersonSlots];

int32_t& BaseAbility(Person& p, int ability) {
    switch (ability) {
        case abilityLeadership: return p.baseLeadership;
        case abilityValor: return p.baseValor;
        case abilityIntellect: return p.baseIntellect;
        case abilityPolitics: return p.basePolitics;
        case abilityMartialArts: return p.baseMartialArts;
        case abilityStamina: return p.baseStamina;
        // The troop kinds infantry 4 to navy 8 fall here onto baseAptitude 0 to 4; navy 8, for
        // example, gives index 4.
        default: return p.baseAptitude[ability - abilityInfantry];
    }
}
