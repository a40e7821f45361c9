// The growth of persons: experience, abilities and skills.
#pragma once

#include <cstdint>

#include "world/person.h"

// The player's word when a learned skill finds its category full: told so,
// 1 when he wants to erase one for it, 0 when not or the game is quitting.
// The question is installed at start-up; with none installed nothing is
// erased, as when the player answers no.
typedef int (*SkillEraseQuestion)();
void SetSkillEraseQuestion(SkillEraseQuestion question);
// The player's choice of the skill to erase for a learned one, when its
// category is full: the slot chosen, -1 when he backs out or the game is
// quitting. The erase list is installed at start-up; with none installed
// nothing is erased, as when the player closes the list.
typedef int (*SkillEraseChooser)(int person, int skill);
void SetSkillEraseChooser(SkillEraseChooser chooser);

// Persons who never grow: the nameless officer, the last temporary slots
// (1990 on) and the placeholder standing in for the player.
bool IsGrowthExempt(int person);
// The experience an ability must reach for its next rise: the archetype's
// starting threshold plus the adjustment for the base value now held.
int AbilityRiseThreshold(int person, int ability);

// growth.cpp
// Adds experience to one ability (AbilityKind); a full counter is spent and,
// below the cap, raises the base value one step (stamina five).
void AddAbilityExperience(int person, int ability, int amount);
// Adds progress towards a skill; at its difficulty the skill is learned.
// A skill the person already holds gains nothing.
void AddSkillExperience(int person, int skill, int amount);
// Puts a learned skill into a free slot of its category; with the slots full
// the player (or a person close to him) may erase one for it, else it is lost.
void PlaceLearnedSkill(int person, int skill);
// The slots [first, end) a learned skill of the category goes into: 0..5
// skills, 6..10 tactics, 11..13 secret arts; false for a category nobody learns.
bool LearnedSkillSlots(int category, int* first, int* end);
// The skill word of slot 0..15: 0..5 skills, 6..10 tactics, 11..15 secret arts.
int32_t& PersonSkillSlot(PersonSkills& skills, int slot);
// 1 when growth messages for the person are shown to the player.
int IsPlayerConcerned(int person);

// Awards after the fights of a battle, read from the engagement records.
void AwardEngagementExperience();
void AwardSkillUseExperience();
void AwardTacticExperience();
void AwardDuelExperience();
// What a fighter picks up from facing the opponent (combatant indices).
void LearnFromOpponent(int fighter, int opponent);
