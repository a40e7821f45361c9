#include "world/random_scenario.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/kit.h"
#include "kit/shift_jis.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_data.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/record_upkeep.h"
#include "world/scenario_loader.h"
#include "world/table_file.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"
#include "world/world_tables.h"

namespace {

// --- the placement grid ------------------------------------------------------

// 40 x 40 pixel cells over the 3200 x 1280 land picture, 80 to a row.
const int kCellSize = 40;
const int kGridColumns = 80;
const int kGridRows = 32;
const int kGridCells = kGridColumns * kGridRows;
const int kLandWidth = kGridColumns * kCellSize;
const int kLandHeight = kGridRows * kCellSize;

struct GridCell {
    int32_t used;    // water, the map's edge, or a castle stands here
    int32_t x, y;    // top-left corner on the map
    int32_t water;
    int32_t castle;  // the castle placed here, 0 none
};
GridCell grid[kGridCells];

const int32_t kCastleCounts[4] = {kMostRandomCastles, 200, 150, 100};
const int32_t kPersonTargets[4] = {0, 300, 600, 900};
const int kCastleSlotsPerPass = 350;
const int kPlacementPasses = 9;  // five road passes, two joins and two traces
const int kTraceSteps = 30;
const int kWaterPointsForFerry = 10;
// The first ints of a castle record that a placement or a new draw rewrites.
const size_t kCastleDrawnWords = 80;

const char* const kPowerKindSuffixes[6] = {"御所", "国人衆", "忍衆", "水軍衆", "町衆", "一向宗"};
const int32_t kPopulationByScale[4] = {60000, 80000, 100000, 120000};
const int32_t kTrainingByQuality[3] = {80, 50, 110};
const char* const kNoName = "－－－－－－－－";

int Draw(int n) { return KitRand() % n; }

int CountCastlesOnMap() {
    int n = 0;
    for (int c = 1; c <= kLastCastle; ++c) n += IsCastleOnMap(c) ? 1 : 0;
    return n;
}

void LinkCastles(int a, int b, int32_t value) {
    castleLinks[a][b] = value;
    castleLinks[b][a] = value;
}

// An id from a record that names no person stands for none.
int PersonOrNone(int id) { return IsValidPersonId(id) ? id : 0; }

bool IsInPlay(int p) { return persons[p].state == personActive; }
bool IsBasePerson(int p) { return persons[p].birthYear > 0; }

// --- progress window -----------------------------------------------------------

void BeginProgress(int steps, int interval) {
    uiState.loadDone = 0;
    uiState.loadTotal = steps;
    uiState.loadCountdown = 0;
    uiState.loadInterval = interval;
}

void TickCastlePass() {
    for (int c = 0; c < kCastleSlotsPerPass; ++c) ShowLoadingProgress("城設定処理中です。");
}

// --- files ------------------------------------------------------------------------

// A file shorter than its table would leave the rest as it was: as unusable as a missing one.
bool IsWholeFile(const char* name, size_t size) {
    FILE* f = OpenGameFile(name, "rb");
    if (f == nullptr) return false;
    bool whole = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= static_cast<long>(size);
    std::fclose(f);
    return whole;
}

// One of scenario 8's tables; "sNNファイルがありません" when missing or short.
bool ReadScenarioEightTable(int file, void* table, size_t size) {
    char name[48];
    std::snprintf(name, sizeof name, "sdata\\sdata%d\\sdata%02d.dat", kRandomScenarioSource, file);
    if (!IsWholeFile(name, size) || ReadTableImage(name, table, size) != kTableRead) {
        char message[64];
        std::snprintf(message, sizeof message, "s%02d%s", file, "ファイルがありません");
        ShowMessage(message);
        return false;
    }
    return true;
}

// LoadBasePersonData reports a missing file itself but reads on; the world
// is built only on the whole base data.
bool IsBasePersonDataWhole() {
    const size_t sizes[6] = {sizeof persons, sizeof familyNames, sizeof givenNames,
                             sizeof personSkills, sizeof personItems, sizeof affinity};
    for (int file = 0; file < 6; ++file) {
        char name[32];
        std::snprintf(name, sizeof name, "data\\data%02d.dat", file);
        if (!IsWholeFile(name, sizes[file])) return false;
    }
    return true;
}

// --- castles placed at random ------------------------------------------------------

int CellAt(int x, int y) {
    if (x < 0 || y < 0) return 0;
    const int cell = x / kCellSize + kGridColumns * (y / kCellSize);
    return cell >= 0 && cell < kGridCells ? cell : 0;
}

// Any pixel the picture cannot give counts as land.
void ReadLandPixel(int image, int x, int y, int* r, int* g) {
    int b = 255, a = 255;
    *r = 255;
    *g = 255;
    if (GetPixelImageColor(image, x, y, r, g, &b, &a) != 0) {
        *r = 255;
        *g = 255;
    }
}

void BuildGrid(int image) {
    for (int k = 0; k < kGridCells; ++k) {
        GridCell& cell = grid[k];
        cell = GridCell{};
        cell.x = kCellSize * (k % kGridColumns);
        cell.y = kCellSize * (k / kGridColumns);
        int r, g;
        ReadLandPixel(image, cell.x, cell.y, &r, &g);
        if (r < 60 && g < 70) {
            cell.water = 1;
            cell.used = 1;
        }
        if (cell.x == 0 || cell.y == 0) cell.used = 1;
    }
}

void TakeCell(int k, int castle) {
    grid[k].used = 1;
    grid[k].castle = castle;
    castles[castle].mapX = grid[k].x;
    castles[castle].mapY = grid[k].y;
}

void PlaceCastle(int castle) {
    castles[castle].exists = 1;
    for (int tries = 0; tries < 1000; ++tries) {
        const int k = Draw(kGridCells);
        if (grid[k].used == 0) {
            TakeCell(k, castle);
            return;
        }
    }
    for (int k = 0; k < kGridCells; ++k) {
        if (grid[k].used == 0) {
            TakeCell(k, castle);
            return;
        }
    }
    // No land left: the castle keeps (0, 0).
}

void LinkNearestCastle(int a) {
    int nearest = 0;
    int best = 0;
    for (int i = 1; i <= kLastCastle && IsCastleOnMap(i); ++i) {
        if (i == a || castleLinks[a][i] > 0) continue;
        const int d = ManhattanDistance(castles[a].mapX, castles[a].mapY, castles[i].mapX, castles[i].mapY);
        if (nearest == 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest != 0) LinkCastles(a, nearest, kLandRoad);
}

// Road networks as disjoint sets of castles.
int32_t networkOf[kCastleSlots];

int FindNetwork(int c) {
    while (networkOf[c] != c) {
        networkOf[c] = networkOf[networkOf[c]];
        c = networkOf[c];
    }
    return c;
}

void MergeNetworks(int a, int b) {
    a = FindNetwork(a);
    b = FindNetwork(b);
    if (a < b) networkOf[b] = a;
    if (b < a) networkOf[a] = b;
}

// The road networks that hold a castle of the map.
int CountNetworks() {
    int count = 0;
    for (int c = 1; c <= kLastCastle; ++c) count += IsCastleOnMap(c) && FindNetwork(c) == c ? 1 : 0;
    return count;
}

// Castles by the grid cell of their position, for the nearest-castle search.
int32_t cellFirstCastle[kGridCells];
int32_t nextCastleInCell[kCastleSlots];

void BucketCastles() {
    for (int32_t& first : cellFirstCastle) first = 0;
    for (int c = kLastCastle; c >= 1; --c) {
        if (!IsCastleOnMap(c)) continue;
        const int k = CellAt(castles[c].mapX, castles[c].mapY);
        nextCastleInCell[c] = cellFirstCastle[k];
        cellFirstCastle[k] = c;
    }
}

// Nearest castle of another network, searched ring by ring of cells outward;
// ties to the lower id. 0 when every castle is in a's network.
int FindNearestForeignCastle(int a, int* distance) {
    const int cx = CellAt(castles[a].mapX, castles[a].mapY) % kGridColumns;
    const int cy = CellAt(castles[a].mapX, castles[a].mapY) / kGridColumns;
    const int home = FindNetwork(a);
    int best = 0;
    int bestDistance = 0;
    for (int d = 0; d <= kGridColumns + kGridRows; ++d) {
        // A castle d rings away stands at least this far, wherever in its cell.
        if (best != 0 && kCellSize * (d - 2) > bestDistance) break;
        for (int dx = -d; dx <= d; ++dx) {
            const int dy = d - std::abs(dx);
            for (int side = 0; side < (dy == 0 ? 1 : 2); ++side) {
                const int x = cx + dx;
                const int y = cy + (side == 0 ? dy : -dy);
                if (x < 0 || x >= kGridColumns || y < 0 || y >= kGridRows) continue;
                for (int c = cellFirstCastle[x + kGridColumns * y]; c != 0; c = nextCastleInCell[c]) {
                    if (c == a || FindNetwork(c) == home) continue;
                    const int dist = ManhattanDistance(castles[a].mapX, castles[a].mapY,
                                                       castles[c].mapX, castles[c].mapY);
                    if (best == 0 || dist < bestDistance || (dist == bestDistance && c < best)) {
                        best = c;
                        bestDistance = dist;
                    }
                }
            }
        }
    }
    *distance = bestDistance;
    return best;
}

// The last resort after the joins near each castle: a network they left
// apart (a pair of castles whose only road is their own, or one far from
// every other) would be a corner of the land no army ever reaches. Every
// network is joined to its nearest neighbour by a road between their two
// nearest castles, round after round, until one network holds every castle;
// the search stays near-linear in the castles.
void JoinRemainingNetworks() {
    for (int c = 0; c < kCastleSlots; ++c) networkOf[c] = c;
    for (int a = 1; a <= kLastCastle; ++a) {
        if (!IsCastleOnMap(a)) continue;
        for (int b = a + 1; b <= kLastCastle; ++b) {
            if (castleLinks[a][b] > 0 && IsCastleOnMap(b)) MergeNetworks(a, b);
        }
    }
    BucketCastles();
    int32_t bestFrom[kCastleSlots], bestTo[kCastleSlots], bestDistance[kCastleSlots];
    // One network left: no castle has a foreign one to search for.
    while (CountNetworks() > 1) {
        for (int c = 0; c < kCastleSlots; ++c) bestFrom[c] = 0;
        bool joined = false;
        for (int a = 1; a <= kLastCastle; ++a) {
            if (!IsCastleOnMap(a)) continue;
            int d = 0;
            const int b = FindNearestForeignCastle(a, &d);
            if (b == 0) continue;
            const int net = FindNetwork(a);
            if (bestFrom[net] == 0 || d < bestDistance[net]) {
                bestFrom[net] = a;
                bestTo[net] = b;
                bestDistance[net] = d;
            }
        }
        for (int net = 1; net <= kLastCastle; ++net) {
            if (bestFrom[net] == 0) continue;
            const int a = bestFrom[net];
            const int b = bestTo[net];
            if (FindNetwork(a) == FindNetwork(b)) continue;
            LinkCastles(a, b, kLandRoad);
            MergeNetworks(a, b);
            joined = true;
        }
        if (!joined) return;
    }
}

// How far a castle looks for road networks to join.
const int kJoinReach = 1600;

// A set of castle ids, a bit each.
const int kCastleSetWords = (kCastleSlots + 63) / 64;
struct CastleSet {
    uint64_t words[kCastleSetWords] = {};
    bool Has(int c) const { return (words[c / 64] >> (c % 64) & 1) != 0; }
    void Add(int c) { words[c / 64] |= uint64_t{1} << (c % 64); }
    void Remove(int c) { words[c / 64] &= ~(uint64_t{1} << (c % 64)); }
};

// The castles on the map and the roads between them, as the road searches
// read castleLinks: bit k of leadsTo[c] when a road leads from c to castle k
// and k stands on the map. Kept beside castleLinks while roads are added.
struct RoadMap {
    CastleSet onMap;
    CastleSet leadsTo[kCastleSlots];
};

// The road map of the joins near each castle.
RoadMap roadMap;

void ReadRoadMap(RoadMap& roads) {
    roads = RoadMap{};
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c)) roads.onMap.Add(c);
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        for (int k = 1; k <= kLastCastle; ++k) {
            if (castleLinks[c][k] > 0 && roads.onMap.Has(k)) roads.leadsTo[c].Add(k);
        }
    }
}

