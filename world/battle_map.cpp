#include "world/battle_map.h"

#include <cstdio>
#include <cstring>

#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/master_defs.h"
#include "world/table_file.h"
#include "world/word_ranges.h"

BattleMapCell battleMap[kBattleMapRecords];

namespace {

// The file is read aside, so a short one leaves the map in place whole.
BattleMapCell readCells[kBattleMapRecords];

const int32_t kMapPixels = kMapColumns * kCellPixels;

const WordRange kCellRanges[] = {
    WORD_RANGE(BattleMapCell, x, 0, kMapPixels, nearestBound),
    WORD_RANGE(BattleMapCell, y, 0, kMapPixels, nearestBound),
    WORD_RANGES(BattleMapCell, tiles, kCellTileLayers, 0, kMapTileSlots - 1, noneOutside),
    WORD_RANGE(BattleMapCell, terrain, 0, kTerrainSlots - 1, noneOutside),
    WORD_RANGE(BattleMapCell, castle, 0, kCastleSlots - 1, noneOutside),
    WORD_RANGE(BattleMapCell, occupant, 0, kBattleUnitSlots - 1, noneOutside),
    WORD_RANGE(BattleMapCell, moveCost, 0, 99, nearestBound),
    WORD_RANGE(BattleMapCell, defencePercent, 0, 999, nearestBound),
    WORD_RANGE(BattleMapCell, castleDefence, 0, 99999, nearestBound),
    WORD_RANGE(BattleMapCell, castleDefenceMax, 0, 99999, nearestBound),
    WORD_RANGE(BattleMapCell, water, 0, 1, nearestBound),
};

}  // namespace

int LoadBattleMapFile(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "mdata\\map%d.dat", number);
    if (ReadTableImage(name, readCells, sizeof readCells) != kTableRead) return -1;
    std::memcpy(battleMap, readCells, sizeof battleMap);
    ClampTableWords(battleMap, kCellRanges);
    // A terrain outside the table keeps the file's own values.
    for (int i = 0; i < kMapCells; ++i) {
        BattleMapCell& cell = battleMap[i];
        if (cell.terrain >= kTerrainCodes) continue;
        const TerrainValues& values = kTerrainValues[cell.terrain];
        cell.moveCost = values.moveCost;
        cell.defencePercent = values.defencePercent;
        if (values.water != 0) cell.water = 1;
    }
    return 0;
}
