// The battle maps of the built sample world, read the way the battle reads
// them: every map a scenario can send an army to exists, and each of them is
// fit to fight on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "world/battle_map.h"
#include "world/castle.h"

namespace battle_maps_test {

// Folder of the built sample world, set at build time by the TORVANE_SAMPLE_WORLD_DIR definition.
const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;
// Cells where armies enter the field; each must be passable, dry and reachable from the top entry.
const int kEntries[4] = {80, 448, 256, 272};  // top, bottom, left, right
// The cell every siege map must hold its one castle at; its four neighbours must be reachable.
const int kCastleCell = 264;

std::string MapPath(int number) { return kWorld + "/mdata/map" + std::to_string(number) + ".dat"; }

// Map 1 is taken as the sign that the world was built; each test asserts it.
bool WorldBuilt() { return std::filesystem::exists(MapPath(1)); }

// Reads a map file and applies the terrain table as loading does.
bool LoadMap(int number, std::vector<BattleMapCell>& cells) {
    // A file shorter than kBattleMapRecords cells fails the read and gives false; only the first
    // kMapCells records are grid cells, and a terrain code out of range keeps the file's own
    // values.
    cells.assign(kBattleMapRecords, BattleMapCell{});
    std::ifstream in(MapPath(number), std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(cells.data()), sizeof(BattleMapCell) * kBattleMapRecords)) return false;
    for (int i = 0; i < kMapCells; ++i) {
        int t = cells[i].terrain;
        if (t < 0 || t >= kTerrainCodes) continue;
        cells[i].moveCost = kTerrainValues[t].moveCost;
        cells[i].defencePercent = kTerrainValues[t].defencePercent;
        if (kTerrainValues[t].water) cells[i].water = 1;
    }
    return true;
}

// Breadth-first flood from cell from across the four neighbours; a cell with moveCost 0 or less
// stops it, and with dryOnly so does water. The start cell is marked without being checked, and
// the result is true for each reached cell.
std::vector<bool> Reach(const std::vector<BattleMapCell>& cells, int from, bool dryOnly) {
    std::vector<bool> seen(kMapCells, false);
    std::vector<int> queue{from};
    seen[from] = true;
    for (size_t k = 0; k < queue.size(); ++k) {
        int i = queue[k];
        // Left and right neighbours become -1 at a row's edge, so the first cell of a row never
        // links to the last cell of the row above; up and down are caught by the bounds test.
        const int next[4] = {i % kMapColumns > 0 ? i - 1 : -1, i % kMapColumns < kMapColumns - 1 ? i + 1 : -1,
                             i - kMapColumns, i + kMapColumns};
        for (int j : next) {
            if (j < 0 || j >= kMapCells || seen[j] || cells[j].moveCost <= 0 || (dryOnly && cells[j].water)) continue;
            seen[j] = true;
            queue.push_back(j);
        }
    }
    return seen;
}

// Map numbers the scenarios name: castles' siege maps and roads' maps, plus
// the game's own fallbacks.
std::set<int> NamedMaps() {
    // Maps 1, 2 and 50 are counted whatever the scenarios hold.
    std::set<int> named{1, 2, 50};
    std::vector<Castle> castleTable(kCastleSlots);
    std::vector<int32_t> links(static_cast<size_t>(kCastleSlots) * kCastleSlots);
    // A scenario folder whose castle or road file is missing or short is skipped.
    for (int s : {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24}) {
        std::string folder = kWorld + "/sdata/sdata" + std::to_string(s);
        std::ifstream castleFile(folder + "/sdata11.dat", std::ios::binary);
        std::ifstream linkFile(folder + "/sdata06.dat", std::ios::binary);
        if (!castleFile.read(reinterpret_cast<char*>(castleTable.data()), sizeof(Castle) * kCastleSlots) ||
            !linkFile.read(reinterpret_cast<char*>(links.data()), sizeof(int32_t) * links.size()))
            continue;
        for (int c = 1; c <= kLastCastle; ++c) {
            if (castleTable[c].exists <= 0) continue;
            if (castleTable[c].siegeMap > 0) named.insert(castleTable[c].siegeMap);
            // links is a kCastleSlots by kCastleSlots table in row order; a positive entry at (c,
            // k) is a map number for the road between the two castles.
            for (int k = 1; k <= kLastCastle; ++k)
                if (links[static_cast<size_t>(c) * kCastleSlots + k] > 0) named.insert(links[static_cast<size_t>(c) * kCastleSlots + k]);
        }
    }
    return named;
}