// A land road between two castles, in castleLinks and in the road map.
void LinkCastlesByLand(int a, int b, RoadMap& roads) {
    LinkCastles(a, b, kLandRoad);
    if (roads.onMap.Has(b)) roads.leadsTo[a].Add(b);
    if (roads.onMap.Has(a)) roads.leadsTo[b].Add(a);
}

// Marks (1) the castles a chain of two roads or more leads to from castle
// from, through castles of any owner and never through from again; the
// others 0. A castle joined to from by its own road alone is not reached.
void MarkChainReachable(int from, const RoadMap& roads, int32_t* reached) {
    // The road networks of the map without castle from, and how many of
    // from's roads lead into each. A network is every castle its first
    // castle reaches by road without passing through from or an earlier
    // network: the order of the search within it does not matter.
    int32_t network[kCastleSlots] = {};
    int32_t roadsInto[kCastleSlots] = {};
    int32_t stack[kCastleSlots];
    CastleSet unmarked = roads.onMap;
    unmarked.Remove(from);
    int networks = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!unmarked.Has(c)) continue;
        network[c] = ++networks;
        unmarked.Remove(c);
        int top = 0;
        stack[top++] = c;
        while (top > 0) {
            const CastleSet& next = roads.leadsTo[stack[--top]];
            for (int w = 0; w < kCastleSetWords; ++w) {
                uint64_t found = next.words[w] & unmarked.words[w];
                unmarked.words[w] &= ~found;
                for (; found != 0; found &= found - 1) {
                    const int k = 64 * w + std::countr_zero(found);
                    network[k] = networks;
                    stack[top++] = k;
                }
            }
        }
    }
    for (int k = 1; k <= kLastCastle; ++k) {
        if (k != from && network[k] != 0 && castleLinks[from][k] > 0) ++roadsInto[network[k]];
    }
    for (int c = 0; c < kCastleSlots; ++c) {
        reached[c] = 0;
        if (c == from || network[c] == 0) continue;
        // The way in must be another road of from than the one to c itself.
        const int ways = roadsInto[network[c]] - (castleLinks[from][c] > 0 ? 1 : 0);
        reached[c] = ways > 0 ? 1 : 0;
    }
}

