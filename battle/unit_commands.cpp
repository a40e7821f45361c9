#include "battle/unit_commands.h"

#include "combat/rout.h"
#include "strategy/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_lookup.h"

namespace {

const int kEffectQuickRecovery = 129;  // the leader's whole unit, and the officer's own men, recover faster
const int kEffectCare = 66;            // one such officer helps the whole unit

int AtLeast20(int v) { return v > 20 ? v : 20; }

}  // namespace

void RecoverUnitOnBase(int unit, int passive) {
    if (!IsValidBattleUnitId(unit) || unit == 0) return;
    BattleUnit& u = battleUnits[unit];
    const int cell = ClampCellIndex(u.slot[0].cell);
    int hostile = 0;
    if (warState.fieldBattle == 0 && warState.defenderBaseCell > 0 && cell == warState.defenderBaseCell) {
        hostile = CountHostileNeighbours(cell, u.slot[0].side);
    }
    int rate = 100;
    if (battleMap[cell].terrain == terrainCastle) rate += 50;
    if (FindEffectSource(u.slot[0].officer, kEffectQuickRecovery) > 0) rate += 20;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (u.slot[s].status != slotEmpty && FindEffectSource(u.slot[s].officer, kEffectCare) > 0) {
            rate += 30;
            break;
        }
    }
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& o = u.slot[s];
        if (o.status != slotOnField && o.status != slotInBase && o.status != slotRouted) continue;
        const int r = rate + (FindEffectSource(o.officer, kEffectQuickRecovery) > 0 ? 20 : 0);
        if (o.wounded > 0) {
            const int back = r < o.wounded ? r : o.wounded;
            o.wounded -= back;
            o.soldiers += back;
        }
        if (o.fatigue > 0) o.fatigue -= AtLeast20(r * 20 / 100);
        if (o.morale < 100 && hostile < 4) {
            o.morale += r * 5 / 100;
            if (o.morale < 50 && o.status > 0) o.morale += 5;
            if (o.morale > o.moraleCap) o.morale = o.moraleCap;
        }
        if (o.confusionDays > 0) o.confusionDays = 0;
        o.stamina += AtLeast20(r * 20 / 100);
        if (o.status == slotRouted && o.wounded == 0 && o.soldiers > 0 && o.morale >= 50 &&
            u.slot[0].routCount <= GetResortieLimit()) {
            o.status = slotInBase;
        }
    }
    ClampBattleUnitValues(unit);
    if (passive == 0) {
        u.slot[0].actedToday = 1;
        u.slot[0].movedToday = 1;
        u.slot[0].tacticUsedToday = 1;
    }
}

// Not yet built: which unit commands are greyed today.
void ComputeCommandAvailability(int32_t[kCommandFlags]) {}
// Not yet built: the unit leaves the battle, a commander with his side.
void RetreatUnit() {}
// Not yet built: the unit leaves the battle for good.
void RemoveUnitFromMap(int, int) {}
// Not yet built: the own base cell next to the current unit.
int FindOwnBaseCellNearUnit() { return 0; }
// Not yet built: the current unit goes inside its neighbouring base.
void RetrieveUnit() {}
