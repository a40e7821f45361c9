/*
 * Carries out the battle-map unit commands used by both the player's and the computer's units.
 * These are the day's recovery on a base, the grey-out flags of the unit menu, retreat, removal
 * from the map and retrieval into a neighbouring base. Slot 0 of a battleUnits entry holds the
 * lead's cell, side and the day's flags. When a unit leaves a cell it holds, the cell's occupant
 * is cleared. Commands that end the turn set actedToday and hand the main state back to the battle
 * schedule.
 */
#include "battle/unit_commands.h"

#include "battle/battle_map.h"
#include "battle/unit_formation.h"
#include "combat/rout.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/world_queries.h"

namespace {

const int kLeftForGood = 99;          // daysToArrive of a unit that will never return

// Keeps each fatigue and stamina step at 20 or more.
int AtLeast20(int v) { return v > 20 ? v : 20; }

int CurrentUnit() {
    const int u = uiState.currentUnit;
    return u > 0 && u <= kLastBattleUnit ? u : 0;
}

// The acting unit's turn is over; the schedule picks the next one.
void EndActingUnitTurn() { EndUnitTurn(uiState.actingUnit); }

}  // namespace

void EndUnitTurn(int unit) {
    if (unit > 0 && unit <= kLastBattleUnit) battleUnits[unit].slot[0].actedToday = 1;
    // The state goes to the schedule even when the unit number is out of range.
    uiState.mainState = GameState::battleSchedule;
}

void RecoverUnitOnBase(int unit, int passive) {
    if (!IsValidBattleUnitId(unit) || unit == 0) return;
    BattleUnit& u = battleUnits[unit];
    const int cell = ClampCellIndex(u.slot[0].cell);
    int hostile = 0;
    // Hostile neighbours are counted only in a siege on the defender's base cell; four or more of
    // them stop the morale gain below.
    if (warState.fieldBattle == 0 && warState.defenderBaseCell > 0 && cell == warState.defenderBaseCell) {
        hostile = CountHostileNeighbours(cell, u.slot[0].side);
    }
    // Example: a castle cell plus one officer with medicine gives 100 + 50 + 30 = 180. The
    // medicine bonus is added once, however many officers have it.
    int rate = 100;
    if (battleMap[cell].terrain == terrainCastle) rate += 50;
    if (FindEffectSource(u.slot[0].officer, kEffectQuickRecovery) > 0) rate += 20;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (u.slot[s].status != slotEmpty && FindEffectSource(u.slot[s].officer, kEffectMedicine) > 0) {
            rate += 30;
            break;
        }
    }
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& o = u.slot[s];
        if (o.status != slotOnField && o.status != slotInBase && o.status != slotRouted) continue;
        // An officer's own quick recovery adds 20 for him alone; for slot 0 this comes on top of
        // the 20 already in rate.
        const int r = rate + (FindEffectSource(o.officer, kEffectQuickRecovery) > 0 ? 20 : 0);
        if (o.wounded > 0) {
            // With r at 180 and 250 wounded, 180 return to the ranks and 70 stay wounded. Fatigue
            // and stamina then move by 36 (180 * 20 / 100), and morale by 9.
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
        // A routed officer goes back inside only when he has no wounded, still has men and morale
        // of 50 or more, and the unit's rout count is within the resortie limit.
        if (o.status == slotRouted && o.wounded == 0 && o.soldiers > 0 && o.morale >= 50 &&
            u.slot[0].routCount <= GetResortieLimit()) {
            o.status = slotInBase;
        }
    }
    ClampBattleUnitValues(unit);
    // Only a recovery that is the unit's whole turn spends its move and action.
    if (passive == 0) {
        u.slot[0].actedToday = 1;
        u.slot[0].movedToday = 1;
        u.slot[0].tacticUsedToday = 1;
    }
}