// A road from castle g to the castle nearest to it among a and those a
// reaches by two roads or more (marked in fromA); the first found wins a tie.
void LinkToNearestOfNetwork(int a, int g, const int32_t* fromA, RoadMap& roads) {
    int nearest = 0;
    int best = 0;
    for (int k = 1; k <= kLastCastle; ++k) {
        if (!IsCastleOnMap(k) || k == g || (k != a && fromA[k] == 0)) continue;
        const int d = CastleDistance(g, k);
        if (nearest == 0 || d < best) {
            nearest = k;
            best = d;
        }
    }
    if (nearest != 0) LinkCastlesByLand(g, nearest, roads);
}

enum TraceMode { traceThroughCastles = 0, traceOverWater = 1 };

// Walks each road of castle a in thirty steps: a road that runs through a
// third castle's cell goes; one that runs mostly over water becomes a ferry.
void TraceCastleRoads(int a, int mode, int image) {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c) || c == a || castleLinks[a][c] <= 0) continue;
        int x = castles[a].mapX + 10;
        int y = castles[a].mapY + 10;
        const int tx = castles[c].mapX + 10;
        const int ty = castles[c].mapY + 10;
        const int stepX = std::abs(tx - x) / kTraceSteps;
        const int stepY = std::abs(ty - y) / kTraceSteps;
        int waterPoints = 0;
        for (int step = 0; step < kTraceSteps; ++step) {
            x = x < tx ? (x + stepX < tx ? x + stepX : tx) : (x - stepX > tx ? x - stepX : tx);
            y = y < ty ? (y + stepY < ty ? y + stepY : ty) : (y - stepY > ty ? y - stepY : ty);
            if (mode == traceThroughCastles) {
                const int other = grid[CellAt(x, y)].castle;
                if (other != 0 && other != a && other != c) {
                    LinkCastles(a, c, 0);
                    break;
                }
            } else {
                int r, g;
                ReadLandPixel(image, x, y, &r, &g);
                if (r < 50 || g < 50) ++waterPoints;
            }
            if (x == tx && y == ty) break;
        }
        if (mode == traceOverWater && waterPoints >= kWaterPointsForFerry) LinkCastles(a, c, kWaterRoad);
    }
}

