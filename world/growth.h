// The growth of persons: experience, abilities and skills.
#pragma once

// Persons who never grow: the nameless officer, the temporary persons made
// for one encounter and the placeholder standing in for the player.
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
// The list of the category's slots: the slot chosen for erasing, -1 when
// backed out or the game is quitting.
int ShowSkillEraseList(int person, int skill);
// 1 when growth messages for the person are shown to the player.
int IsPlayerConcerned(int person);

// Awards after the fights of a battle, read from the engagement records.
void AwardEngagementExperience();
void AwardSkillUseExperience();
void AwardTacticExperience();
void AwardDuelExperience();
// What a fighter picks up from facing the opponent (combatant indices).
void LearnFromOpponent(int fighter, int opponent);
