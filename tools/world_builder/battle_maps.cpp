// The battle maps: mdata\mapN.dat for the field maps 1..40 and the siege maps
// 50..59. Every map is drawn by a deterministic generator of its own number:
// the same land on every build. Map 1 is the dry field the game falls back on,
// map 2 the road across water, map 50 the castle every siege falls back on.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/world_builder/builder.h"
#include "world/battle_map.h"
#include "world/castle.h"

namespace builder {

namespace {

const int kFirstFieldMap = 1;
const int kLastFieldMap = 40;
const int kFirstSiegeMap = 50;
const int kLastSiegeMap = 59;
const int kDryFieldMap = 1;     // the fallback of every road without a map of its own
const int kWaterRoadMap = 2;    // the random scenario's roads across water
const int kSiegeFallbackMap = 50;

const int kLastRow = kMapColumns - 1;
const int kCentre = kMapColumns / 2;                 // row and column 11
const int kCastleCell = kCentre * kMapColumns + kCentre;  // 264
// Where each side marches onto the map: top, bottom, left, right.
const int kEntryCells[4] = {80, 448, 256, 272};
// Cells around an entry that must stay dry, firm ground: the first units of
// a side stand there (Manhattan distance).
const int kEntryClearance = 2;
const int kTileRects = 242;

// The terrain codes as terrain.tsv names them.
enum Ground : int {
    gMountain = 0, gPlain = 1, gRough = 2, gHills = 3, gShallow = 4, gMarsh = 5, gDeep = 6, gRoad = 7,
    gCastle = 8, gForest = 9, gTown = 10, gFarm = 11, gGrass = 12, gTemple = 13, gBridge = 14,
    gBase = 15, gBamboo = 16, gBank = 17,
};

// Tiles of the castle works (tiles.tsv): walls and towers stand on castle
// stone as impassable cells, the gate is a road through the wall.
const int kCastleStoneTile = 44;
const int kKeepTile = 112;
const int kWallEastWestTile = 113;
const int kWallNorthSouthTile = 114;
const int kWallCornerTile = 115;
const int kGateTile = 116;
const int kTowerTile = 117;
const int kBaseFlagTile = 2;  // the game stamps it; a map never uses it

// What a cell is beyond its terrain: decides its tiles.
enum Mark : int { markNone, markRoad, markWall, markGate, markBailey, markStoneBridge };

struct Plan {
    int terrain[kMapCells];
    int mark[kMapCells];
};

int Cell(int row, int col) { return row * kMapColumns + col; }
bool Inside(int row, int col) { return row >= 0 && row < kMapColumns && col >= 0 && col < kMapColumns; }
int Abs(int v) { return v < 0 ? -v : v; }
bool IsWater(int terrain) { return terrain == gShallow || terrain == gDeep; }
bool Passable(int terrain) { return terrain >= 0 && terrain < kTerrainCodes && kTerrainValues[terrain].moveCost > 0; }
// Firm ground a unit may be set down on at deployment.
bool Deployable(int terrain) { return Passable(terrain) && terrain != gMarsh && !IsWater(terrain); }

// --- the tiles each terrain may wear (terrain.tsv, tiles.tsv) --------------------

struct TileBook {
    std::array<std::vector<int>, kTerrainCodes> ground;
    std::array<std::vector<int>, kTerrainCodes> overlays;
    std::array<int, 256> layer{};    // 0 none, 1 ground, 2 overlay
    std::array<int, 256> owner{};    // terrain code the tile belongs to, -1 any
};

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i && text.substr(i, j - i) != "-") out.push_back(std::atoi(text.substr(i, j - i).c_str()));
        i = j;
    }
    return out;
}

TileBook LoadTiles(const Paths& paths) {
    TileBook book;
    Table tiles = LoadTable(paths, "tiles.tsv");
    for (size_t r = 0; r < tiles.Rows(); ++r) {
        int tile = tiles.Int(r, "tile");
        if (tile < 0 || tile >= kTileRects) {
            Violation("tiles.tsv: tile " + std::to_string(tile) + " outside 0.." + std::to_string(kTileRects - 1));
            continue;
        }
        const std::string& layer = tiles.Text(r, "layer");
        book.layer[tile] = layer == "ground" ? 1 : layer == "overlay" ? 2 : 0;
        book.owner[tile] = tiles.Int(r, "terrain");
    }
    Table terrain = LoadTable(paths, "terrain.tsv");
    for (size_t r = 0; r < terrain.Rows(); ++r) {
        int code = terrain.Int(r, "code");
        if (code < 0 || code >= kTerrainCodes) continue;
        book.ground[code] = Numbers(terrain.Text(r, "ground"));
        book.overlays[code] = Numbers(terrain.Text(r, "overlays"));
    }
    for (int code = 0; code < kTerrainCodes; ++code) {
        std::string what = "terrain.tsv: terrain " + std::to_string(code);
        if (book.ground[code].empty()) Violation(what + " has no ground tile");
        for (int t : book.ground[code])
            if (t <= 0 || t >= kTileRects || book.layer[t] != 1) Violation(what + ": " + std::to_string(t) + " is no ground tile of tiles.tsv");
        for (int t : book.overlays[code])
            if (t <= kBaseFlagTile || t >= kTileRects || book.layer[t] != 2) Violation(what + ": " + std::to_string(t) + " is no overlay tile of tiles.tsv");
    }
    // The generator picks roads and bridges by direction from the ground list.
    if (book.ground[gRoad].size() < 4) Violation("terrain.tsv: the road needs its east-west, north-south, crossing and track tiles");
    if (book.ground[gBridge].size() < 4) Violation("terrain.tsv: the bridge needs wooden and stone tiles in both directions");
    if (book.ground[gShallow].size() < 2) Violation("terrain.tsv: the shallows need a ford tile second");
    for (int t : {kKeepTile, kWallEastWestTile, kWallNorthSouthTile, kWallCornerTile, kGateTile, kTowerTile})
        if (book.layer[t] != 2) Violation("tiles.tsv: castle works tile " + std::to_string(t) + " is not an overlay");
    if (book.layer[kCastleStoneTile] != 1) Violation("tiles.tsv: castle stone tile 44 is not a ground tile");
    return book;
}

