#include "world/battle_map.h"

BattleMapCell battleMap[kBattleMapRecords];
