// The local powers' armies: hired or asked to fight beside a house.
#pragma once

// power_armies.cpp
int AskPowerForReinforcements(int h, int A, int B, int p, int side, int mode);
// After a local power's war: the castle it took passes to the power's side.
void SettleCastleTakenByPower();
// The temporary houses and persons of the local powers' armies are dissolved.
void DissolvePowerArmies();