// --- drawing the land ---------------------------------------------------------------

// Smooth value noise 0..255 over the map: random corners every `step` cells,
// blended in between, so patches of wood and hill come out as patches.
std::array<int, kMapCells> Noise(Random& rng, int step) {
    int n = kMapColumns / step + 2;
    std::vector<int> knots(static_cast<size_t>(n * n));
    for (int& v : knots) v = rng.Below(256);
    std::array<int, kMapCells> out{};
    for (int r = 0; r < kMapColumns; ++r)
        for (int c = 0; c < kMapColumns; ++c) {
            int gr = r / step, fr = r % step, gc = c / step, fc = c % step;
            int a = knots[gr * n + gc], b = knots[gr * n + gc + 1];
            int d = knots[(gr + 1) * n + gc], e = knots[(gr + 1) * n + gc + 1];
            int top = a * (step - fc) + b * fc, bottom = d * (step - fc) + e * fc;
            out[Cell(r, c)] = (top * (step - fr) + bottom * fr) / (step * step);
        }
    return out;
}

void Fill(Plan& p, int terrain) {
    for (int i = 0; i < kMapCells; ++i) {
        p.terrain[i] = terrain;
        p.mark[i] = markNone;
    }
}

void Set(Plan& p, int row, int col, int terrain) {
    if (!Inside(row, col)) return;
    p.terrain[Cell(row, col)] = terrain;
    p.mark[Cell(row, col)] = markNone;
}

struct Landscape {
    int mountain;  // noise height from which the land is impassable
    int hills;
    int forest;    // vegetation noise from which the land is forest
    int thicket;   // ... and the lighter cover below it
    int cover;     // the lighter cover: rough, tall grass or bamboo
    int rim;       // how strongly the map edge rises into mountains
};

// Heights and vegetation over the whole map.
void DrawLandscape(Plan& p, Random& rng, const Landscape& l) {
    std::array<int, kMapCells> height = Noise(rng, 6);
    std::array<int, kMapCells> green = Noise(rng, 4);
    for (int r = 0; r < kMapColumns; ++r)
        for (int c = 0; c < kMapColumns; ++c) {
            int i = Cell(r, c);
            int edge = std::min(std::min(r, c), std::min(kLastRow - r, kLastRow - c));
            int h = height[i] + (edge == 0 ? l.rim : edge == 1 ? l.rim / 2 : edge == 2 ? l.rim / 5 : 0);
            int t = gPlain;
            if (h >= l.mountain) t = gMountain;
            else if (h >= l.hills) t = green[i] >= l.forest ? gForest : gHills;
            else if (green[i] >= l.forest) t = gForest;
            else if (green[i] >= l.thicket) t = l.cover;
            p.terrain[i] = t;
        }
}

// A 4-connected line from (r0, c0) to (r1, c1): along the row first, then the
// column; water drawn this way leaves no dry gap for a unit to slip through.
void Line(std::vector<int>& cells, int r0, int c0, int r1, int c1) {
    while (c0 != c1) {
        cells.push_back(Cell(r0, c0));
        c0 += c1 > c0 ? 1 : -1;
    }
    while (r0 != r1) {
        cells.push_back(Cell(r0, c0));
        r0 += r1 > r0 ? 1 : -1;
    }
    cells.push_back(Cell(r1, c1));
}

enum RiverCourse { courseAcross, courseDown, courseFalling, courseRising };

// A river from edge to edge. `across` runs west to east in a band of rows,
// `down` north to south in a band of columns; `falling` and `rising` run from
// corner to corner along a diagonal (between every two opposite entries, so a
// battle on it always has the water between the armies).
std::vector<int> RiverCourseCells(Random& rng, RiverCourse course, int band, int sway) {
    std::vector<int> cells;
    int offset = 0;
    int prevR = -1, prevC = -1;
    for (int k = 0; k < kMapColumns; ++k) {
        int step = rng.Below(3) - 1;
        if (Abs(offset + step) <= sway) offset += step;
        int r = 0, c = 0;
        switch (course) {
            case courseAcross: r = band + offset; c = k; break;
            case courseDown: r = k; c = band + offset; break;
            case courseFalling: r = k; c = k + offset; break;
            case courseRising: r = k; c = kLastRow - k + offset; break;
        }
        r = std::max(0, std::min(kLastRow, r));
        c = std::max(0, std::min(kLastRow, c));
        if (prevR >= 0) Line(cells, prevR, prevC, r, c);
        prevR = r;
        prevC = c;
    }
    return cells;
}

// Deep water along the course, `width` cells wide, its banks shallow, sandy or
// marshy; `fords` places where the whole river runs shallow.
void DrawRiver(Plan& p, Random& rng, const std::vector<int>& course, int width, int fords, int marshy) {
    for (int i : course) {
        int r = i / kMapColumns, c = i % kMapColumns;
        for (int w = 0; w < width; ++w) Set(p, r + (w == 2 ? 1 : 0), c + (w == 1 ? 1 : 0), gDeep);
    }
    for (int i = 0; i < kMapCells; ++i) {
        if (IsWater(p.terrain[i]) || p.terrain[i] == gMountain) continue;
        int r = i / kMapColumns, c = i % kMapColumns;
        bool shore = false;
        for (int d = 0; d < 4; ++d) {
            int rr = r + (d == 0) - (d == 1), cc = c + (d == 2) - (d == 3);
            if (Inside(rr, cc) && p.terrain[Cell(rr, cc)] == gDeep) shore = true;
        }
        if (!shore) continue;
        int roll = rng.Below(100);
        if (roll < 30) p.terrain[i] = gShallow;
        else if (roll < 55) p.terrain[i] = gBank;
        else if (roll < 55 + marshy) p.terrain[i] = gMarsh;
        else if (roll < 80 + marshy / 2) p.terrain[i] = gGrass;
    }
    for (int f = 0; f < fords; ++f) {
        // A ford: the river's whole breadth shallow at one place of its middle.
        int at = course[course.size() / 4 + static_cast<size_t>(rng.Below(static_cast<int>(course.size() / 2)))];
        int r0 = at / kMapColumns, c0 = at % kMapColumns;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (Inside(r0 + dr, c0 + dc) && p.terrain[Cell(r0 + dr, c0 + dc)] == gDeep)
                    p.terrain[Cell(r0 + dr, c0 + dc)] = gShallow;
    }
}

