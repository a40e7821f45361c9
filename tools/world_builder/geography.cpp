// The land of the strategy map (IsLand, which both map pictures and the
// castle sites follow) and the castles and roads laid on it.
#include "tools/world_builder/geography.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "world/castle.h"

namespace builder {

namespace {

// The land of the realm is drawn as a few island "spines": chains of points
// with a half-width at each point. A point of the map is land when it lies
// closer to a spine than its half-width there, give or take a rough coastal
// noise; a lake and two bays are cut back out afterwards.
struct SpinePoint {
    float x, y, halfWidth;
};

// The long main island, bending from the south-west up to the north-east.
const SpinePoint kMainIsland[] = {
    {700, 880, 70},   {850, 845, 105},  {1000, 825, 120}, {1150, 810, 130}, {1300, 790, 150},
    {1450, 760, 170}, {1600, 715, 185}, {1720, 645, 190}, {1820, 560, 180}, {1930, 480, 165},
    {2060, 420, 155}, {2200, 375, 145}, {2350, 325, 135}, {2500, 265, 125}, {2640, 200, 110},
    {2760, 150, 85},  {2860, 120, 55},
};
// A tongue of the main island reaching north into the western sea.
const SpinePoint kNorthCape[] = {
    {1350, 760, 80}, {1300, 640, 75}, {1270, 540, 60}, {1260, 470, 40},
};
// A blunt peninsula reaching south from the main island's middle.
const SpinePoint kSouthCape[] = {
    {1900, 620, 90}, {1960, 730, 80}, {1990, 820, 55},
};
// The great island of the south-west, across a narrow strait.
const SpinePoint kWestIsland[] = {
    {270, 880, 70}, {350, 930, 115}, {410, 1010, 135}, {430, 1090, 115}, {390, 1160, 85}, {490, 1195, 50},
};
// Two horns of the western end of the main island.
const SpinePoint kWestHorn[] = {
    {900, 830, 60}, {840, 750, 50}, {770, 700, 35},
};
const SpinePoint kSouthHorn[] = {
    {980, 860, 55}, {1000, 915, 40},
};
// The southern island, beyond the inland sea.
const SpinePoint kSouthIsland[] = {
    {960, 1125, 55}, {1080, 1145, 80}, {1230, 1150, 90}, {1380, 1130, 80}, {1500, 1100, 55},
};
// The northern island in the far north-east.
const SpinePoint kNorthIsland[] = {
    {2900, 430, 60}, {3000, 440, 95}, {3090, 410, 70},
};
// Small islands: one in the western sea, one off the north coast, two in the
// inland sea, one off the far west and one south of the great western island.
const SpinePoint kIsle1[] = {{1050, 560, 45}, {1100, 550, 40}};
const SpinePoint kIsle2[] = {{2270, 120, 35}, {2330, 110, 35}};
const SpinePoint kIsle3[] = {{1140, 990, 22}, {1165, 985, 20}};
const SpinePoint kIsle4[] = {{1300, 1000, 20}, {1320, 1000, 18}};
const SpinePoint kIsle5[] = {{200, 760, 40}, {230, 740, 35}};
const SpinePoint kIsle6[] = {{700, 1195, 40}, {750, 1205, 35}};

struct Spine {
    const SpinePoint* points;
    int count;
};
#define TORVANE_SPINE(a) Spine{a, static_cast<int>(sizeof(a) / sizeof(a[0]))}
const Spine kSpines[] = {
    TORVANE_SPINE(kMainIsland), TORVANE_SPINE(kWestHorn),     TORVANE_SPINE(kSouthHorn), TORVANE_SPINE(kNorthCape), TORVANE_SPINE(kSouthCape),
    TORVANE_SPINE(kWestIsland), TORVANE_SPINE(kSouthIsland), TORVANE_SPINE(kNorthIsland),
    TORVANE_SPINE(kIsle1),      TORVANE_SPINE(kIsle2),     TORVANE_SPINE(kIsle3),
    TORVANE_SPINE(kIsle4),      TORVANE_SPINE(kIsle5),     TORVANE_SPINE(kIsle6),
};
#undef TORVANE_SPINE

// Water inside the land: a great lake west of the middle and two bays.
struct Ellipse {
    float x, y, rx, ry;
};
const Ellipse kWaters[] = {
    {1480, 700, 36, 70},   // the great lake
    {1690, 885, 75, 60},   // the bay of the south coast
    {2420, 420, 40, 30},   // the bay of the north-east
};

// The field is sampled every kStep map units and read between samples with
// bilinear weights, so the coast is smooth at full resolution and a whole
// picture of the map costs a few operations a pixel.
const int kStep = 4;
const int kCols = kMapWidth / kStep + 2;
const int kRows = kMapHeight / kStep + 2;

float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
}

// Smooth value noise in -1..1 with the given wavelength.
float ValueNoise(float x, float y, float wavelength, int seed) {
    float fx = x / wavelength, fy = y / wavelength;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Negative on land, positive at sea, roughly the distance to the coast.
float CoastField(float x, float y) {
    const float kBlend = 24.0f;
    float field = 1e4f;
    for (const Spine& spine : kSpines) {
        for (int i = 0; i + 1 < spine.count; ++i) {
            const SpinePoint& p = spine.points[i];
            const SpinePoint& q = spine.points[i + 1];
            float dx = q.x - p.x, dy = q.y - p.y;
            float t = ((x - p.x) * dx + (y - p.y) * dy) / (dx * dx + dy * dy);
            t = std::clamp(t, 0.0f, 1.0f);
            float ex = x - (p.x + dx * t), ey = y - (p.y + dy * t);
            float d = std::sqrt(ex * ex + ey * ey) - (p.halfWidth + (q.halfWidth - p.halfWidth) * t);
            // A smooth union fills the corners where two spines meet.
            float h = std::clamp(0.5f + 0.5f * (d - field) / kBlend, 0.0f, 1.0f);
            field = d + (field - d) * h - kBlend * h * (1.0f - h);
        }
    }
    // Rough coasts: bays and headlands of a few hundred units, coves of a few dozen.
    field += 32.0f * ValueNoise(x, y, 260.0f, 1) + 16.0f * ValueNoise(x, y, 90.0f, 2) +
             7.0f * ValueNoise(x, y, 31.0f, 3) + 3.0f * ValueNoise(x, y, 11.0f, 5);
    for (const Ellipse& w : kWaters) {
        float ex = (x - w.x) / w.rx, ey = (y - w.y) / w.ry;
        float inside = (1.0f - std::sqrt(ex * ex + ey * ey)) * std::min(w.rx, w.ry) +
                       8.0f * ValueNoise(x, y, 30.0f, 4);
        field = std::max(field, inside);
    }
    // Nothing reaches the map's rim: the map always ends at sea.
    float rim = std::min(std::min(x, y), std::min(kMapWidth - 1 - x, kMapHeight - 1 - y));
    return std::max(field, 24.0f - rim);
}

const std::vector<float>& Field() {
    static const std::vector<float> field = [] {
        std::vector<float> f(static_cast<size_t>(kCols) * kRows);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                f[static_cast<size_t>(r) * kCols + c] =
                    CoastField(static_cast<float>(c * kStep), static_cast<float>(r * kStep));
        return f;
    }();
    return field;
}

}  // namespace

bool IsLand(int mapX, int mapY) {
    if (mapX < 0 || mapY < 0 || mapX >= kMapWidth || mapY >= kMapHeight) return false;
    const std::vector<float>& f = Field();
    int c = mapX / kStep, r = mapY / kStep;
    float tx = static_cast<float>(mapX % kStep) / kStep, ty = static_cast<float>(mapY % kStep) / kStep;
    const float* row = &f[static_cast<size_t>(r) * kCols + c];
    float top = row[0] + (row[1] - row[0]) * tx;
    float bottom = row[kCols] + (row[kCols + 1] - row[kCols]) * tx;
    return top + (bottom - top) * ty < 0.0f;
}

int RoadWaterPoints(int x1, int y1, int x2, int y2) {
    // The game's own walk: from icon centre to icon centre in at most 30
    // steps of a thirtieth of the whole distance, never past the target.
    int x = x1 + 10, y = y1 + 10;
    const int tx = x2 + 10, ty = y2 + 10;
    const int sx = std::abs(tx - x) / 30, sy = std::abs(ty - y) / 30;
    int water = 0;
    for (int step = 0; step < 30 && (x != tx || y != ty); ++step) {
        x = x < tx ? std::min(tx, x + sx) : std::max(tx, x - sx);
        y = y < ty ? std::min(ty, y + sy) : std::max(ty, y - sy);
        if (!IsLand(x, y)) ++water;
    }
    return water;
}

const CastleSite* WorldMap::Find(int id) const {
    for (const CastleSite& c : castles)
        if (c.id == id) return &c;
    return nullptr;
}

namespace {

bool NearTheSea(int x, int y) {
    for (int dy = -70; dy <= 90; dy += 10)
        for (int dx = -70; dx <= 90; dx += 10)
            if (!IsLand(x + dx, y + dy)) return true;
    return false;
}

void ReadCastles(const Paths& paths, WorldMap& map) {
    Table t = LoadTable(paths, "castles.tsv");
    std::set<int> ids;
    std::set<std::string> names;
    for (size_t r = 0; r < t.Rows(); ++r) {
        CastleSite c;
        c.id = t.Int(r, "id");
        const std::string what = "castles.tsv castle " + std::to_string(c.id);
        if (c.id < 1 || c.id > kLastCastle) Violation(what + ": id outside 1.." + std::to_string(kLastCastle));
        if (!ids.insert(c.id).second) Violation(what + ": id listed twice");
        c.name = t.Sjis(r, "name");
        if (c.name.empty() || c.name.size() > 31) Violation(what + ": name empty or longer than 31 bytes");
        if (!names.insert(c.name).second) Violation(what + ": name \"" + t.Text(r, "name") + "\" listed twice");
        c.x = t.Int(r, "x");
        c.y = t.Int(r, "y");
        // The whole icon stands on land, so the castle reads as inland on
        // both map pictures and the random scenario finds land under it.
        for (int dy = 0; dy <= 20; dy += 10)
            for (int dx = 0; dx <= 20; dx += 10)
                if (!IsLand(c.x + dx, c.y + dy)) {
                    Violation(what + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") is not on land");
                    dy = dx = 99;
                }
        c.scale = t.Int(r, "scale");
        c.specialty = t.Int(r, "specialty");
        c.quality = t.Int(r, "quality");
        c.mine = t.Int(r, "mine");
        c.port = t.Int(r, "port");
        c.siegeMap = t.Int(r, "siege");
        if (c.scale < scaleSmall || c.scale > scaleHuge) Violation(what + ": scale outside 0..3");
        if (c.specialty < specialtyNone || c.specialty > specialtyPasture) Violation(what + ": specialty outside 0..5");
        if (c.quality < qualityNormal || c.quality > qualityStrong) Violation(what + ": quality outside 0..2");
        if (c.mine < 0 || c.mine > 1 || c.port < 0 || c.port > 1) Violation(what + ": mine and port are 0 or 1");
        if (c.port == 1 && !NearTheSea(c.x, c.y)) Violation(what + ": a trade port far from the sea");
        if (c.siegeMap < kFirstSiegeMap || c.siegeMap > kLastSiegeMap)
            Violation(what + ": siege map outside the built maps " + std::to_string(kFirstSiegeMap) + ".." +
                      std::to_string(kLastSiegeMap));
        for (int s = 1; s <= kHistoricalScenarios; ++s) {
            c.owner[s] = t.Int(r, "s" + std::to_string(s));
            if (c.owner[s] < 0 || c.owner[s] > kLastScenarioHouse)
                Violation(what + ": owner in scenario " + std::to_string(s) + " is no scenario house");
        }
        map.castles.push_back(c);
    }
    for (size_t i = 0; i < map.castles.size(); ++i)
        for (size_t j = i + 1; j < map.castles.size(); ++j) {
            const CastleSite& a = map.castles[i];
            const CastleSite& b = map.castles[j];
            if (std::abs(a.x - b.x) < 30 && std::abs(a.y - b.y) < 30)
                Violation("castles " + std::to_string(a.id) + " and " + std::to_string(b.id) + " stand on top of each other");
        }
}

void ReadRoads(const Paths& paths, WorldMap& map) {
    Table t = LoadTable(paths, "roads.tsv");
    std::set<std::pair<int, int>> seen;
    for (size_t r = 0; r < t.Rows(); ++r) {
        Road road{t.Int(r, "from"), t.Int(r, "to"), t.Int(r, "map")};
        const std::string what = "roads.tsv road " + std::to_string(road.from) + "-" + std::to_string(road.to);
        const CastleSite* a = map.Find(road.from);
        const CastleSite* b = map.Find(road.to);
        if (a == nullptr || b == nullptr || a == b) {
            Violation(what + ": joins no two castles of castles.tsv");
            continue;
        }
        if (!seen.insert({std::min(road.from, road.to), std::max(road.from, road.to)}).second)
            Violation(what + ": listed twice");
        if (road.map < kFirstFieldMap || road.map > kLastFieldMap)
            Violation(what + ": battle map " + std::to_string(road.map) + " is no field map (1.." +
                      std::to_string(kLastFieldMap) + ")");
        // A road across the sea is fought on the water map, and only such a
        // road: the strategy map draws it light blue by that number.
        const bool crossesWater = RoadWaterPoints(a->x, a->y, b->x, b->y) >= kWaterRoadPoints;
        if (crossesWater && road.map != kWaterRoadMap) Violation(what + ": crosses water but is not on battle map 2");
        if (!crossesWater && road.map == kWaterRoadMap) Violation(what + ": on battle map 2 but runs over land");
        map.roads.push_back(road);
    }
    // One network: every castle can be reached from every other.
    if (map.castles.empty()) return;
    std::set<int> reached{map.castles[0].id};
    std::vector<int> open{map.castles[0].id};
    while (!open.empty()) {
        int c = open.back();
        open.pop_back();
        for (const Road& road : map.roads) {
            int next = road.from == c ? road.to : road.to == c ? road.from : 0;
            if (next != 0 && reached.insert(next).second) open.push_back(next);
        }
    }
    for (const CastleSite& c : map.castles)
        if (reached.count(c.id) == 0) Violation("castle " + std::to_string(c.id) + " is cut off from the road network");
}

}  // namespace

const WorldMap& LoadWorldMap(const Paths& paths) {
    static WorldMap map;
    static bool loaded = false;
    if (loaded) return map;
    loaded = true;
    ReadCastles(paths, map);
    ReadRoads(paths, map);
    return map;
}

}  // namespace builder
