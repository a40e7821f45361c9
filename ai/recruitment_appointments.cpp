#include "ai/recruitment_appointments.h"

#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/world_queries.h"

namespace {

// A castle a few days' march away threatens as a neighbour by road does.
const int kMarchDistance = 180;

bool IsEnemyOf(int castle, int house) {
    if (!IsCastleOnMap(castle)) return false;
    const int owner = HouseOrNone(castles[castle].house);
    if (owner == 0) return true;
    return owner != house && houseRelations[house][owner].treaty == treatyNone;
}

}  // namespace

int IsEnemyCastleNear(int castle, int reach) {
    if (!IsCastleOnMap(castle)) return 0;
    const int house = HouseOrNone(uiState.actingHouse);
    const Castle& c = castles[castle];
    for (int other = 1; other <= kLastCastle; ++other) {
        if (other == castle || !IsEnemyOf(other, house)) continue;
        if (castleLinks[castle][other] != 0) return 1;
        if (reach == enemyByRoad) continue;
        if (ManhattanDistance(c.mapX, c.mapY, castles[other].mapX, castles[other].mapY) <= kMarchDistance) return 1;
    }
    return 0;
}

// Not yet built: invites the best masterless person in reach of the selected castle.
void RecruitMasterlessPersons() {}

// Not yet built: the daimyo's or corps commander's reorganisation of corps and castle lords.
void ReorganiseCorpsAndCastles() {}

// Not yet built: lends some of the acting person's men at his castle to his subordinates as auxiliaries.
void DispatchAuxiliaries() {}