// A pond or lake around (r0, c0), reeds and shallows on its rim.
void DrawLake(Plan& p, Random& rng, int r0, int c0, int radius) {
    for (int r = r0 - radius - 1; r <= r0 + radius + 1; ++r)
        for (int c = c0 - radius - 1; c <= c0 + radius + 1; ++c) {
            if (!Inside(r, c)) continue;
            int d2 = (r - r0) * (r - r0) + (c - c0) * (c - c0);
            int reach = radius * radius + rng.Below(radius + 1);
            if (d2 <= reach) Set(p, r, c, gDeep);
            else if (d2 <= reach + 2 * radius + 1) Set(p, r, c, rng.Below(3) == 0 ? gMarsh : gShallow);
        }
}

// A road cell: bridges over deep water (or fords where the crossing must stay
// wet), shallows stay a ford, everything else becomes road.
void SetRoad(Plan& p, int i, bool wetCrossing) {
    int& t = p.terrain[i];
    if (p.mark[i] == markGate || p.mark[i] == markStoneBridge || p.mark[i] == markBailey) return;
    if (t == gDeep) t = wetCrossing ? gShallow : gBridge;
    else if (t != gShallow && t != gBridge) t = gRoad;
    p.mark[i] = markRoad;
}

// A road from (r0, c0) to (r1, c1) that keeps its heading for a while before
// it turns, and turns rather than run on into deep water: it crosses a river,
// it does not follow it.
void DrawRoad(Plan& p, Random& rng, int r0, int c0, int r1, int c1, bool wetCrossing) {
    bool alongRow = rng.Below(2) == 0;
    while (true) {
        SetRoad(p, Cell(r0, c0), wetCrossing);
        if (r0 == r1 && c0 == c1) break;
        if (r0 == r1) alongRow = true;
        else if (c0 == c1) alongRow = false;
        else {
            if (rng.Below(100) < 22) alongRow = !alongRow;
            int ahead = alongRow ? Cell(r0, c0 + (c1 > c0 ? 1 : -1)) : Cell(r0 + (r1 > r0 ? 1 : -1), c0);
            int aside = alongRow ? Cell(r0 + (r1 > r0 ? 1 : -1), c0) : Cell(r0, c0 + (c1 > c0 ? 1 : -1));
            if (IsWater(p.terrain[ahead]) && !IsWater(p.terrain[aside])) alongRow = !alongRow;
        }
        if (alongRow) c0 += c1 > c0 ? 1 : -1;
        else r0 += r1 > r0 ? 1 : -1;
    }
}

// Roads from the four edges through the four entries to a meeting place,
// each bending round a point of its own on the way.
void DrawCrossroads(Plan& p, Random& rng, int hubR, int hubC, bool wetCrossing) {
    for (int e = 0; e < 4; ++e) {
        int er = kEntryCells[e] / kMapColumns, ec = kEntryCells[e] % kMapColumns;
        int edgeR = e == 0 ? 0 : e == 1 ? kLastRow : er;
        int edgeC = e == 2 ? 0 : e == 3 ? kLastRow : ec;
        DrawRoad(p, rng, edgeR, edgeC, er, ec, wetCrossing);
        // The bend stands on dry land, so the road never runs along a river.
        int bendR = (er + hubR) / 2, bendC = (ec + hubC) / 2;
        for (int tries = 0; tries < 8; ++tries) {
            int r = (er + hubR) / 2, c = (ec + hubC) / 2;
            if (e < 2) c += rng.Between(-3, 3);
            else r += rng.Between(-3, 3);
            if (IsWater(p.terrain[Cell(r, c)])) continue;
            bendR = r;
            bendC = c;
            break;
        }
        DrawRoad(p, rng, er, ec, bendR, bendC, wetCrossing);
        DrawRoad(p, rng, bendR, bendC, hubR, hubC, wetCrossing);
    }
}

bool FreeLand(const Plan& p, int r, int c) {
    if (!Inside(r, c)) return false;
    int t = p.terrain[Cell(r, c)];
    return p.mark[Cell(r, c)] == markNone && t != gMountain && !IsWater(t) && t != gBridge && t != gCastle;
}

// A village beside a road: houses along it, fields around.
void DrawVillage(Plan& p, Random& rng, int houses, int fields) {
    std::vector<int> roadside;
    for (int i = 0; i < kMapCells; ++i)
        if (p.mark[i] == markRoad && p.terrain[i] == gRoad) roadside.push_back(i);
    if (roadside.empty()) return;
    int at = roadside[static_cast<size_t>(rng.Below(static_cast<int>(roadside.size())))];
    int r0 = at / kMapColumns, c0 = at % kMapColumns;
    for (int k = 0, placed = 0; k < houses * 4 && placed < houses; ++k) {
        int r = r0 + rng.Between(-2, 2), c = c0 + rng.Between(-2, 2);
        if (FreeLand(p, r, c) && p.terrain[Cell(r, c)] != gTown) {
            p.terrain[Cell(r, c)] = gTown;
            ++placed;
        }
    }
    for (int k = 0, placed = 0; k < fields * 3 && placed < fields; ++k) {
        int r = r0 + rng.Between(-4, 4), c = c0 + rng.Between(-4, 4);
        if (FreeLand(p, r, c) && p.terrain[Cell(r, c)] != gTown && p.terrain[Cell(r, c)] != gFarm) {
            p.terrain[Cell(r, c)] = gFarm;
            ++placed;
        }
    }
}

