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
