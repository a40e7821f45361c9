/*
 * Applies and offers formation changes for the unit in uiState.currentUnit. Both functions skip
 * the unit unless that number lies in 1..kLastBattleUnit. The screen builds a row order and a
 * formation, and ApplyFormationChange writes them into the unit's slots.
 */
#include "battle/unit_formation.h"

#include "battle/army_launch.h"
#include "battle/sortie.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/master_defs.h"

namespace {

// 0 first, then each of 1..4 once.
bool IsOfficerOrder(const int32_t* order) {
    if (order[0] != 0) return false;
    int seen = 0;
    for (int k = 1; k < kFormationRows; ++k) {
        if (order[k] < 1 || order[k] >= kFormationRows) return false;
        seen |= 1 << order[k];
    }
    // Each of order[1..4] sets its own bit, so only the full set 1..4 gives bits 1 to 4 (0x1e);
    // {0,2,1,1,4} leaves bit 3 clear and fails.
    return seen == 0x1e;
}

}  // namespace

void ApplyFormationChange(const int32_t* order, int formation) {
    const int unit = uiState.currentUnit;
    if (unit <= 0 || unit > kLastBattleUnit) return;
    BattleUnit& u = battleUnits[unit];
    if (IsOfficerOrder(order)) {
        // Copying first lets each new slot read the old slot it came from, even after an earlier
        // step has overwritten that slot.
        OfficerSlot before[kFormationRows];
        for (int k = 0; k < kFormationRows; ++k) before[k] = u.slot[k];
        for (int k = 0; k < kFormationRows; ++k) u.slot[k] = before[order[k]];
    }
    if (formation >= 1 && formation < kFormationIdEnd) u.slot[0].formation = formation;
    for (int k = 0; k < kFormationRows; ++k) {
        const int officer = u.slot[k].officer;
        // One such officer anywhere in the unit ends the function before the day's move and action
        // are spent.
        if (officer > 0 && FindEffectSource(officer, kEffectFreeFormation) > 0) return;
    }
    u.slot[0].movedToday = 1;
    u.slot[0].tacticUsedToday = 1;
}

int CollectUnitFormationOffers(ListRow* list) {
    for (int i = 0; i < kFormationListRows; ++i) list[i] = ListRow{};
    AddUniqueToList(1, list);
    const int unit = uiState.currentUnit;
    if (unit > 0 && unit <= kLastBattleUnit) {
        for (int k = 0; k < kFormationRows; ++k) {
            const int officer = battleUnits[unit].slot[k].officer;
            if (officer > 0) OfferOfficerFormations(officer, list);
        }
    }
    return CountListRows(list, kFormationListRows);
}
