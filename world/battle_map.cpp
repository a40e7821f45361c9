#include "world/battle_map.h"

#include <cstdio>
#include <cstring>

#include "shell/dialog.h"
#include "world/master_defs.h"
#include "world/table_file.h"
#include "world/word_ranges.h"

BattleMapCell battleMap[kBattleMapRecords];

namespace {

// The file is read aside, so a short one leaves the map in place whole.
BattleMapCell readCells[kBattleMapRecords];

const int kOpenFieldTerrain = 1;

// Where a cell lies follows from its index, whatever the file says; the
// castle, the occupants and the castle's defence are the battle's to write.
void PlaceCellsAndClearBattleWords() {
    for (int i = 0; i < kBattleMapRecords; ++i) {
        BattleMapCell& cell = battleMap[i];
        cell.x = i % kMapColumns * kCellPixels;
        cell.y = i / kMapColumns * kCellPixels;
        cell.castle = 0;
        cell.occupant = 0;
        cell.castleDefence = 0;
        cell.castleDefenceMax = 0;
    }
}

void ApplyTerrainValues(BattleMapCell& cell) {
    // A terrain outside the table keeps the file's own values.
    if (cell.terrain >= kTerrainCodes) return;
    const TerrainValues& values = kTerrainValues[cell.terrain];
    cell.moveCost = values.moveCost;
    cell.defencePercent = values.defencePercent;
    if (values.water != 0) cell.water = 1;
}

// A siege needs its castle cell; a map without one is as good as unreadable.
bool LoadUsableMap(int number, int siege) {
    if (LoadBattleMapFile(number) != 0) return false;
    return siege == 0 || FindCastleCell() >= 0;
}

const WordRange kCellRanges[] = {
    WORD_RANGES(BattleMapCell, tiles, kCellTileLayers, 0, kMapTileSlots - 1, noneOutside),
    WORD_RANGE(BattleMapCell, terrain, 0, kTerrainSlots - 1, noneOutside),
    WORD_RANGE(BattleMapCell, moveCost, 0, 99, nearestBound),
    WORD_RANGE(BattleMapCell, defencePercent, 0, 999, nearestBound),
};

}  // namespace

int LoadBattleMapFile(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "mdata\\map%d.dat", number);
    if (ReadTableImage(name, readCells, sizeof readCells) != kTableRead) return -1;
    std::memcpy(battleMap, readCells, sizeof battleMap);
    ClampTableWords(battleMap, kCellRanges);
    PlaceCellsAndClearBattleWords();
    for (int i = 0; i < kMapCells; ++i) ApplyTerrainValues(battleMap[i]);
    return 0;
}

int FindCastleCell() {
    for (int i = 0; i < kMapCells; ++i) {
        if (battleMap[i].terrain == terrainCastle) return i;
    }
    return -1;
}

void MakeOpenFieldMap(int siege) {
    std::memset(battleMap, 0, sizeof battleMap);
    PlaceCellsAndClearBattleWords();
    for (int i = 0; i < kMapCells; ++i) battleMap[i].terrain = kOpenFieldTerrain;
    if (siege != 0) battleMap[kMapCells / 2].terrain = terrainCastle;
    for (int i = 0; i < kMapCells; ++i) ApplyTerrainValues(battleMap[i]);
}

int LoadBattleMap(int number, int siege) {
    if (LoadUsableMap(number, siege)) return number;
    const int fallback = siege != 0 ? kFallbackSiegeMap : kFallbackFieldMap;
    if (fallback != number && LoadUsableMap(fallback, siege)) return fallback;
    char text[64];
    std::snprintf(text, sizeof text, "mdata\\map%d.datが読めません", number);
    ShowMessage(text);
    MakeOpenFieldMap(siege);
    return 0;
}
