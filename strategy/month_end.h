// The month end: the date moves on, then persons, houses and castles do
// their monthly work.
#pragma once

// month_end.cpp
// The whole month end, run by the turn engine after the personal phase:
// the date advances by two months, the world and historical events, the
// hired hand's term, houses, castles, stipends in month 9, then persons.
void ProcessMonthEnd();

// month_end_persons.cpp
// Every person in play or growing up: home, expenses, loyalty, coming of
// age, healing, rations, action points, desertion and natural death; then
// the posts and the kinship matrix are rebuilt.
void ProcessPersonsMonthly();
// The troops eat a fifth of their number; a daimyo feeds them from the
// castle he stands in, anyone else from his own rice. Short of rice, half
// the troops go and the store is emptied.
void FeedPersonTroops(int person);
// A child leaves any house and waits at his birthplace; from 12 he joins a
// relative's house and comes into play, free of whom he served as a child.
void ComeOfAge(int person);
// Unpaid merit breeds discontent, and lasting discontent costs the lord
// the person's affinity. The masterless have no discontent.
void UpdateAffinityWithLord(int person);
// The year from which the person may die of old age: his death year,
// moved by his constitution when his lifespan follows it, and by the
// long-life and sickly effects.
int GetNaturalDeathYear(int person);
// From that year on, a 499 in 1000 chance a month end that he dies
// (nothing under the rule without death from old age).
void CheckNaturalDeath(int person);
// The person takes the relative's house and castle, serving him when the
// house is a real one, and unless keepFamilyName is 1 his family name.
// 0 when the relative is nobody, out of play or dead.
int JoinRelativesHouse(int person, int relative, int keepFamilyName);
// Puts the person at his birthplace and has him join the house of his
// closest living kin in play, keeping his own family name. Returns that
// relative, 0 when there is none (he stays masterless at his birthplace).
int JoinClosestKinHouse(int person);