// A patch of one terrain around (r0, c0) over free land.
void DrawPatch(Plan& p, Random& rng, int r0, int c0, int radius, int terrain) {
    for (int r = r0 - radius; r <= r0 + radius; ++r)
        for (int c = c0 - radius; c <= c0 + radius; ++c)
            if (FreeLand(p, r, c) && (r - r0) * (r - r0) + (c - c0) * (c - c0) <= radius * radius + rng.Below(2))
                p.terrain[Cell(r, c)] = terrain;
}

// Paddies and marsh where the ground lies wet.
void DrawPaddies(Plan& p, Random& rng, int level, int marshLevel) {
    std::array<int, kMapCells> wet = Noise(rng, 5);
    for (int i = 0; i < kMapCells; ++i) {
        int r = i / kMapColumns, c = i % kMapColumns;
        if (!FreeLand(p, r, c) || p.terrain[i] == gForest || p.terrain[i] == gHills) continue;
        if (wet[i] >= marshLevel) p.terrain[i] = gMarsh;
        else if (wet[i] >= level) p.terrain[i] = gFarm;
    }
}

// A shrine or temple in a grove.
void DrawTemple(Plan& p, Random& rng) {
    for (int tries = 0; tries < 40; ++tries) {
        int r = rng.Between(2, kLastRow - 3), c = rng.Between(2, kLastRow - 3);
        if (!FreeLand(p, r, c) || !FreeLand(p, r + 1, c) || !FreeLand(p, r, c + 1)) continue;
        DrawPatch(p, rng, r, c, 2, gForest);
        Set(p, r, c, gTemple);
        Set(p, r + 1, c, gTemple);
        Set(p, r, c + 1, gTemple);
        return;
    }
}

// --- the castle of a siege map --------------------------------------------------

enum CastleKind { castleLowland, castleHill, castleMountain, castleLake };

// The castle on the centre cell: the keep, its bailey, a ring of walls with
// gates, a moat with stone bridges before the gates (not on a mountain
// castle), and a ring road outside joining the gates to the roads in.
void DrawCastle(Plan& p, Random& rng, CastleKind kind) {
    bool moat = kind != castleMountain;
    bool gate[4] = {true, true, true, true};  // north, south, west, east
    if (kind == castleMountain || rng.Below(3) == 0) {
        gate[rng.Below(2) == 0 ? 0 : 2] = false;  // the back of the castle stays shut
    }
    const int wall = 2, ditch = 3, ring = moat ? 4 : 3;
    for (int r = kCentre - ring - 1; r <= kCentre + ring + 1; ++r)
        for (int c = kCentre - ring - 1; c <= kCentre + ring + 1; ++c) {
            int d = std::max(Abs(r - kCentre), Abs(c - kCentre));
            int i = Cell(r, c);
            if (d == 0) {
                p.terrain[i] = gCastle;
                p.mark[i] = markNone;
            } else if (d == 1) {
                p.terrain[i] = gRoad;
                p.mark[i] = markBailey;
            } else if (d == wall) {
                p.terrain[i] = gMountain;
                p.mark[i] = markWall;
            } else if (d == ditch && moat) {
                p.terrain[i] = gDeep;
                p.mark[i] = markNone;
            } else if (d == ring) {
                p.terrain[i] = gRoad;
                p.mark[i] = markRoad;
            } else if (d == ring + 1) {
                // Just outside the ring: the castle town, or the mountain's steep flanks.
                int roll = rng.Below(100);
                if (kind == castleMountain) p.terrain[i] = roll < 45 ? gForest : roll < 75 ? gHills : gRough;
                else p.terrain[i] = roll < 55 ? gTown : roll < 75 ? gFarm : gPlain;
                p.mark[i] = markNone;
            }
        }
    const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
    for (int g = 0; g < 4; ++g) {
        if (!gate[g]) continue;
        int gi = Cell(kCentre + dr[g] * wall, kCentre + dc[g] * wall);
        p.terrain[gi] = gRoad;
        p.mark[gi] = markGate;
        for (int d = wall + 1; d < ring; ++d) {
            int bi = Cell(kCentre + dr[g] * d, kCentre + dc[g] * d);
            p.terrain[bi] = moat ? gBridge : gRoad;
            p.mark[bi] = moat ? markStoneBridge : markRoad;
        }
    }
}

// --- turning and finishing a plan --------------------------------------------------

// Turns or mirrors the whole plan about the centre; the four entries map onto
// each other, so the map stays fair to whoever comes from wherever.
void Transform(Plan& p, int how) {
    Plan q = p;
    for (int r = 0; r < kMapColumns; ++r)
        for (int c = 0; c < kMapColumns; ++c) {
            int rr = r, cc = c;
            if (how & 1) std::swap(rr, cc);
            if (how & 2) rr = kLastRow - rr;
            if (how & 4) cc = kLastRow - cc;
            p.terrain[Cell(rr, cc)] = q.terrain[Cell(r, c)];
            p.mark[Cell(rr, cc)] = q.mark[Cell(r, c)];
        }
}

