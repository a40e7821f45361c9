#include "events/endings.h"

#include "world/castle.h"
#include "world/house.h"

int FindUnifyingHouse() {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c) && castles[c].house == 0) return 0;
    }
    for (int a = 1; a <= kLastHouse; ++a) {
        if (houses[a].head <= 0) continue;
        bool overAll = true;
        for (int other = 1; other <= kLastHouse && overAll; ++other) {
            if (other == a || houses[other].head <= 0) continue;
            if (houseRelations[a][other].treaty != treatyVassal) overAll = false;
        }
        if (overAll) return a;
    }
    return 0;
}
