// The battle map: 23 x 23 cells of 32 x 32 pixels, read whole from a map file
// (mdata\mapN.dat) and then written by the battle itself: who stands where,
// the castle on its cell and the two sides' bases.
#pragma once

#include <cstdint>

// Cell i lies in column i % 23 and row i / 23; its neighbours are i - 1,
// i + 1, i - 23 and i + 23.
const int kMapColumns = 23;
const int kMapCells = kMapColumns * kMapColumns;  // cells 0..528 make up the map
// The file and the table hold one more record, read and never used.
const int kBattleMapRecords = 530;
const int kCellPixels = 32;

// Terrain codes the rules single out; the terrain of a cell decides its move
// cost, its defence and whether it is water. Codes 4 and 6 are water, 5 and
// 6 are never deployment cells, 10 and 11 may be plundered.
enum TerrainCode : int32_t {
    terrainImpassable = 0,
    terrainCastle = 8,   // the castle cell: the defenders' base in a siege
    terrainTown = 10,    // "町": plunder takes trade and smithing
    terrainFields = 11,  // "田畑": plunder takes farming and horses
    terrainBase = 15,    // a side's base cell; units on it recover
};
// Codes 0..17 have the values below; any other code keeps the file's.
const int kTerrainCodes = 18;

struct TerrainValues {
    int32_t moveCost;        // movement points to enter, 0 = impassable
    int32_t defencePercent;  // defence of a unit on the cell, percent
    int32_t water;           // 1: engagements there are naval
};
const TerrainValues kTerrainValues[kTerrainCodes] = {
    {0, 100, 0}, {2, 100, 0}, {3, 110, 0}, {4, 110, 0}, {2, 100, 1}, {4, 80, 0},
    {4, 100, 1}, {2, 100, 0}, {0, 125, 0}, {4, 115, 0}, {3, 110, 0}, {3, 80, 0},
    {3, 100, 0}, {3, 100, 0}, {3, 100, 0}, {3, 115, 0}, {4, 110, 0}, {2, 100, 0},
};

const int kCellTileLayers = 6;

// One record of the map file as it lies there.
struct BattleMapCell {
    int32_t reserved0;
    int32_t x;                      // pixel x of the left edge, column * 32
    int32_t y;                      // pixel y of the top edge, row * 32
    int32_t tiles[kCellTileLayers]; // mapTileRects index per layer; 0 ground, 5 carries a base's flag
    int32_t terrain;                // TerrainCode, a terrainNames index
    int32_t castle;                 // castle id on the castle cell, else 0
    int32_t occupant;               // battle unit id standing here, 0 none
    int32_t moveCost;               // movement points to enter, 0 = impassable
    int32_t defencePercent;         // "効果" defence of a unit here, percent
    int32_t castleDefence;          // "防御" left to the castle on the castle cell
    int32_t castleDefenceMax;       // the castle's defence at deployment
    int32_t water;                  // 1 on water: engagements here are naval
    int32_t reserved17[5];
};
static_assert(sizeof(BattleMapCell) == 88, "BattleMapCell is a map file record");

extern BattleMapCell battleMap[kBattleMapRecords];

inline bool IsValidBattleMapCellId(int id) { return id >= 0 && id < kBattleMapRecords; }
// 1 for the cells that make up the map, 0..528; the last record is never a cell.
inline bool IsMapCell(int i) { return i >= 0 && i < kMapCells; }
// Every cell index that comes from a record or the pointer goes through this
// before it indexes the map: a cell off the map counts as cell 0.
inline int ClampCellIndex(int i) { return IsMapCell(i) ? i : 0; }

// The map a battle falls back on when its own map cannot be read.
const int kFallbackFieldMap = 1;
const int kFallbackSiegeMap = 50;

// battle_map.cpp
// Reads mdata\map<number>.dat whole into battleMap, brings its words into
// range (tiles and terrain naming no slot become 0; costs and defences their
// nearest bound), places every cell by its index, clears what only the
// battle writes (castle, occupant, castle defence) and sets every cell's move
// cost, defence and water from its terrain. 0, or -1 when the file is
// missing or short: the map in place then stays as it was.
int LoadBattleMapFile(int number);
// The first castle cell (terrain 8) of the map, -1 when there is none.
int FindCastleCell();
// The map a battle is fought on: map number, else map 1 (a field battle) or
// 50 (siege 1), else, after a message naming the file, an open field made
// here (terrain 1, a castle cell at the centre for a siege). A siege map
// without a castle cell counts as unreadable. Never the last battle's map.
// Returns the number of the map loaded, 0 for the open field.
int LoadBattleMap(int number, int siege);
// The open field of terrain 1 everywhere, one castle cell at the centre for
// a siege.
void MakeOpenFieldMap(int siege);
