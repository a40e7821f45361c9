#include "domestic/magistrates.h"

#include "world/person.h"

void CollectCastleMagistrates(MagistrateRoster& roster, int castle) {
    for (auto& row : roster.places)
        for (int32_t& place : row) place = 0;
    if (!IsValidCastleId(castle)) return;
    const Castle& c = castles[castle];
    // Counted apart from the ids: the nameless officer holding a duty is a
    // place taken, though his id reads like an empty one.
    int filled[kMagistrateDutyCount] = {};
    for (int id = 0; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.house != c.house || p.location != castle) continue;
        // A duty word outside the twelve names no row.
        if (p.duty < dutyAgriculture || p.duty > kMagistrateDutyCount) continue;
        if (p.injury == injuryDead) continue;
        const int row = p.duty - 1;
        if (filled[row] < kMagistratePlaces) roster.places[row][filled[row]++] = id;
    }
}