// Makes the plan fit to fight on: firm ground at the entries, the corner cell
// 0 (which the game reads as "no cell") a mountain, and every pocket that
// cannot be reached from the entries walled up as mountain.
void Finish(Plan& p) {
    for (int e : kEntryCells) {
        int er = e / kMapColumns, ec = e % kMapColumns;
        for (int r = er - kEntryClearance; r <= er + kEntryClearance; ++r)
            for (int c = ec - kEntryClearance; c <= ec + kEntryClearance; ++c) {
                if (!Inside(r, c) || Abs(r - er) + Abs(c - ec) > kEntryClearance) continue;
                int i = Cell(r, c);
                if (!Deployable(p.terrain[i]) || p.mark[i] == markWall) {
                    p.terrain[i] = p.mark[i] == markRoad ? gRoad : gPlain;
                    if (p.mark[i] != markRoad) p.mark[i] = markNone;
                }
            }
    }
    p.terrain[0] = gMountain;
    p.mark[0] = markNone;
    std::vector<int> queue{kEntryCells[0]};
    std::vector<bool> seen(kMapCells, false);
    seen[static_cast<size_t>(kEntryCells[0])] = true;
    for (size_t k = 0; k < queue.size(); ++k) {
        int i = queue[k], r = i / kMapColumns, c = i % kMapColumns;
        const int nr[4] = {r - 1, r + 1, r, r}, nc[4] = {c, c, c - 1, c + 1};
        for (int d = 0; d < 4; ++d) {
            if (!Inside(nr[d], nc[d])) continue;
            int j = Cell(nr[d], nc[d]);
            if (seen[static_cast<size_t>(j)] || !Passable(p.terrain[j])) continue;
            seen[static_cast<size_t>(j)] = true;
            queue.push_back(j);
        }
    }
    for (int i = 0; i < kMapCells; ++i)
        if (!seen[static_cast<size_t>(i)] && Passable(p.terrain[i])) {
            p.terrain[i] = gMountain;
            p.mark[i] = markNone;
        }
}

// --- the field maps -------------------------------------------------------------------

enum FieldKind { fieldOpen, fieldStrait, fieldRiver, fieldHills, fieldPass, fieldPaddies, fieldLake, fieldMoor, fieldTown };

FieldKind FieldKindOf(int number) {
    if (number == kDryFieldMap) return fieldOpen;
    if (number == kWaterRoadMap) return fieldStrait;
    static const FieldKind cycle[] = {fieldRiver, fieldHills, fieldPaddies, fieldPass, fieldLake, fieldMoor, fieldTown, fieldOpen};
    return cycle[(number - 3) % 8];
}

void PlanField(Plan& p, Random& rng, int number) {
    FieldKind kind = FieldKindOf(number);
    Fill(p, gPlain);
    int hubR = kCentre + rng.Between(-2, 2), hubC = kCentre + rng.Between(-2, 2);
    switch (kind) {
        case fieldOpen:
            DrawLandscape(p, rng, {235, 200, 190, 165, gRough, 70});
            DrawCrossroads(p, rng, hubR, hubC, false);
            DrawVillage(p, rng, 4, 10);
            DrawVillage(p, rng, 2, 8);
            break;
        case fieldStrait: {
            // A broad river from corner to corner: whichever way the armies come,
            // the water lies between them, crossed only at shallows.
            DrawLandscape(p, rng, {240, 215, 195, 170, gGrass, 60});
            std::vector<int> course = RiverCourseCells(rng, rng.Below(2) ? courseRising : courseFalling, 0, 2);
            DrawRiver(p, rng, course, 3, 2, 15);
            DrawCrossroads(p, rng, hubR, hubC, true);
            DrawVillage(p, rng, 3, 8);
            DrawVillage(p, rng, 3, 8);
            break;
        }
        case fieldRiver: {
            DrawLandscape(p, rng, {230, 205, 185, 160, gRough, 70});
            int roll = rng.Below(4);
            RiverCourse course = roll == 0 ? courseAcross : roll == 1 ? courseFalling : roll == 2 ? courseRising : courseDown;
            int band = rng.Below(2) ? 7 : 15;
            DrawRiver(p, rng, RiverCourseCells(rng, course, band, course == courseAcross || course == courseDown ? 1 : 2),
                      rng.Between(1, 2), rng.Between(1, 2), 20);
            DrawCrossroads(p, rng, hubR, hubC, false);
            DrawVillage(p, rng, 3, 10);
            break;
        }
        case fieldHills:
            DrawLandscape(p, rng, {205, 150, 175, 150, gBamboo, 80});
            DrawCrossroads(p, rng, hubR, hubC, false);
            DrawTemple(p, rng);
            DrawVillage(p, rng, 2, 4);
            break;
        case fieldPass: {
            // Two mountain masses with a valley between them.
            DrawLandscape(p, rng, {215, 185, 180, 160, gForest, 90});
            bool across = rng.Below(2) == 0;
            for (int r = 0; r < kMapColumns; ++r)
                for (int c = 0; c < kMapColumns; ++c) {
                    int off = Abs((across ? r : c) - kCentre);
                    int along = across ? c : r;
                    if (off >= 6 && (along < 8 || along > 14) && rng.Below(100) < 40 + off * 6) Set(p, r, c, gMountain);
                }
            DrawCrossroads(p, rng, hubR, hubC, false);
            DrawVillage(p, rng, 2, 5);
            break;
        }
        case fieldPaddies:
            DrawLandscape(p, rng, {240, 215, 210, 190, gGrass, 50});
            DrawPaddies(p, rng, 120, 205);
            DrawRiver(p, rng, RiverCourseCells(rng, rng.Below(2) ? courseAcross : courseDown, rng.Below(2) ? 7 : 15, 1), 1, 1, 30);
            DrawCrossroads(p, rng, hubR, hubC, false);
            DrawVillage(p, rng, 4, 6);
            DrawVillage(p, rng, 3, 6);
            break;
        case fieldLake: {
            DrawLandscape(p, rng, {230, 200, 190, 165, gGrass, 60});
            // In a corner quarter, clear of every entry.
            int r0 = rng.Below(2) ? 6 : kLastRow - 6, c0 = rng.Below(2) ? 6 : kLastRow - 6;
            DrawLake(p, rng, r0, c0, rng.Between(2, 3));
            DrawCrossroads(p, rng, hubR, hubC, false);
            DrawVillage(p, rng, 3, 6);
            DrawTemple(p, rng);
            break;
        }
        case fieldMoor:
            DrawLandscape(p, rng, {230, 180, 200, 130, gGrass, 60});
            for (int k = 0; k < 4; ++k) DrawPatch(p, rng, rng.Between(3, 19), rng.Between(3, 19), rng.Between(1, 2), gRough);
            DrawCrossroads(p, rng, hubR, hubC, false);
            DrawVillage(p, rng, 2, 3);
            break;
        case fieldTown:
            DrawLandscape(p, rng, {235, 205, 195, 175, gBamboo, 70});
            DrawCrossroads(p, rng, kCentre, kCentre, false);
            for (int r = kCentre - 2; r <= kCentre + 2; ++r)
                for (int c = kCentre - 2; c <= kCentre + 2; ++c)
                    if (FreeLand(p, r, c) && rng.Below(100) < 70) p.terrain[Cell(r, c)] = gTown;
            DrawTemple(p, rng);
            DrawVillage(p, rng, 2, 10);
            DrawVillage(p, rng, 0, 10);
            break;
    }
    Transform(p, rng.Below(8));
    Finish(p);
}