// Castle names for a random map: the names of true castles ("城") are
// moved forward into the slots 1 to 299 that hold other names.
void GatherCastleNames() {
    for (int a = 1; a < 300; ++a) {
        if (ContainsText("城", castleNames[a])) continue;
        for (int b = a + 1; b <= kLastCastle; ++b) {
            if (!ContainsText("城", castleNames[b])) continue;
            CopyText(castleNames[a], castleNames[b]);
            CopyText(castleNames[b], kNoName);
            break;
        }
    }
}

// --- castles' values ------------------------------------------------------------

bool HasWaterRoad(int c) {
    for (int i = 1; i <= kLastCastle; ++i) {
        if (castleLinks[c][i] == kWaterRoad) return true;
    }
    return false;
}

void RandomizeCastle(int c) {
    Castle& castle = castles[c];
    const int32_t x = castle.mapX;
    const int32_t y = castle.mapY;
    std::memset(reinterpret_cast<int32_t*>(&castle) + 1, 0, (kCastleDrawnWords - 1) * sizeof(int32_t));
    castle.mapX = x;
    castle.mapY = y;
    const int quality = Draw(3000);
    castle.troopQuality = quality > 2899 ? qualityStrong : quality > 2499 ? qualityWeak : qualityNormal;
    const int scale = Draw(10000);
    castle.scale = scale > 9949 ? scaleHuge : scale > 9499 ? scaleLarge : scale > 7999 ? scaleMedium : scaleSmall;
    castle.specialty = Draw(6000) / 1000;
    if (Draw(10000) > 9800) castle.hasMine = 1;
    if (Draw(10000) > 5000 && HasWaterRoad(c)) castle.hasTradePort = 1;
}

void RandomizeAllCastles() {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c)) RandomizeCastle(c);
    }
}

void DevelopRandomCastle(int c) {
    Castle& castle = castles[c];
    const int s = castle.scale >= 0 && castle.scale <= 3 ? castle.scale : 0;
    castle.population = kPopulationByScale[s];
    castle.publicOrder = 50 + 5 * Draw(9);
    castle.agriculture = 1500;
    castle.commerce = 1000;
    castle.defense = 1000;
    castle.smithing = 0;
    castle.ranch = 0;
    switch (castle.specialty) {
        case specialtyAgriculture: castle.agriculture += 1000; break;
        case specialtyCommerce: castle.commerce += 1000; break;
        case specialtyDefence: castle.defense += 1000; break;
        case specialtySmithing: castle.smithing += 1000; break;
        case specialtyPasture: castle.ranch += 1000; break;
        default: break;
    }
    if (s >= 1) {
        castle.agriculture += 300 * s;
        castle.commerce += 300 * s;
        castle.defense += 500 * s;
        if (castle.smithing > 0) castle.smithing += 300 * s;
        if (castle.ranch > 0) castle.ranch += 300 * s;
    }
    castle.population += 100 * (Draw(201) - 100);
    castle.agriculture += 10 * (Draw(21) - 10);
    castle.commerce += 10 * (Draw(21) - 10);
    castle.defense += 10 * (Draw(21) - 10);
    if (castle.smithing > 0) castle.smithing += 10 * (Draw(21) - 10);
    if (castle.ranch > 0) castle.ranch += 10 * (Draw(21) - 10);
    castle.siegeMap = 50;
    if (castle.house == 0) return;
    castle.gold = 10000 + 5000 * s + 500 * Draw(21);
    castle.provisions = 30000 + 15000 * s + 500 * Draw(21);
    castle.troops = 2000 + 1000 * s + 100 * Draw(11);
    const int quality = castle.troopQuality >= 0 && castle.troopQuality <= 2 ? castle.troopQuality : 0;
    castle.training = kTrainingByQuality[quality] + Draw(11);
    castle.horses = (castle.specialty == specialtyPasture ? 1500 : 500) + castle.ranch;
    castle.guns = (castle.specialty == specialtySmithing ? 500 : 100) + castle.smithing;
    castle.warships = castle.hasTradePort == 1 ? 5 : 0;
    castle.popularSupport = 50 + 5 * Draw(9);
    castle.guard = 40 + 5 * Draw(7);
    castle.intelligence = 40 + 5 * Draw(7);
}

// --- persons and houses -------------------------------------------------------------

void ChooseAppearingPersons(const RandomScenarioSettings& settings) {
    if (settings.personsAppearing <= 0 || settings.personsAppearing > 3) {
        for (int p = 1; p < personLimit; ++p) {
            if (IsBasePerson(p)) persons[p].state = personActive;
        }
    } else {
        int target = kPersonTargets[settings.personsAppearing];
        for (int p = 1; p < personLimit; ++p) target -= IsInPlay(p) ? 1 : 0;
        int draws = 0;
        do {
            const int p = Draw(1500) + 1;
            ++draws;
            if (IsBasePerson(p) && persons[p].state == personAbsent) {
                persons[p].state = personActive;
                --target;
            }
        } while (target > 0 && draws < 10000);
    }
    const int castleCount = CountCastlesOnMap();
    int firstCastle = 0;
    for (int c = kLastCastle; c >= 1; --c) {
        if (IsCastleOnMap(c)) firstCastle = c;
    }
    for (int p = 1; p < personLimit; ++p) {
        Person& person = persons[p];
        if (!IsBasePerson(p) || !IsInPlay(p)) continue;
        person.spouse = 0;
        int castle = firstCastle;
        for (int tries = 0; castleCount > 0 && tries < 100; ++tries) {
            const int c = Draw(castleCount) + 1;
            if (IsCastleOnMap(c)) {
                castle = c;
                break;
            }
        }
        person.location = castle;
        person.homeCastle = castle;
    }
}

