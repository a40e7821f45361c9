#include "domestic/magistrates.h"

#include "ai/magistrate_assignment.h"
#include "shell/ui_state.h"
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

namespace {

const int kMostBudget = 10000;
const int kBudgetStep = 100;

bool IsDutyIndex(int dutyIndex) { return dutyIndex >= 0 && dutyIndex < kMagistrateDutyCount; }

}  // namespace

bool IsMagistrateDutyOpen(int castle, int dutyIndex) {
    if (!IsCastleOnMap(castle) || !IsDutyIndex(dutyIndex)) return false;
    const Castle& c = castles[castle];
    switch (dutyIndex + 1) {
        case dutyAgriculture:
        case dutyCommerce:
        case dutyDefence:
        case dutySmithing:
        case dutyRanch: return c.developmentRoom > 0;
        case dutyReclamation: return c.scale < scaleHuge;
        case dutyGunMaking: return c.smithing >= 1000;
        case dutyCannonMaking: return c.smithing >= 3000;
        case dutyWarshipMaking: return c.smithing >= 500;
        case dutyIronShipMaking: return c.smithing >= 4000;
        default: return true;
    }
}

void AppointMagistrates(MagistrateRoster& roster, int castle, int dutyIndex, const int32_t* chosen,
                        int count) {
    if (!IsCastleOnMap(castle) || !IsDutyIndex(dutyIndex)) return;
    for (int32_t holder : roster.places[dutyIndex]) {
        if (holder > 0 && holder < personLimit) persons[holder].duty = dutyNone;
    }
    for (int k = 0; k < count && chosen != nullptr; ++k) {
        if (chosen[k] > 0 && chosen[k] < personLimit) persons[chosen[k]].duty = dutyIndex + 1;
    }
    CollectCastleMagistrates(roster, castle);
}

void SetMagistrateBudget(int castle, int dutyIndex, int entered) {
    if (!IsCastleOnMap(castle) || !IsDutyIndex(dutyIndex)) return;
    int budget = entered / kBudgetStep * kBudgetStep;
    if (budget < 0) budget = 0;
    if (budget > kMostBudget) budget = kMostBudget;
    castles[castle].magistrateBudget[dutyIndex] = budget;
}

void AutoAssignMagistrate(int dutyIndex) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !IsDutyIndex(dutyIndex)) return;
    Castle& c = castles[castle];
    // A castle without a lord is worked by the head of its house and those
    // who serve nobody else there.
    const int lord = c.lord > 0 && c.lord < personLimit ? c.lord : 0;
    const int house = lord > 0 ? persons[lord].house : c.house;
    int32_t freeList[personLimit + 1];
    int count = 0;
    for (int id = 1; id < personLimit; ++id) {
        Person& p = persons[id];
        if (p.state != personActive || p.house != house || p.location != castle) continue;
        if (p.injury == injuryDead || (id != lord && p.superior != lord)) continue;
        if (p.duty == dutyIndex + 1) p.duty = dutyNone;
        if (p.duty == dutyNone) freeList[count++] = id;
    }
    freeList[count] = 0;
    c.magistrateBudget[dutyIndex] = 0;
    MagistrateTaskFlags flags{};
    ChooseMagistrateTask(dutyIndex, flags, freeList, 1);
}

void ClearMagistrates(MagistrateRoster& roster) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return;
    Castle& c = castles[castle];
    // The nameless officer too: a duty he holds fills a place of the roster.
    for (int id = 0; id < personLimit; ++id) {
        Person& p = persons[id];
        // A visitor from another house keeps the duty he holds at home.
        if (p.state != personActive || p.location != castle || p.injury == injuryDead) continue;
        if (p.house != c.house) continue;
        p.duty = dutyNone;
    }
    for (int32_t& b : c.magistrateBudget) b = 0;
    CollectCastleMagistrates(roster, castle);
}