// --- the siege maps --------------------------------------------------------------------

void PlanSiege(Plan& p, Random& rng, int number) {
    CastleKind kind = static_cast<CastleKind>((number - kFirstSiegeMap) % 4);
    Fill(p, gPlain);
    switch (kind) {
        case castleLowland:
            DrawLandscape(p, rng, {240, 215, 200, 175, gRough, 60});
            DrawPaddies(p, rng, 130, 210);
            break;
        case castleHill:
            DrawLandscape(p, rng, {225, 175, 180, 155, gBamboo, 70});
            break;
        case castleMountain:
            DrawLandscape(p, rng, {200, 140, 165, 140, gForest, 90});
            break;
        case castleLake:
            DrawLandscape(p, rng, {240, 215, 200, 175, gGrass, 60});
            // A lake in the quarter between the north and east entries, up to the castle town.
            DrawLake(p, rng, 4, kLastRow - 5, 3);
            DrawLake(p, rng, 7, kLastRow - 8, 2);
            break;
    }
    DrawCastle(p, rng, kind);
    int ring = kind == castleMountain ? 3 : 4;
    for (int e = 0; e < 4; ++e) {
        int er = kEntryCells[e] / kMapColumns, ec = kEntryCells[e] % kMapColumns;
        int edgeR = e == 0 ? 0 : e == 1 ? kLastRow : er;
        int edgeC = e == 2 ? 0 : e == 3 ? kLastRow : ec;
        DrawRoad(p, rng, edgeR, edgeC, er, ec, false);
        int toR = e == 0 ? kCentre - ring : e == 1 ? kCentre + ring : er;
        int toC = e == 2 ? kCentre - ring : e == 3 ? kCentre + ring : ec;
        DrawRoad(p, rng, er, ec, toR, toC, false);
    }
    if (kind != castleMountain) DrawVillage(p, rng, 2, 8);
    DrawTemple(p, rng);
    Transform(p, rng.Below(8));
    Finish(p);
}

// --- tiles ---------------------------------------------------------------------------------

bool RoadLike(const Plan& p, int r, int c) {
    if (!Inside(r, c)) return false;
    int m = p.mark[Cell(r, c)];
    return m == markRoad || m == markGate || m == markStoneBridge;
}

bool WallLike(const Plan& p, int r, int c) {
    if (!Inside(r, c)) return false;
    int m = p.mark[Cell(r, c)];
    return m == markWall || m == markGate;
}

int Pick(Random& rng, const std::vector<int>& tiles) {
    // The first tile is the plain one; the variants are scattered among it.
    if (tiles.size() == 1 || rng.Below(100) < 60) return tiles[0];
    return tiles[1 + static_cast<size_t>(rng.Below(static_cast<int>(tiles.size()) - 1))];
}

// How often a cell of each terrain carries an overlay, percent.
const int kOverlayPercent[kTerrainCodes] = {55, 6, 30, 30, 6, 45, 0, 0, 100, 85, 85, 20, 20, 60, 0, 0, 70, 15};

void LayTiles(const Plan& p, Random& rng, const TileBook& book, BattleMapCell* cells) {
    for (int i = 0; i < kMapCells; ++i) {
        int r = i / kMapColumns, c = i % kMapColumns, t = p.terrain[i], m = p.mark[i];
        int& ground = cells[i].tiles[0];
        int& overlay = cells[i].tiles[1];
        const std::vector<int>& g = book.ground[static_cast<size_t>(t)];
        bool eastWest = RoadLike(p, r, c - 1) || RoadLike(p, r, c + 1);
        bool northSouth = RoadLike(p, r - 1, c) || RoadLike(p, r + 1, c);
        if (m == markWall) {
            bool wallsEW = WallLike(p, r, c - 1) || WallLike(p, r, c + 1);
            bool wallsNS = WallLike(p, r - 1, c) || WallLike(p, r + 1, c);
            ground = kCastleStoneTile;
            overlay = wallsEW && wallsNS ? (rng.Below(2) ? kTowerTile : kWallCornerTile) : wallsEW ? kWallEastWestTile : kWallNorthSouthTile;
        } else if (m == markGate) {
            // The passage runs across the wall.
            ground = WallLike(p, r, c - 1) || WallLike(p, r, c + 1) ? g[1] : g[0];
            overlay = kGateTile;
        } else if (m == markBailey) {
            ground = g[3];
        } else if (t == gRoad) {
            ground = eastWest && northSouth ? g[2] : eastWest ? g[0] : northSouth ? g[1] : g[3];
        } else if (t == gBridge) {
            int stone = m == markStoneBridge ? 2 : 0;
            ground = northSouth && !eastWest ? g[static_cast<size_t>(stone + 1)] : g[static_cast<size_t>(stone)];
        } else if (t == gShallow && m == markRoad) {
            ground = g[1];  // the ford's stepping stones
        } else {
            ground = Pick(rng, g);
        }
        if (m != markNone || overlay != 0) continue;
        // The wall pieces stand only where the castle is drawn.
        std::vector<int> choice;
        for (int o : book.overlays[static_cast<size_t>(t)])
            if (o < kWallEastWestTile || o > kTowerTile) choice.push_back(o);
        if (!choice.empty() && rng.Below(100) < kOverlayPercent[t])
            overlay = choice[static_cast<size_t>(rng.Below(static_cast<int>(choice.size())))];
    }
}