bool CanFoundOrJoin(int p) {
    return IsInPlay(p) && persons[p].house == 0;
}

// A person in play and in no house, drawn among the first 1550; else the first in id order.
int DrawHouselessPerson() {
    for (int tries = 0; tries < 500; ++tries) {
        const int p = Draw(1550) + 1;
        if (CanFoundOrJoin(p)) return p;
    }
    for (int p = 1; p < personLimit; ++p) {
        if (CanFoundOrJoin(p)) return p;
    }
    return 0;
}

bool IsUnownedCastle(int c) { return IsCastleOnMap(c) && castles[c].house == 0; }

}  // namespace

int GrantHouseCastles(int h, int n) {
    const int head = houses[h].head;
    int home = 0;
    for (int tries = 0; tries < 300 && home == 0; ++tries) {
        const int c = Draw(350) + 1;
        if (IsUnownedCastle(c)) home = c;
    }
    for (int c = 1; c <= kLastCastle && home == 0; ++c) {
        if (IsUnownedCastle(c)) home = c;
    }
    if (home == 0) return 0;
    castles[home].house = h;
    castles[home].lord = head;
    persons[head].location = home;
    persons[head].homeCastle = home;
    --n;
    if (n <= 0) return n;

    int growth = 0;
    for (int i = 0; i < 5; ++i) {
        if (Draw(300) > 200) growth += Draw(600) / 100;
    }
    if (growth <= 0) return n;
    for (int pass = 0; pass < 100; ++pass) {
        // A pass that meets no unowned neighbour draws nothing: the rest would not either.
        bool metNeighbour = false;
        for (int k = 1; k <= kLastCastle; ++k) {
            if (!IsCastleOnMap(k) || castles[k].house != h) continue;
            for (int l = 1; l <= kLastCastle; ++l) {
                if (castleLinks[k][l] <= 0 || !IsUnownedCastle(l)) continue;
                metNeighbour = true;
                if (Draw(1000) >= 250) continue;
                castles[l].house = h;
                --growth;
                --n;
                if (growth <= 0 || n <= 0) return n;
            }
        }
        if (!metNeighbour) break;
    }
    return n;
}

