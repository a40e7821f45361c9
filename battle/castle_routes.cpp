#include "battle/castle_routes.h"

#include <cstdint>

#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"

namespace {

// Castles a route may start at, end at or pass: the ones a visited array covers.
bool IsRouteCastle(int castle) {
    return castle >= 1 && castle <= kLastCastle && castle < kRouteVisitedFlags;
}

bool HasRoad(int from, int to) {
    return castleLinks[from][to] > 0;
}

bool HasTreaty(int house, int other) {
    if (!IsValidHouseId(house) || !IsValidHouseId(other)) return false;
    return houseRelations[house][other].treaty != treatyNone;
}

// Whether the army may cross castle k on its way.
bool IsPassable(int house, int castle, int mode) {
    if (mode == routeAnyOwner) return true;
    int owner = castles[castle].house;
    // Under the "戦可能城" rule an army marches through its own castles only.
    if (mode == routeOwnOnly || gameHeader.warCapableCastles == 1) return owner == house;
    return owner == house || HasTreaty(house, owner);
}

}  // namespace

int IsCastleReachable(int house, int from, int to, int mode) {
    if (!IsRouteCastle(from) || !IsRouteCastle(to)) return 0;
    // The road search for any owner is asked only when a direct road is not
    // enough: its callers test the direct road themselves.
    if (mode != routeAnyOwner && HasRoad(from, to)) return 1;
    int32_t visited[kRouteVisitedFlags] = {};
    visited[from] = 1;
    // The road first: a castle has few roads, and its row of links is at hand
    // where every other castle's record is not.
    for (int k = 1; k <= kLastCastle; ++k) {
        if (!HasRoad(from, k) || !IsCastleOnMap(k) || k == from || k == to || visited[k]) continue;
        if (SearchRoute(house, k, to, visited, mode) == 1) return 1;
    }
    return 0;
}

int SearchRoute(int house, int castle, int to, int32_t* visited, int mode) {
    if (!IsRouteCastle(castle) || !IsRouteCastle(to)) return 0;
    // A castle tried once stays tried: no castle is searched twice per question.
    visited[castle] = 1;
    if (!IsPassable(house, castle, mode)) return 0;
    if (HasRoad(castle, to)) return 1;
    for (int i = 1; i <= kLastCastle; ++i) {
        if (!HasRoad(castle, i) || !IsCastleOnMap(i) || i == castle || i == to || visited[i]) continue;
        if (SearchRoute(house, i, to, visited, mode) == 1) return 1;
    }
    return 0;
}

void MarkCrossedCastles(int house, int from, int mode, int32_t* crossed) {
    for (int c = 0; c < kRouteVisitedFlags; ++c) crossed[c] = 0;
    if (!IsRouteCastle(from)) return;
    // Castles marked and not yet followed; each enters once.
    int32_t pending[kRouteVisitedFlags];
    int count = 0;
    int32_t seen[kRouteVisitedFlags] = {};
    seen[from] = 1;
    pending[count++] = from;
    while (count > 0) {
        const int at = pending[--count];
        for (int i = 1; i <= kLastCastle; ++i) {
            if (!HasRoad(at, i) || seen[i] || !IsCastleOnMap(i) || !IsRouteCastle(i)) continue;
            seen[i] = 1;
            if (!IsPassable(house, i, mode)) continue;
            crossed[i] = 1;
            pending[count++] = i;
        }
    }
}

int IsCastleReachableThrough(const int32_t* crossed, int house, int from, int to, int mode) {
    if (!IsRouteCastle(from) || !IsRouteCastle(to)) return 0;
    if (mode != routeAnyOwner && HasRoad(from, to)) return 1;
    // A route never passes through its own end: where the army may cross
    // castle to, the marks may hold a way through it, and only the search
    // that leaves it out answers.
    if (IsPassable(house, to, mode)) return IsCastleReachable(house, from, to, mode);
    for (int c = 1; c <= kLastCastle; ++c) {
        if (crossed[c] != 0 && c != from && HasRoad(c, to)) return 1;
    }
    return 0;
}