void WriteCells(const Plan& p, Random& rng, const TileBook& book, BattleMapCell* cells) {
    std::memset(cells, 0, sizeof(BattleMapCell) * kBattleMapRecords);
    for (int i = 0; i < kBattleMapRecords; ++i) {
        int t = i < kMapCells ? p.terrain[i] : gMountain;
        cells[i].x = (i % kMapColumns) * kCellPixels;
        cells[i].y = (i / kMapColumns) * kCellPixels;
        cells[i].terrain = t;
        cells[i].moveCost = kTerrainValues[t].moveCost;
        cells[i].defencePercent = kTerrainValues[t].defencePercent;
        cells[i].water = kTerrainValues[t].water;
    }
    LayTiles(p, rng, book, cells);
    // The spare record the game reads and never uses: an ordinary mountain.
    cells[kMapCells].tiles[0] = book.ground[gMountain].empty() ? 0 : book.ground[gMountain][0];
}

// --- checks -------------------------------------------------------------------------------

// Cells reachable from `from` over cells that pass `ok`.
std::vector<bool> Reach(const BattleMapCell* cells, int from, bool (*ok)(const BattleMapCell&)) {
    std::vector<bool> seen(kMapCells, false);
    if (!ok(cells[from])) return seen;
    std::vector<int> queue{from};
    seen[static_cast<size_t>(from)] = true;
    for (size_t k = 0; k < queue.size(); ++k) {
        int i = queue[k], c = i % kMapColumns;
        const int next[4] = {c > 0 ? i - 1 : -1, c < kLastRow ? i + 1 : -1, i - kMapColumns, i + kMapColumns};
        for (int j : next) {
            if (j < 0 || j >= kMapCells || seen[static_cast<size_t>(j)] || !ok(cells[j])) continue;
            seen[static_cast<size_t>(j)] = true;
            queue.push_back(j);
        }
    }
    return seen;
}

bool Walkable(const BattleMapCell& cell) { return cell.moveCost > 0; }
bool DryWalkable(const BattleMapCell& cell) { return cell.moveCost > 0 && cell.water == 0; }

void CheckMap(int number, const BattleMapCell* cells, const TileBook& book) {
    const std::string what = "battle map " + std::to_string(number) + ": ";
    bool siege = number >= kFirstSiegeMap;
    int castleCells = 0, waterCells = 0;
    for (int i = 0; i < kBattleMapRecords; ++i) {
        const BattleMapCell& cell = cells[i];
        std::string at = what + "cell " + std::to_string(i) + ": ";
        if (cell.x != (i % kMapColumns) * kCellPixels || cell.y != (i / kMapColumns) * kCellPixels)
            Violation(at + "x/y do not match the cell's place");
        if (cell.terrain < 0 || cell.terrain >= kTerrainCodes) {
            Violation(at + "terrain " + std::to_string(cell.terrain) + " outside 0..17");
            continue;
        }
        const TerrainValues& v = kTerrainValues[cell.terrain];
        if (cell.moveCost != v.moveCost || cell.defencePercent != v.defencePercent || cell.water != v.water)
            Violation(at + "move cost, defence or water differ from the terrain's");
        if (cell.castle != 0 || cell.occupant != 0 || cell.castleDefence != 0 || cell.castleDefenceMax != 0)
            Violation(at + "castle, occupant or castle defence not 0 (the battle fills them)");
        if (cell.tiles[5] != 0) Violation(at + "layer 5 is the base flag's and must be 0");
        int ground = cell.tiles[0];
        if (ground <= 0 || ground >= kTileRects || book.layer[static_cast<size_t>(ground)] != 1 ||
            (book.owner[static_cast<size_t>(ground)] != cell.terrain && !(cell.terrain == gMountain && ground == kCastleStoneTile)))
            Violation(at + "ground tile " + std::to_string(ground) + " is not a ground tile of terrain " + std::to_string(cell.terrain));
        for (int layer = 1; layer < kCellTileLayers - 1; ++layer) {
            int o = cell.tiles[layer];
            if (o == 0) continue;
            if (o <= kBaseFlagTile || o >= kTileRects || book.layer[static_cast<size_t>(o)] != 2 ||
                (book.owner[static_cast<size_t>(o)] != -1 && book.owner[static_cast<size_t>(o)] != cell.terrain))
                Violation(at + "overlay tile " + std::to_string(o) + " does not fit terrain " + std::to_string(cell.terrain));
        }
        if (i >= kMapCells) continue;
        if (cell.terrain == gCastle) ++castleCells;
        if (cell.water != 0) ++waterCells;
        if (cell.terrain == gBase) Violation(at + "a base cell; the battle founds the bases itself");
    }
    if (siege && (castleCells != 1 || cells[kCastleCell].terrain != gCastle))
        Violation(what + "a siege map needs exactly one castle cell, on cell 264; it has " + std::to_string(castleCells));
    if (!siege && castleCells != 0) Violation(what + "a field map must hold no castle cell (it would become the defenders' base)");
    if (Walkable(cells[0])) Violation(what + "cell 0 (\"no cell\" to the game) must be impassable");

    // Every entry is firm ground with room around it, and every passable cell,
    // every entry and (in a siege) every side of the castle can be reached from
    // every other: no army is ever stranded.
    for (int e : kEntryCells) {
        int er = e / kMapColumns, ec = e % kMapColumns;
        for (int r = er - kEntryClearance; r <= er + kEntryClearance; ++r)
            for (int c = ec - kEntryClearance; c <= ec + kEntryClearance; ++c)
                if (Abs(r - er) + Abs(c - ec) <= kEntryClearance && !Deployable(cells[Cell(r, c)].terrain))
                    Violation(what + "cell " + std::to_string(Cell(r, c)) + " by entry " + std::to_string(e) + " is no firm ground to deploy on");
    }
    std::vector<bool> reach = Reach(cells, kEntryCells[0], Walkable);
    for (int i = 0; i < kMapCells; ++i)
        if (Walkable(cells[i]) && !reach[static_cast<size_t>(i)])
            Violation(what + "cell " + std::to_string(i) + " cannot be reached from the entries");
    if (siege) {
        const int sides[4] = {kCastleCell - kMapColumns, kCastleCell + kMapColumns, kCastleCell - 1, kCastleCell + 1};
        for (int s : sides)
            if (!Walkable(cells[s])) Violation(what + "the castle's side cell " + std::to_string(s) + " is impassable: the castle could never be surrounded");
    }
    if (number == kDryFieldMap && waterCells != 0) Violation(what + "the fallback field map of land roads must be dry");
    if (number == kWaterRoadMap) {
        // Between opposite entries no army can stay dry: the road crosses water.
        if (Reach(cells, kEntryCells[0], DryWalkable)[static_cast<size_t>(kEntryCells[1])] ||
            Reach(cells, kEntryCells[2], DryWalkable)[static_cast<size_t>(kEntryCells[3])])
            Violation(what + "the water-road map lets armies meet without crossing water");
    }
}

