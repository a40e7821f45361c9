/*
 * Storage for every battle unit and the one shared war state.
 */
#include "battle/battle_unit.h"

BattleUnit battleUnits[kBattleUnitSlots];
WarState warState;
