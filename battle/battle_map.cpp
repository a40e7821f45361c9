/*
 * Storage for the battle map's cells, kBattleMapRecords of them.
 */
#include "battle/battle_map.h"

BattleMapCell battleMap[kBattleMapRecords];
