// The local powers' armies: hired or asked to fight beside a house, or
// rising against the house that holds their own castle.
#pragma once

#include "world/list_row.h"

// LaunchPowerArmy's modes.
enum PowerArmyMode : int {
    powerArmyHiredAttack = 0,    // the power's pending attack order
    powerArmyReinforcement = 1,  // joins the battle being prepared, on the side given
    powerArmyOwnAttack = 2,      // attacks the power's own castle
};

// The fewest troops a power marches with, and with which it carries out a hired attack.
const int kPowerArmyLeastTroops = 3000;
const int kPowerHiredAttackLeastTroops = 7500;

// power_armies.cpp
// Raises the power's army under a free temporary house and launches it; 1
// when it marched, 0 otherwise (a hired attack whose client is gone is dropped).
// The strategy map's selected castle is the same afterwards.
int LaunchPowerArmy(int power, int mode, int side);
// After a local power's war: the castle it took passes to the client's house
// or, taken for itself, to a house the power founds.
void SettleCastleTakenByPower();
// The power armies' surviving soldiers go home; their temporary houses and
// commanders are cleared.
void DissolvePowerArmies();
// Whether a power may be asked to join the side's battle (interactive 0; a
// computer lord's side asks at once), or the player's choice on the list
// (interactive 1). 1 only when the player may ask or a power joined.
int AskPowerForReinforcements(int house, int battleCastle, int secondCastle, int lord, int side,
                              int interactive);
// A computer lord's choice among the candidate rows: the strongest available
// power that agrees. The power that joined, 0 none.
int ChoosePowerReinforcement(int house, ListRow* rows, int side);