bool Built(int number) {
    return (number >= kFirstFieldMap && number <= kLastFieldMap) || (number >= kFirstSiegeMap && number <= kLastSiegeMap);
}

// The fixed map numbers the game names must be among the maps built.
void CheckFixedIds(const Paths& paths) {
    Table fixed = LoadTable(paths, "fixed_ids.tsv");
    std::set<int> named;
    for (size_t r = 0; r < fixed.Rows(); ++r)
        if (fixed.Text(r, "table") == "map") named.insert(fixed.Int(r, "id"));
    for (int n : {kDryFieldMap, kWaterRoadMap, kSiegeFallbackMap})
        if (!named.count(n)) Violation("fixed_ids.tsv: map " + std::to_string(n) + " missing (the battle maps rely on it)");
    for (int n : named)
        if (!Built(n)) Violation("fixed_ids.tsv names battle map " + std::to_string(n) + ", which is not built");
}

// Every map a written scenario names (a castle's siege map, a road's map)
// must exist: a missing one would silently keep the previous battle's map.
void CheckScenarioMaps(const Paths& paths) {
    static const int kScenarios[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24};
    std::vector<Castle> castleTable(kCastleSlots);
    std::vector<int32_t> links(static_cast<size_t>(kCastleSlots) * kCastleSlots);
    for (int s : kScenarios) {
        std::string folder = paths.game + "/sdata/sdata" + std::to_string(s);
        std::ifstream castleFile(folder + "/sdata11.dat", std::ios::binary);
        std::ifstream linkFile(folder + "/sdata06.dat", std::ios::binary);
        if (!castleFile || !linkFile) continue;  // that scenario is not written
        castleFile.read(reinterpret_cast<char*>(castleTable.data()), static_cast<std::streamsize>(sizeof(Castle) * castleTable.size()));
        linkFile.read(reinterpret_cast<char*>(links.data()), static_cast<std::streamsize>(sizeof(int32_t) * links.size()));
        if (!castleFile || !linkFile) {
            Violation("scenario " + std::to_string(s) + ": castle or road file too short to check its battle maps");
            continue;
        }
        for (int c = 1; c <= kLastCastle; ++c) {
            if (castleTable[static_cast<size_t>(c)].exists <= 0) continue;
            int siege = castleTable[static_cast<size_t>(c)].siegeMap;
            if (siege > 0 && !Built(siege))
                Violation("scenario " + std::to_string(s) + ": castle " + std::to_string(c) + " names siege map " + std::to_string(siege) + ", which is not built");
            for (int k = 1; k <= kLastCastle; ++k) {
                int road = links[static_cast<size_t>(c) * kCastleSlots + static_cast<size_t>(k)];
                if (road > 0 && !Built(road))
                    Violation("scenario " + std::to_string(s) + ": road " + std::to_string(c) + "-" + std::to_string(k) + " names battle map " + std::to_string(road) + ", which is not built");
            }
        }
    }
}

}  // namespace

void BuildBattleMaps(const Paths& paths) {
    TileBook book = LoadTiles(paths);
    if (ViolationCount() != 0) return;
    static BattleMapCell cells[kBattleMapRecords];
    static_assert(sizeof cells == 46640, "a battle map file is 46,640 bytes");
    for (int number = kFirstFieldMap; number <= kLastSiegeMap; ++number) {
        if (!Built(number)) continue;
        Random rng(0x6D617000u + static_cast<uint32_t>(number) * 2654435761u);
        Plan plan;
        if (number >= kFirstSiegeMap) PlanSiege(plan, rng, number);
        else PlanField(plan, rng, number);
        WriteCells(plan, rng, book, cells);
        CheckMap(number, cells, book);
        WriteGameTable(paths, "mdata/map" + std::to_string(number) + ".dat", cells);
    }
    CheckFixedIds(paths);
    CheckScenarioMaps(paths);
}

}  // namespace builder