namespace {

void RecruitHouseRetainers(int h) {
    const int head = houses[h].head;
    int count = 0;
    for (int i = 0; i < 5; ++i) count += Draw(500) / 100;
    int draws = 0;
    do {
        const int p = Draw(1550) + 1;
        ++draws;
        if (CanFoundOrJoin(p)) {
            Person& person = persons[p];
            person.house = h;
            person.status = statusRetainer;
            person.superior = head;
            person.location = persons[head].location;
            person.homeCastle = persons[head].location;
            --count;
        }
    } while (count > 0 && draws < 100);
}

void FoundRandomHouses() {
    int n = CountCastlesOnMap();
    for (int h = 1; h <= kLastScenarioHouse && n > 0; ++h) {
        const int head = DrawHouselessPerson();
        // Everyone in play already serves a house: no more heads.
        if (head == 0) break;
        Person& person = persons[head];
        person.house = h;
        person.status = statusDaimyo;
        person.grade = gradeHouseHead;
        houses[h].head = head;
        ConcatText(houseNames[h], familyNames[head], "家");
        houses[h].fame = Draw(3000);
        n = GrantHouseCastles(h, n);
        for (int k = 1; k <= kLastScenarioHouse; ++k) {
            if (houses[k].head <= 0) continue;
            houseRelations[h][k].friendship = kNeutralFriendship;
            houseRelations[k][h].friendship = kNeutralFriendship;
        }
    }
    for (int h = 1; h < 300; ++h) {
        if (houses[h].head > 0) RecruitHouseRetainers(h);
    }
}

// Whether following the superiors up from p comes back to the person: taking
// p as superior would make the two serve each other.
bool WouldServeInCircle(int person, int p) { return p == person || ChainOfSuperiorsReaches(p, person); }

void AttachMasterlessCompanions() {
    for (int i = 1; i < personLimit; ++i) {
        Person& person = persons[i];
        if (!IsInPlay(i) || person.status != statusMasterless || person.superior != 0) continue;
        if (Draw(1000) <= 700) continue;
        const int p = Draw(1550) + 1;
        if (!IsInPlay(p) || p == i || WouldServeInCircle(i, p)) continue;
        person.superior = p;
        person.house = HouseOrNone(persons[p].house);
        person.location = persons[p].location;
        person.homeCastle = persons[p].location;
        if (person.house != 0) person.status = statusRetainer;
    }
}

// --- local powers ---------------------------------------------------------------

bool HasPowerOfKindAt(int c, int kind, int except) {
    for (int q = 1; q < 300; ++q) {
        if (q != except && localPowers[q].kind == kind && localPowers[q].location == c) return true;
    }
    return false;
}

// The castle's name without a closing "城", read as at most eight double-byte characters.
void NamePowerAfterCastle(int p, int castle, int kind) {
    char base[kNameSize] = {};
    if (IsCastleOnMap(castle)) {
        const char* name = castleNames[castle];
        int used = 0;
        int lastStart = -1;
        while (name[used] != '\0' && used < 16) {
            const int width = IsShiftJisLeadByte(static_cast<unsigned char>(name[used])) && name[used + 1] != '\0' ? 2 : 1;
            if (used + width > 16) break;
            lastStart = used;
            used += width;
        }
        std::memcpy(base, name, used);
        if (lastStart >= 0 && std::strcmp(base + lastStart, "城") == 0) base[lastStart] = '\0';
    }
    ConcatText(powerNames[p], base, kPowerKindSuffixes[kind - 1]);
}

void SetUpRandomLocalPower(int p) {
    LocalPower& power = localPowers[p];
    power.scale = 1;
    for (int i = 0; i < 10; ++i) power.scale += Draw(3000) >= 2700 ? 1 : 0;
    int location = 0;
    for (int tries = 0; tries < 1000 && location == 0; ++tries) {
        const int c = Draw(300) + 1;
        if (IsCastleOnMap(c) && !HasPowerOfKindAt(c, power.kind, p)) location = c;
    }
    for (int c = 1; c <= kLastCastle && location == 0; ++c) {
        if (IsCastleOnMap(c) && !HasPowerOfKindAt(c, power.kind, p)) location = c;
    }
    power.location = location;
    if (power.kind == powerLocalSamurai || power.kind == powerPirates || power.kind == powerMonks) {
        power.troops = 3000 + 1000 * power.scale + 100 * Draw(30);
        power.training = 80;
        power.unitType = Draw(500) / 100;
    }
    for (int h = 1; h <= kLastHouse; ++h) {
        PowerRelation& relation = powerRelations[h][p];
        relation.friendship = kNeutralFriendship;
        if (houses[h].head > 0 && Draw(5000) >= 4000) relation.friendship += Draw(91) - 40;
    }
    NamePowerAfterCastle(p, location, power.kind);
}

void CreateRandomLocalPowers() {
    int n = CountCastlesOnMap() / 3;
    localPowers[1].kind = powerCourt;
    SetUpRandomLocalPower(1);
    int p = 2;
    do {
        localPowers[p].kind = Draw(4) + 2;
        SetUpRandomLocalPower(p);
        --n;
        ++p;
    } while (n > 0 && p < 300);
}

// --- persons settled ------------------------------------------------------------

int TroopCapOfGrade(int grade) {
    return grade >= 0 && grade < kClassLimitCount ? classLimits[grade] : 0;
}

int GradeByAge(int age) {
    if (age >= 45) return gradeSeniorElder;
    if (age >= 40) return gradeElder;
    if (age >= 35) return gradeCommander;
    if (age >= 30) return gradeSamuraiGeneral;
    return gradeFootCaptain;
}

void SettleRandomPerson(int i) {
    Person& person = persons[i];
    person.gold = 300;
    person.provisions = 0;
    person.fame = 0;
    person.horses = 0;
    person.guns = 0;
    person.merit = 0;
    person.achievement = 0;
    if (person.location == 0 && IsCastleOnMap(person.birthplace)) person.location = person.birthplace;
    if (!IsValidCastleId(person.location)) person.location = 0;
    person.house = HouseOrNone(person.house);
    person.superior = PersonOrNone(person.superior);
    person.dispatchingMaster = PersonOrNone(person.dispatchingMaster);
    const bool daimyo = person.status == statusDaimyo;
    if (daimyo) {
        person.superior = 0;
        person.dispatchingMaster = 0;
    }
    const int head = PersonOrNone(houses[person.house].head);
    if (person.superior != 0 && persons[person.superior].state == personDead) person.superior = head;
    if (person.dispatchingMaster != 0 && persons[person.dispatchingMaster].state == personDead) {
        person.dispatchingMaster = head;
    }
    if (person.dispatchingMaster == person.superior) person.dispatchingMaster = 0;

    if (person.house != 0) {
        if (person.status == statusMasterless) person.status = statusRetainer;
        int g = daimyo ? gradeHouseHead : GradeByAge(gameHeader.year - person.birthYear);
        const int above = person.dispatchingMaster != 0 ? person.dispatchingMaster : person.superior;
        if (g > 1 && !daimyo && above != 0 && persons[above].grade <= g &&
            persons[above].status != statusDaimyo) {
            g = persons[above].grade;
        }
        person.grade = g;
        const Castle& castle = castles[person.location];
        const int quality = castle.troopQuality >= 0 && castle.troopQuality <= 2 ? castle.troopQuality : 0;
        person.training = kTrainingByQuality[quality];
        if (castle.specialty == specialtySmithing) person.guns = TroopCapOfGrade(g) / 2;
        if (castle.specialty == specialtyPasture) person.horses = TroopCapOfGrade(g) / 2;
    } else {
        person.status = statusMasterless;
        person.grade = gradeNone;
        person.fief = 0;
    }
    if (person.sex == sexFemale) {
        person.troops = 0;
        person.training = 0;
        person.horses = 0;
        person.guns = 0;
        person.provisions = 0;
        person.fief = 0;
        person.grade = 0;
        person.merit = 0;
        person.achievement = 0;
    }
    ClampPersonValues(i);
}

// Stipends, fame and standing of everyone in play. A daimyo keeps his rank
// of house head and a masterless person none: only those who serve draw a
// rank from their achievement.
void EquipPersonsInPlay() {
    for (int i = 1; i < personLimit; ++i) {
        if (!IsBasePerson(i) || !IsInPlay(i)) continue;
        SettleRandomPerson(i);
        Person& person = persons[i];
        person.achievement = 0;
        if (person.house != 0) {
            person.fief = 820;
            person.gold = 400;
            person.influence = 100;
            if (GetVassalTier(i) >= 2 && person.status <= statusRetainer) person.fief /= 2;
            person.provisions = person.fief;
            person.troops = TroopCapOfGrade(gradeFootCaptain) / 2;
        }
        person.fame = Draw(2001);
        if (person.status >= statusRetainer && person.status <= statusCorpsCommander) {
            person.achievement = Draw(4001);
            person.grade = person.achievement / 1000;
        }
    }
}

bool ServesDirectly(int j, int lord) {
    const Person& q = persons[j];
    return (q.superior == lord && q.dispatchingMaster == 0) || q.dispatchingMaster == lord;
}

void BalanceLordFief(int i) {
    Person& person = persons[i];
    if (person.status == statusDaimyo) return;
    int balance = person.fief - TroopCapOfGrade(person.grade) * 12 / 10;
    for (int j = 1; j < personLimit; ++j) {
        if (j != i && ServesDirectly(j, i)) balance -= persons[j].fief;
    }
    for (int j = 1; j < personLimit && balance < 0; ++j) {
        if (j == i || !ServesDirectly(j, i) || persons[j].fief == 0) continue;
        person.fief += persons[j].fief;
        balance += persons[j].fief;
    }
}

bool Serves(const Person& q, int lord) {
    return lord != 0 && (q.superior == lord || q.dispatchingMaster == lord);
}

}  // namespace

