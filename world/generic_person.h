// Persons the world gains during play. Generic persons (1500..1978) are drawn
// whole by a generator: the fictional persons of a new game, heirs, the
// leaders of uprisings and of local powers' armies, tournament opponents.
// Temporary persons (1980..1998) are made from sixteen fixed types for one
// encounter (bandits, dojo fighters, foes of a request, the hired companion)
// and cleared when it ends.
#pragma once

// CreateGenericPerson's slot kinds: 0 and 1 take a generic slot, 2 a temporary one.
const int kGenericSlotKind = 0;
const int kTemporarySlotKind = 2;
// CreateGenericPerson's sex argument for "draw it": male seven times in ten.
const int kRandomSex = 99;
// CreateTemporaryPerson's types 0..15: the SpecialPersonKind values 0..14,
// and 15 the assassin, who is stored as a raider.
const int kTemporaryTypeCount = 16;
const int kTemporaryTypeAssassin = 15;
// GiveGeneratedPersonSkillsOfKind's kinds.
enum GeneratedSkillKind { generatedSkills = 0, generatedTactics = 1, generatedSecretArts = 2 };

// generic_person.cpp
// A new active generic person of the house (0 masterless) at the castle (0: a
// random existing castle), with 300 gold; model 0 draws his family name, a
// model passes on his family name and maybe some abilities and skills; sex 0
// male, 1 female, kRandomSex drawn. Returns his id, 0 when no slot is free.
int CreateGenericPerson(int house, int castle, int model, int slotKind, int sex);
// A new temporary person of the type (0..15) serving the house at the castle;
// 0 when no temporary slot is free or the type is unknown.
int CreateTemporaryPerson(int type, int house, int castle);
// Empties the temporary slots 1980..1998 when the encounter that made them ends.
void ClearTemporaryPersons();
// Family name of a person of the base data drawn at random, else "田中".
void PickRandomFamilyName(int person);
// A male's given name joined from two existing males' names, else "一郎";
// a female's from the built-in list.
void PickRandomGivenName(int person);
// Birth and death, character, looks and every ability of a generic person,
// some inherited from the model (0 none); effective values recomputed.
void RandomizePersonAttributes(int person, int model);
// Skills, then tactics, then secret arts for a generic person.
void GiveGeneratedPersonSkills(int person, int model);
// One GeneratedSkillKind: some copied from the model, one by archetype
// (skills only), the rest drawn from the skill table.
void GiveGeneratedPersonSkillsOfKind(int person, int model, int kind);

// The fixed values of each temporary type: names, abilities, skills, carried
// items, looks, gold and the item he may drop when beaten.
void SetUpDojoStudent(int person);
void SetUpDojoMaster(int person);
void SetUpBandit(int person);
void SetUpBanditChief(int person);
void SetUpOutlawSamurai(int person);
void SetUpRaider(int person);
void SetUpApostateMonk(int person);
void SetUpChieftain(int person);
void SetUpMerchant(int person);
void SetUpOgre(int person);
void SetUpWanderer(int person);
void SetUpFemaleNinja(int person);
void SetUpStrongman(int person);
void SetUpDiviner(int person);
void SetUpSwordMaster(int person);
void SetUpAssassin(int person);
