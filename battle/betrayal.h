// Officers going over to the enemy during a battle.
#pragma once

// betrayal.cpp
// Tests every officer of the unit before it acts; commander units and a
// unit that already changed sides are never tested.
void CheckUnitBetrayals(int unit);
// One officer's test; bonus 30 from the garrison-inciting skill, else 0.
void CheckBetrayal(int unit, int slot, int bonus);
// The score the test draws against (0..50): the betrayal happens when
// rand() % 2001 < 20 x score.
int ComputeBetrayalScore(int unit, int slot, int bonus);
// The leader and his unit change sides; auxiliaries whose master stays
// loyal split off as their own unit (one whose master died or serves no
// house any more turns with the rest); nothing happens when they would need
// a unit and none is free.
void DefectWholeUnit(int unit, int reserved);
// One member and those under him change sides as a new unit, but for men
// lent to him by a master who can still take them back; nothing happens
// when no unit is free.
void DefectMember(int unit, int slot);
void TurnSlotOver(int unit, int referenceSlot, int slot);
void SplitOffLoyalMembers(int unit);
void EstrangeDefectors(int unit);
