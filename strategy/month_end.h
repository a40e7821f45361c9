// The month end: the date moves on, then persons, houses and castles do
// their monthly work.
#pragma once

// month_end_persons.cpp
// 1 when the person expects a reward from the lord he serves: his merit has
// outgrown what his ambition lets him wait for and his fief is still small.
// Close family never expect one from each other.
int IsRewardDue(int person);
