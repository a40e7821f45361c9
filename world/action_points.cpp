#include "world/merit.h"

#include <algorithm>
#include <cstdint>

#include "shell/ui_state.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

const int kMinimumMonthlyPoints = 50;
const int kDiligenceBonus = 40;
const int kSteadyServiceBonus = 20;
// Loyalty of someone with no lord, in per cent of his base.
const int kMasterlessFactor = 125;


}  // namespace

void SpendActionPoints(int doer, int castle, int cost) {
    if (!IsValidPersonId(doer)) return;
    int32_t& points = persons[doer].actionPoints;
    points = std::max(points - cost, 0);

    const int acting = uiState.actingPerson;
    if (doer == acting || !IsValidPersonId(acting)) return;
    int32_t& actingPoints = persons[acting].actionPoints;
    actingPoints = std::max(actingPoints - GetActingPersonShare(doer, castle, cost), 0);
}

int GetActingPersonShare(int doer, int castle, int cost) {
    const int acting = uiState.actingPerson;
    if (doer == acting) return cost;
    // Having someone else do it costs the acting person too, more from
    // afar, and more again when nobody is in charge (person 0, "何某").
    const bool present = IsValidPersonId(acting) && persons[acting].location == castle;
    int share = present ? 10 : 20;
    if (doer == kNamelessPerson) share += 10;
    return share;
}

void ComputeMonthlyActionPoints(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    const int base = p.stamina / 3 + 5 * p.ambition + p.politics / 2;

    // Loyalty scales the month's work: affinity 0 gives 25 %, 50 gives 50 %
    // and 200 gives 125 %; a masterless person works for himself at 125 %.
    const int lord = GetPersonLord(person);
    const int factor = lord > 0 ? (affinity[person][lord] - 50) / 2 + 50 : kMasterlessFactor;

    int points = base * factor / 100;
    if (points < kMinimumMonthlyPoints) points = kMinimumMonthlyPoints;
    if (FindEffectSource(person, kEffectDiligence) > 0) points += kDiligenceBonus;
    if (FindEffectSource(person, kEffectSteadyService) > 0) points += kSteadyServiceBonus;
    // Held to 400 by the person's clamp, which the month end and the
    // scenario's preparation run after this.
    p.actionPoints = points;
}
