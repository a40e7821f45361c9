// Persons and castles moving between houses: a lord declaring independence,
// a lord's followers going with him into another house, a person turned
// masterless.
#pragma once

// house_changes.cpp
// The person founds a house in a free slot with the castle he stands in and
// his followers, none of them keeping a magistrate duty; silent 1 shows
// nothing and adds no notoriety. Returns the new house, 0 when no house slot
// is free (nothing changes then).
int DeclareIndependence(int person, int silent);
// The person joins the house with everyone under him, his castle too when
// he is its lord; whoever changes house arrives without a magistrate duty.
// One lent out by another master goes back to that master, keeping his;
// one whose master died or serves no house any more comes along.
void MovePersonToHouse(int house, int lord, int person);
// The castle taker's variant: the person and all under him join the house,
// the masterless among them as retainers.
void MoveFollowersToHouse(int person, int house);
// The person leaves his house's service: no house, post, grade, merit or
// fief, no master who lent him out, and at most 600 of half his soldiers.
void MakePersonMasterless(int person);