void ComputeCommandAvailability(int32_t flags[kCommandFlags]) {
    for (int i = 0; i < kCommandFlags; ++i) flags[i] = 0;
    const int u = CurrentUnit();
    // Without a current unit, entries 0 to 4 are greyed and delegate stays open.
    if (u == 0) {
        for (int i = 0; i < kUnitCommands - 1; ++i) flags[i] = 1;
        return;
    }
    const OfficerSlot* slots = battleUnits[u].slot;
    const OfficerSlot& lead = slots[0];
    const int terrain = battleMap[ClampCellIndex(lead.cell)].terrain;
    const bool acted = lead.tacticUsedToday == 1;
    flags[commandTactic] = acted || (lead.status != slotOnField && lead.status != slotInBase);
    // Plunder is open only to an attacker's lead on the field, standing on town or fields, before
    // today's action.
    flags[commandPlunder] = acted || lead.status != slotOnField || lead.side == sideDefender ||
                            (terrain != terrainTown && terrain != terrainFields);
    flags[commandRetreat] = lead.movedToday == 1 || acted || FindEffectSource(lead.officer, kEffectStandFast) > 0;
    flags[commandRetrieve] = acted || lead.status == slotInBase || FindOwnBaseCellNearUnit() == 0;
    int formationOfficer = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (slots[s].status != slotEmpty && FindEffectSource(slots[s].officer, kEffectFreeFormation) > 0) {
            formationOfficer = 1;
        }
    }
    // Formation is open when any occupied slot holds an officer with free formation.
    flags[commandFormation] = formationOfficer == 0;
    flags[commandDelegate] = 0;
}

void RetreatUnit() {
    const int u = CurrentUnit();
    if (u == 0) return;
    RemoveUnitFromMap(u, 0);
    // A commander's withdrawal takes his whole side along.
    if (u == warState.attackerCommanderUnit || u == warState.defenderCommanderUnit) {
        const int side = battleUnits[u].slot[0].side;
        for (int other = 1; other <= kLastBattleUnit; ++other) {
            // The retreating unit is passed again but is already routed, so RemoveUnitFromMap
            // skips it; units neither on the field nor inside are skipped too.
            if (battleUnits[other].slot[0].side == side) RemoveUnitFromMap(other, 1);
        }
    }
    EndActingUnitTurn();
}

void RemoveUnitFromMap(int unit, int silent) {
    if (unit <= 0 || unit > kLastBattleUnit) return;
    BattleUnit& b = battleUnits[unit];
    if (b.slot[0].status != slotOnField && b.slot[0].status != slotInBase) return;
    if (warState.background == 0 && silent == 0) {
        BuildSpeechLine(textLine, b.slot[0].officer, lineWithdrawal);
        ShowLineAboveUnit(uiState.currentUnit, textLine);
    }
    for (int s = 0; s < kUnitOfficers; ++s) {
        // Every slot with a status above 0 is routed, not only slot 0.
        if (b.slot[s].status > 0) b.slot[s].status = slotRouted;
    }
    const int cell = ClampCellIndex(b.slot[0].cell);
    // The occupant is cleared only if it is this unit, so a different unit recorded on the cell
    // stays.
    if (battleMap[cell].occupant == unit) battleMap[cell].occupant = 0;
    b.slot[0].cell = 0;
    b.slot[0].daysToArrive = kLeftForGood;
}

int FindOwnBaseCellNearUnit() {
    const int u = CurrentUnit();
    if (u == 0) return 0;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    const int base = lead.side == sideAttacker ? warState.attackerBaseCell : warState.defenderBaseCell;
    if (base <= 0 || !IsMapCell(base)) return 0;
    const int cell = ClampCellIndex(lead.cell);
    // The candidates are the unit's own cell, then left, right, above and below by cell index.
    const int candidates[5] = {cell, cell - 1, cell + 1, cell - kMapColumns, cell + kMapColumns};
    for (int candidate : candidates) {
        // Only the unit's own cell or a true neighbour: never the far end of the next row.
        const int c = ClampCellIndex(candidate);
        if (c != base) continue;
        const BattleMapCell& from = battleMap[cell];
        const BattleMapCell& to = battleMap[c];
        const int distance = ManhattanDistance(from.x, from.y, to.x, to.y);
        // The pixel distance must be 0 or exactly one cell. A candidate clamped from outside the
        // map onto a distant cell fails this test as well.
        if (distance == 0 || distance == kCellPixels) return base;
    }
    return 0;
}

void RetrieveUnit() {
    const int u = CurrentUnit();
    if (u == 0) return;
    const int base = FindOwnBaseCellNearUnit();
    if (base == 0) return;
    BattleUnit& b = battleUnits[u];
    const int cell = ClampCellIndex(b.slot[0].cell);
    if (battleMap[cell].occupant == u) battleMap[cell].occupant = 0;
    b.slot[0].movedToday = 1;
    b.slot[0].tacticUsedToday = 1;
    for (int s = 0; s < kUnitOfficers; ++s) {
        // Every slot moves to the base cell, but only officers on the field change status; routed
        // or empty slots keep theirs.
        b.slot[s].cell = base;
        if (b.slot[s].status == slotOnField) b.slot[s].status = slotInBase;
    }
    EndActingUnitTurn();
}
