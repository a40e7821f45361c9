#include "world/battle_unit.h"

BattleUnit battleUnits[kBattleUnitSlots];
WarState warState;