TEST(SampleBattleMaps, EveryMapAScenarioNamesIsAWholeMapFile) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world in " << kWorld;
    // A missing map would silently keep the previous battle's map.
    for (int n : NamedMaps()) {
        std::error_code ec;
        // With an error_code, file_size returns the largest uintmax_t instead of throwing when the
        // file is missing, so a missing map fails this check as one of the wrong size.
        EXPECT_EQ(std::filesystem::file_size(MapPath(n), ec), 46640u) << "map " << n;
    }
}

TEST(SampleBattleMaps, EveryMapIsFitToFightOn) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world in " << kWorld;
    std::vector<BattleMapCell> cells;
    int maps = 0;
    for (int n = 1; n <= 99; ++n) {
        if (!std::filesystem::exists(MapPath(n))) continue;
        ++maps;
        ASSERT_TRUE(LoadMap(n, cells)) << "map " << n;
        // Map numbers from 50 up are siege maps here.
        bool siege = n >= 50;
        int castleCells = 0;
        int firstCastle = -1;
        for (int i = 0; i < kMapCells; ++i) {
            // Cell i must sit at column i % kMapColumns and row i / kMapColumns, scaled by
            // kCellPixels.
            ASSERT_EQ(cells[i].x, (i % kMapColumns) * kCellPixels) << "map " << n << " cell " << i;
            ASSERT_EQ(cells[i].y, (i / kMapColumns) * kCellPixels) << "map " << n << " cell " << i;
            ASSERT_GE(cells[i].terrain, 0);
            ASSERT_LT(cells[i].terrain, kTerrainCodes);
            // The post-increment test records only the first castle cell's index.
            if (cells[i].terrain == terrainCastle && castleCells++ == 0) firstCastle = i;
        }
        // The first castle cell becomes the defenders' base.
        EXPECT_EQ(castleCells, siege ? 1 : 0) << "map " << n;
        if (siege) {
            EXPECT_EQ(firstCastle, kCastleCell) << "map " << n;
        }
        EXPECT_EQ(cells[0].moveCost, 0) << "map " << n << ": cell 0 means no cell";
        // One flood from the top entry with water allowed; every other entry must lie in it.
        std::vector<bool> reach = Reach(cells, kEntries[0], false);
        for (int e : kEntries) {
            int t = cells[e].terrain;
            EXPECT_TRUE(cells[e].moveCost > 0 && t != 5 && t != 6 && cells[e].water == 0) << "map " << n << " entry " << e;
            EXPECT_TRUE(reach[e]) << "map " << n << ": entry " << e << " cut off";
        }
        if (siege) {
            // All four sides open, so attackers can surround the castle.
            for (int s : {kCastleCell - kMapColumns, kCastleCell + kMapColumns, kCastleCell - 1, kCastleCell + 1})
                EXPECT_TRUE(reach[s]) << "map " << n << ": castle side " << s;
        }
    }
    EXPECT_GE(maps, 3);
}

TEST(SampleBattleMaps, TheWaterRoadMapPutsWaterBetweenTheArmies) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world in " << kWorld;
    std::vector<BattleMapCell> cells;
    ASSERT_TRUE(LoadMap(2, cells));
    // Armies come in from opposite edges: top against bottom, left against right.
    EXPECT_FALSE(Reach(cells, kEntries[0], true)[kEntries[1]]);
    EXPECT_FALSE(Reach(cells, kEntries[2], true)[kEntries[3]]);
    EXPECT_TRUE(Reach(cells, kEntries[0], false)[kEntries[1]]);
    ASSERT_TRUE(LoadMap(1, cells));
    for (int i = 0; i < kMapCells; ++i) EXPECT_EQ(cells[i].water, 0) << "map 1 is the land-road map; cell " << i;
}

}  // namespace battle_maps_test
