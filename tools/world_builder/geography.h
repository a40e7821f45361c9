// The lie of the land for the scenario writer: the castle sites and the roads
// of castles.tsv and roads.tsv, read and checked once (geography.cpp).
#pragma once

#include <string>
#include <vector>

#include "tools/world_builder/builder.h"

namespace builder {

// Historical scenarios 1..8 each name an owner for every castle.
const int kHistoricalScenarios = 8;
// Field battle maps are 1..40 (2 is the map of a road that crosses water),
// siege maps 50..59 (50 the fallback); the battle-map step builds exactly these.
const int kFirstFieldMap = 1;
const int kLastFieldMap = 40;
const int kWaterRoadMap = 2;
const int kFirstSiegeMap = 50;
const int kLastSiegeMap = 59;

struct CastleSite {
    int id = 0;
    std::string name;  // Shift-JIS
    int x = 0, y = 0;  // top-left of the castle's icon on the strategy map
    int scale = 0, specialty = 0, quality = 0, mine = 0, port = 0, siegeMap = 0;
    int owner[kHistoricalScenarios + 1] = {};  // owner[s]: house holding it in historical scenario s, 0 none
};

struct Road {
    int from = 0, to = 0, map = 0;
};

struct WorldMap {
    std::vector<CastleSite> castles;  // in table order
    std::vector<Road> roads;
    const CastleSite* Find(int id) const;
};

// Reads castles.tsv and roads.tsv and checks them: every castle on land, the
// fixed names, one road network, the battle map of every road.
const WorldMap& LoadWorldMap(const Paths& paths);

// Points of the straight line between two castles that lie at sea, sampled
// the way the game's own road tracer samples them (30 steps from icon centre
// to icon centre).
int RoadWaterPoints(int x1, int y1, int x2, int y2);
// A road with at least this many points at sea crosses water: battle map 2.
const int kWaterRoadPoints = 4;

}  // namespace builder
