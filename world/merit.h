// The currencies every deed pays in: merit (勲功) and total merit (総功)
// towards promotion, influence (発言), fame (名声), notoriety (悪名) and the
// fame of a house, all granted by level through one step table per currency;
// the action points (行動) every command costs; and the wish (Person.wish)
// by which a person judges a lord.
#pragma once

// A gain level that grants nothing. Levels from 10 up, except this one,
// grant the largest step.
const int kNoGainLevel = 99;

// --- merit.cpp ---------------------------------------------------------------
// Steps of a gain level 0..9; 10 and above the largest; 99 and negative levels 0.
int GetMeritStep(int level);
int GetFameStep(int level);
// Notoriety and house fame share one table.
int GetNotorietyStep(int level);
// Merit, total merit, influence and fame by level (negative levels count as
// 0). A daimyo's retainer keeps all of it; anyone else keeps half, his
// superior getting the other half of the fame and, unless noShare is set,
// of the merit. Person 0 gets nothing.
void AwardMeritAndFame(int person, int meritLevel, int fameLevel, int noShare);
// Raises (decrease 0) or lowers notoriety by the level's step; persons at or below 0 get nothing.
void ChangeNotoriety(int person, int level, int decrease);
// Raises or lowers the house's fame by the step and its head's by half of it.
void ChangeHouseFame(int house, int level, int decrease);
// 1 when the person expects a reward from the lord he serves: his merit has
// outgrown what his ambition lets him wait for and his fief is still small.
// Close family never expect one from each other.
int IsRewardDue(int person);

// --- action_points.cpp -------------------------------------------------------
// Charges the doer the command's cost; when he acts for the acting person,
// the acting person pays 10 (20 for person 0) standing at the castle, else 20 (30).
void SpendActionPoints(int doer, int castle, int cost);
// What the acting person pays of a command done by the doer at the castle:
// the whole cost when he does it himself, else his share above. Screens
// enable a command only while he has this much.
int GetActingPersonShare(int doer, int castle, int cost);
// The month's action points from stamina, ambition, politics and loyalty, at
// least 50 before the effect bonuses.
void ComputeMonthlyActionPoints(int person);

// --- wishes.cpp --------------------------------------------------------------
// The AbilityKind of the person's highest effective leadership, valor,
// intellect, politics or martial arts, ties to the earlier one.
int GetBestAbility(int person);
// The person's effective value of an AbilityKind (aptitudes by their grade);
// 0 for stamina and kinds outside the table.
int GetAbilityValue(int person, int ability);
// The sum of effective leadership, valor, intellect, politics and martial arts.
int GetAbilityTotal(int person);
// How much the lord offers of what the person wishes, 0 when nothing;
// personal 1 rates the lord himself rather than his house (wishes 1 and 4).
int RateLordForWish(int person, int lord, int personal);
// 1 when the house offers more of what the person wishes than his own.
int IsWishMetByHouse(int person, int house);
