// The small tests and steps the historical events' checks share: who is in
// play and where he serves, who holds a castle, the done flags, and the
// renown and relations an event hands out.
#pragma once

#include <initializer_list>

// event_check_tools.cpp
bool IsActive(int person);
bool AllActive(std::initializer_list<int> persons);
// A house of 0 holds nobody and nothing.
bool InHouse(int person, int house);
bool ActiveInHouse(int person, int house);
bool HeldBy(int castle, int house);
bool MarriedTo(int person, int spouse);
bool HasTreaty(int from, int to);

bool IsDone(int event);
void MarkDone(int event);

// Fame, notoriety and merit an event hands out are added as they are: a man
// or house already near the top stands above it until the next clamp, and
// whatever is made from the sum meanwhile (a new house's fame) is made of it.
void AddPersonRenown(int person, int fame, int notoriety = 0, int merit = 0);
void AddHouseFame(int house, int fame);
// The treaty and friendship one house holds towards another, from now on.
void SetTreaty(int from, int to, int treaty, int friendship);
// No treaty and no friendship left between the two houses.
void CutRelation(int from, int to);
