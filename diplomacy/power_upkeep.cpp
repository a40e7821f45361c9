#include "diplomacy/power_upkeep.h"

#include "world/castle.h"
#include "world/house.h"
#include "world/record_upkeep.h"

namespace {

const int kMostPowerScale = 10;

bool RegrowsTroops(int kind) {
    return kind == powerLocalSamurai || kind == powerPirates || kind == powerMonks;
}

}  // namespace

void UpdatePowerMonthly(int power) {
    if (!IsValidPowerId(power) || power < 1 || power > kLastPower) return;
    LocalPower& p = localPowers[power];
    if (p.kind <= powerNone) return;

    // The court needs twice the gifts of anyone else to grow.
    const int threshold = p.kind == powerCourt ? 20000 * p.scale + 10000 : 10000 * p.scale + 10000;
    if (p.funds >= threshold) {
        p.scale += 1;
        if (p.scale > kMostPowerScale) p.scale = kMostPowerScale;
        p.funds = 0;
    }

    // Goodwill fades faster towards a house that does not hold the power's castle.
    const int castle = IsValidCastleId(p.location) ? p.location : 0;
    for (int h = 1; h <= kLastScenarioHouse; ++h) {
        if (houses[h].head <= 0) continue;
        PowerRelation& rel = powerRelations[h][power];
        if (rel.friendship <= kNeutralFriendship) continue;
        const bool holdsCastle = castle > 0 && castles[castle].house == h;
        rel.friendship -= holdsCastle ? 2 : 4;
        if (rel.friendship < kNeutralFriendship) rel.friendship = kNeutralFriendship;
        ClampPowerRelation(h, power);
    }

    // The fighting powers settle at scale x 1000 + 7000, and jump to it once
    // they are within 3000 of it.
    if (RegrowsTroops(p.kind)) {
        p.troops += p.scale * 100 + 300;
        if (p.troops > (p.scale - 3) * 1000 + 7000) p.troops = p.scale * 1000 + 7000;
    }

    p.actedThisMonth = 0;
}