void SetRandomAffinities() {
    const int last = 1549;
    for (int i = 1; i <= last; ++i) {
        const Person& pi = persons[i];
        const int s = PersonOrNone(pi.superior);
        const int m = PersonOrNone(pi.dispatchingMaster);
        for (int j = 1; j <= last; ++j) {
            int32_t& value = affinity[i][j];
            value = 50;
            const Person& pj = persons[j];
            if (pj.state == personDead || j == i) continue;
            // Fellows of one house only: house 0 is no house, so the
            // companions of one masterless leader stay strangers.
            if (pi.house != 0 && pi.house == pj.house && pj.superior != i && pj.dispatchingMaster != i) {
                if (Serves(pj, s)) value = 60;
                if (Serves(pj, m)) value = 60;
            }
            if (kinship[i][j] > 0) value += 15;
            const bool isLord = (s != 0 && j == s) || (m != 0 && j == m);
            if (s != 0 && j == s) value += 25;
            if (m != 0 && j == m) value += 25;
            if (isLord && pi.status == statusCastleLord) value += 10;
            if (isLord && pi.status == statusCorpsCommander) value += 20;
            if (pj.superior == i) value += 25;
            if (pj.dispatchingMaster == i) value += 25;
            if (Draw(2500) > 2400) value += Draw(71) - 25;
            SyncPersonRelation(i, j);
        }
    }
}

namespace {

// --- the preparation every new world goes through ----------------------------

void PrepareWorld() {
    ShowLoadingProgress("人物設定処理中です。");
    PrepareScenarioPersons(basePersons);
    ShowLoadingProgress("城設定処理中です。");
    PrepareScenarioCastles();
    ShowLoadingProgress("大名設定処理中です。");
    for (int h = 0; h <= kLastHouse; ++h) {
        if (houses[h].head > 0) houses[h].established = 1;
    }
    std::memset(&houses[0], 0, 30 * sizeof(int32_t));
    std::memset(&castles[0], 0, 80 * sizeof(int32_t));
    SetNamelessCommanderAbilities();
    ValidateCastleLords();
    ShowLoadingProgress("城設定処理中です。");
    RecomputePosts();
    ShowLoadingProgress("人物設定処理中です。");
    ShowLoadingProgress("人物関係設定処理中です。");
    RecomputeAllPersonAbilities();
    RecountCastlePersonnel();
    ComputeAllCastleIncomes();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
    ShowLoadingProgress("設定処理中です。");
    uiState.loadDone = uiState.loadTotal - 1;
    ShowLoadingProgress("設定完了しました。");
}

}  // namespace

namespace {

void JoinCastleNetworksOf(int a, RoadMap& roads) {
    if (!IsCastleOnMap(a)) return;
    int32_t fromA[kCastleSlots];
    int32_t fromI[kCastleSlots];
    MarkChainReachable(a, roads, fromA);
    for (int i = 1; i <= kLastCastle; ++i) {
        if (!IsCastleOnMap(i) || i == a || castleLinks[a][i] > 0) continue;
        if (CastleDistance(a, i) >= kJoinReach || fromA[i] != 0) continue;
        MarkChainReachable(i, roads, fromI);
        int g = 0;
        int best = 0;
        for (int j = 1; j <= kLastCastle; ++j) {
            if (j == a || j == i || fromI[j] == 0) continue;
            const int d = CastleDistance(a, j);
            if (g == 0 || d < best) {
                g = j;
                best = d;
            }
        }
        if (g == 0) continue;
        LinkToNearestOfNetwork(a, g, fromA, roads);
        MarkChainReachable(a, roads, fromA);
    }
}

// JoinCastleNetworks for every castle in id order, the road map read once.
void JoinEveryCastlesNetworks() {
    ReadRoadMap(roadMap);
    for (int c = 1; c <= kLastCastle; ++c) JoinCastleNetworksOf(c, roadMap);
}

}  // namespace

