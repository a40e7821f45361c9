// Castle routes: whether an army of a house can march from one castle to
// another along the roads (castleLinks), passing only castles it may cross.
// The war order and proposal, the sortie screen, the move command, the
// strategy map and the computer's war planning all ask it.
#pragma once

#include <cstdint>

// One flag per castle 0..349 for a route search; the caller owns the array.
const int kRouteVisitedFlags = 350;

// Which castles a road may pass through on the way.
enum RouteMode : int32_t {
    routeOwnOrTreaty = 0,  // own castles and those of treaty partners; own only under the "戦可能城" rule
    routeOwnOnly = 1,      // own castles only
    routeAnyOwner = 2,     // any castle; a direct road alone does not count
};

// castle_routes.cpp
// 1 when an army of the house in castle from can reach castle to under the
// RouteMode, else 0. Any other mode passes like mode 0.
int IsCastleReachable(int house, int from, int to, int mode);
// One depth-first step: marks the castle visited; 1 when it may be crossed and
// a road leads from it, directly or through unvisited castles, to castle to.
int SearchRoute(int house, int castle, int to, int32_t* visited, int mode);
// For one army asked about many castles: marks (1) every castle the army of
// the house in castle from may cross on its way, reached by road through
// such castles; the others 0. One search stands for all the questions.
void MarkCrossedCastles(int house, int from, int mode, int32_t* crossed);
// IsCastleReachable's answer for castle to, from the marks MarkCrossedCastles
// left for the same house, castle from and mode, the world unchanged since.
int IsCastleReachableThrough(const int32_t* crossed, int house, int from, int to, int mode);
