// The random scenario: a world drawn from the base person data and the land
// of the strategy map picture.
#pragma once

#include <cstdint>

// What the player chose on the random scenario's settings screen.
struct RandomScenarioSettings {
    int32_t personsAppearing;  // "登場人物数" 0 "全員", 1 "小" (300), 2 "中" (600), 3 "大" (900)
    int32_t castlePlacement;   // "城配置" 0 "通常" (scenario 8's map), 1 "ランダム"
    int32_t castleCount;       // "城数" 0 "250", 1 "200", 2 "150", 3 "100"; only with "ランダム"
    int32_t noLocalPowers;     // "諸勢力" 0 "有り", 1 "無し"
};

// The random scenario takes its castle names (and with "城配置" "通常" its
// castles and roads) from this scenario. A random map places castles 1 up to
// kMostRandomCastles and names them with that file's names holding "城", in
// slot order: the sample world holds such a name in every one of those slots.
const int kRandomScenarioSource = 8;
const int32_t kMostRandomCastles = 250;

// Road values made by the builder; also the battle map of a field battle on the road.
const int32_t kLandRoad = 1;
const int32_t kWaterRoad = 2;

// random_scenario.cpp
// Fills every world table from the base persons and scenario 8's castles and
// prepares the world for play. 1 when built; 0 when a file of scenario 8,
// a base person file or the land picture gdata\tizu01.gdat was missing or
// short (its message shown, the tables left as far as they were made).
int BuildRandomScenario(const RandomScenarioSettings& settings);
// BuildRandomScenario's reading step: empties the world, reads the base
// persons and scenario 8's castle names, then its castles and roads (or
// places castles on the land picture when the settings say "ランダム"), and
// brings what was read into range. Nothing is built on it. 1, or 0 as
// BuildRandomScenario refuses.
int ReadRandomScenarioTables(const RandomScenarioSettings& settings);
// Scatters the castles over the land of gdata\tizu01.gdat and joins them by
// roads, every castle reachable from every other; 0 when the picture is
// missing or smaller than the strategy map.
int PlaceCastlesRandomly(const RandomScenarioSettings& settings);
// The builder's step that gives house h, whose head stands founded, its home
// castle and the castles it grows into along the roads, drawn among the n
// castles still unowned; returns how many stay unowned.
int GrantHouseCastles(int h, int n);
// The builder's step that sets how every two persons of the first 1550 feel
// for each other, from their house, their masters, their kin and a draw;
// each value is kept both ways.
void SetRandomAffinities();
// The builder's step that joins castle a to every road network near it
// (within a Manhattan distance of 1600) that no chain of roads reaches yet:
// a road from the network's castle nearest to a, reached from its castle by
// two roads or more, to the nearest castle of a's own network.
void JoinCastleNetworks(int a);