void JoinCastleNetworks(int a) {
    ReadRoadMap(roadMap);
    JoinCastleNetworksOf(a, roadMap);
}

int PlaceCastlesRandomly(const RandomScenarioSettings& settings) {
    const int count = kCastleCounts[settings.castleCount >= 0 && settings.castleCount <= 3 ? settings.castleCount : 0];
    const int image = LoadPixelImage("gdata\\tizu01.gdat");
    int width = 0, height = 0;
    if (image <= 0 || GetPixelImageSize(image, &width, &height) != 0 || width < kLandWidth ||
        height < kLandHeight) {
        DeletePixelImage(image);
        ShowMessage("tizu01ファイルがありません");
        return 0;
    }
    for (int c = 0; c <= kLastCastle; ++c) {
        std::memset(&castles[c], 0, kCastleDrawnWords * sizeof(int32_t));
    }
    std::memset(castleLinks, 0, sizeof castleLinks);
    BuildGrid(image);
    for (int c = 1; c <= count && c <= kLastCastle; ++c) PlaceCastle(c);

    BeginProgress(kPlacementPasses * kCastleSlotsPerPass, 20);
    for (int pass = 0; pass < 5; ++pass) {
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsCastleOnMap(c)) continue;
            if (pass == 0 || Draw(500) >= 250) LinkNearestCastle(c);
        }
        TickCastlePass();
    }
    JoinEveryCastlesNetworks();
    TickCastlePass();
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c)) TraceCastleRoads(c, traceThroughCastles, image);
    }
    TickCastlePass();
    JoinEveryCastlesNetworks();
    JoinRemainingNetworks();
    TickCastlePass();
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        castles[c].mapX += Draw(11) - 5;
        castles[c].mapY += Draw(11) - 5;
        castles[c].mapX -= 8;
        castles[c].mapY -= 8;
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c)) TraceCastleRoads(c, traceOverWater, image);
    }
    TickCastlePass();
    DeletePixelImage(image);
    return 1;
}

int ReadRandomScenarioTables(const RandomScenarioSettings& settings) {
    ClearScenarioTables();
    BeginProgress(4, 0);
    ShowLoadingProgress("データを読み込んでいます。");
    // The relations of houses and powers come from no file here: they keep
    // what the game held, in range already, as do the tables no scenario holds.
    int clamped = kTablesNoScenarioHolds | tableHouseRelations | tablePowerRelations;
    LoadBasePersonData(&clamped);
    if (!IsBasePersonDataWhole()) return 0;
    ShowLoadingProgress("データを読み込んでいます。");
    if (!ReadScenarioEightTable(10, castleNames, sizeof castleNames)) return 0;
    for (NameText& name : castleNames) {
        CopyText(name, name);
        name[kNameSize - 1] = '\0';
    }
    ShowLoadingProgress("データを読み込んでいます。");
    if (settings.castlePlacement == 1) {
        GatherCastleNames();
        if (PlaceCastlesRandomly(settings) == 0) return 0;
    } else {
        if (!ReadScenarioEightTable(6, castleLinks, sizeof castleLinks)) return 0;
        if (!ReadScenarioEightTable(11, castles, sizeof castles)) return 0;
    }
    ShowLoadingProgress("データを読み込んでいます。");
    // The building trusts the tables: what the files held is brought into range first.
    ClampLoadedWorld(clamped);
    return 1;
}

int BuildRandomScenario(const RandomScenarioSettings& settings) {
    if (ReadRandomScenarioTables(settings) == 0) return 0;
    gameHeader.year = 1600;
    gameHeader.month = 1;
    BeginProgress(12, 0);
    CreateFictionalPersons();

    ShowLoadingProgress("城設定処理中です。");
    RandomizeAllCastles();
    ShowLoadingProgress("人物設定処理中です。");
    ChooseAppearingPersons(settings);
    ShowLoadingProgress("大名設定処理中です。");
    FoundRandomHouses();
    ShowLoadingProgress("人物設定処理中です。");
    AttachMasterlessCompanions();
    if (settings.noLocalPowers != 1) {
        ShowLoadingProgress("諸勢力設定処理中です。");
        CreateRandomLocalPowers();
    }

    ShowLoadingProgress("城設定処理中です。");
    for (int c = 0; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        DevelopRandomCastle(c);
        UpdateCastleFreeCapacity(c);
    }
    ShowLoadingProgress("大名設定処理中です。");
    RecomputeHouseTotals();
    ShowLoadingProgress("人物設定処理中です。");
    RebuildKinship();

    // Nobody has met anybody yet, and nobody feels anything for anybody.
    ShowLoadingProgress("人物設定処理中です。");
    for (int a = 0; a < personLimit; ++a) {
        for (int b = 0; b < personLimit; ++b) {
            affinity[a][b] = 50;
            acquaintance[a][b] = 0;
        }
    }
    ShowLoadingProgress("設定処理中です。");
    BeginProgress(7, 0);

    ShowLoadingProgress("人物設定処理中です。");
    EquipPersonsInPlay();
    ShowLoadingProgress("人物設定処理中です。");
    for (int i = 1; i < personLimit; ++i) {
        if (IsBasePerson(i)) BalanceLordFief(i);
    }
    ShowLoadingProgress("人物設定処理中です。");
    SetRandomAffinities();

    PrepareWorld();
    return 1;
}
