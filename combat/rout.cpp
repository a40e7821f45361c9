/*
 * Settles what a fight's losses do on the battle map. ResolveAllFallenMembers sweeps every present
 * unit through ResolveFallenMembers, which rolls death for officers out of stamina, routs those
 * out of soldiers or morale, breaks ships and cannon and parks a unit whose leader fell in its
 * side's base cell. Each fall feeds ApplyFallMoraleSwing, which lowers the morale of the fallen's
 * side and raises the other side's. ApplyEngagementAftermath wraps the sweep for the engagement's
 * two units, rewarding a unit for each member of the opposite unit that fell. The shared state is
 * battleUnits, battleMap and uiState.currentUnit.
 */
#include "combat/rout.h"

#include "battle/battle_map.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/unit_panels.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

// The comBattleView value that hides every fight; the settings file may hold it.
const int kBattleViewHidden = 3;

int OfficerOfSlot(const OfficerSlot& o) { return IsValidPersonId(o.officer) ? o.officer : 0; }

void ShowOfficerLine(int unit, int slot, int situation) {
    if (!IsBattleWatched()) return;
    BuildSpeechLine(textLine, OfficerOfSlot(battleUnits[unit].slot[slot]), situation);
    ShowLineAboveUnit(unit, textLine);
}

void AnnounceBroken(const OfficerSlot& o, const char* what) {
    if (!IsBattleWatched()) return;
    const int officer = OfficerOfSlot(o);
    ConcatText(textLine, officer > 0 ? fullNames[officer] : "何某", what);
    ShowMessage(textLine);
}

// The death roll of an officer whose stamina is gone. The roll is made
// under every rule, so the battle's later draws never depend on the rule;
// the rules none and always, and a deathless officer, then overrule it.
bool RollsDeath(int officer) {
    // Chances are out of 1001 draws: the normal 300 is about 30%, low is 50 and high 700, and
    // Providence halves them, so 300 becomes 150.
    int chance = 300;
    if (gameHeader.battleDeathRate == rateLow) chance = 50;
    if (gameHeader.battleDeathRate == rateHigh) chance = 700;
    if (HasEffect(officer, kEffectProvidence)) chance /= 2;
    bool killed = KitRand() % 1001 < chance;
    if (gameHeader.battleDeathRate == rateNone) killed = false;
    if (gameHeader.battleDeathRate == rateAlways) killed = true;
    if (HasEffect(officer, kEffectDeathless)) killed = false;
    return killed;
}

}  // namespace

int IsBattleWatched() {
    return warState.background != 1 && settings.comBattleView != kBattleViewHidden ? 1 : 0;
}

// The battle map's four neighbours, the same as for an attack: one before and
// after (across a row's end too) and one row up and down, off the map cell 0.
int CountHostileNeighbours(int cell, int side) {
    if (!IsMapCell(cell)) return 0;
    const int neighbours[4] = {cell - 1, cell + 1, cell - kMapColumns, cell + kMapColumns};
    int count = 0;
    for (int n : neighbours) {
        // A neighbour's side is read from the occupant's leader slot.
        const int occupant = battleMap[ClampCellIndex(n)].occupant;
        if (occupant > 0 && IsValidBattleUnitId(occupant) && battleUnits[occupant].slot[0].side != side) ++count;
    }
    return count;
}

void RemoveUnitFromCell(int unit) {
    if (!IsValidBattleUnitId(unit) || unit == 0) return;
    OfficerSlot& lead = battleUnits[unit].slot[0];
    // The occupant is cleared only when it still names this unit, so a cell another unit has taken
    // stays filled.
    if (IsMapCell(lead.cell) && battleMap[lead.cell].occupant == unit) battleMap[lead.cell].occupant = 0;
    lead.cell = lead.side == sideDefender ? warState.defenderBaseCell : warState.attackerBaseCell;
}

void ApplyFallMoraleSwing(int unit, int slot) {
    if (!IsValidBattleUnitId(unit) || slot < 0 || slot >= kUnitOfficers) return;
    const OfficerSlot& fallen = battleUnits[unit].slot[slot];
    const bool leaderFell = slot == 0;
    // A fallen leader shakes every unit with a leader on the map (not empty or marching); any
    // other fall touches only its own unit.
    for (int i = 1; i <= kLastBattleUnit; ++i) {
        if (leaderFell ? (battleUnits[i].slot[0].status == slotEmpty || battleUnits[i].slot[0].status == slotMarching)
                       : i != unit) {
            continue;
        }
        const int leader = OfficerOfSlot(battleUnits[i].slot[0]);
        for (int j = 0; j < kUnitOfficers; ++j) {
            OfficerSlot& o = battleUnits[i].slot[j];
            if (o.status == slotEmpty || o.status == slotGone || o.status == slotMarching) continue;
            const int officer = OfficerOfSlot(o);
            // Worked case: when a leader is killed (slotGone), a plain officer of its own unit
            // loses 8 + 2 = 10 morale and 5 + 30 = 35 of cap, while each enemy officer in another
            // unit gains 4 + 2 = 6.
            int x = leaderFell && i == unit ? 8 : 4;
            if (fallen.status == slotGone) x += 2;
            if (o.side != fallen.side) {
                if (HasEffect(leader, kEffectVictoryCry) || HasEffect(officer, kEffectVictoryCry)) x += 1;
                o.morale += x;
            } else {
                const bool self = i == unit && j == slot;
                // The fallen officer itself takes 20 more.
                if (self) x += 20;
                if (HasEffect(leader, kEffectImmovable) || HasEffect(officer, kEffectImmovable)) x -= 2;
                if (HasEffect(officer, kEffectSteadyInSiege)) x /= 2;
                if (HasEffect(officer, kEffectCowardice)) x += 2;
                if (x < 0) x = 0;
                // Vengeance turns the loss into a gain of 3 for everyone but the fallen.
                if (HasEffect(officer, kEffectVengeance) && !self) x = -3;
                o.morale -= x;
                o.moraleCap -= x / 2 + (leaderFell && i == unit ? 30 : 0);
            }
            ClampBattleUnitValues(i);
        }
    }
}

void RewardVictorsMorale(int unit) {
    if (unit <= 0 || !IsValidBattleUnitId(unit) || battleUnits[unit].slot[0].status <= 0) return;
    const int leader = OfficerOfSlot(battleUnits[unit].slot[0]);
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& o = battleUnits[unit].slot[s];
        if (o.status < 1) continue;
        // Each member still present gains 4 morale and 2 of cap, or 6 and 3 when it or the leader
        // has Victory Cry.
        const int gain = HasEffect(leader, kEffectVictoryCry) || HasEffect(OfficerOfSlot(o), kEffectVictoryCry) ? 6 : 4;
        o.morale += gain;
        o.moraleCap += gain / 2;
    }
}

void RoutOfficer(int unit, int slot) {
    if (!IsValidBattleUnitId(unit) || unit == 0 || slot < 0 || slot >= kUnitOfficers) return;
    OfficerSlot& o = battleUnits[unit].slot[slot];
    if (slot == 0) {
        // The routed line is shown before the unit leaves its cell.
        ShowOfficerLine(unit, 0, lineRouted);
        RemoveUnitFromCell(unit);
    }
    // The status is set before the swing, which reads it: a routed officer does not add the 2 that
    // a killed one does.
    o.status = slotRouted;
    if (slot == 0) ++battleUnits[unit].slot[0].routCount;
    ApplyFallMoraleSwing(unit, slot);
}

int ResolveFallenMembers() {
    const int u = uiState.currentUnit;
    if (!IsValidBattleUnitId(u) || u == 0) return 0;
    int changed = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& o = battleUnits[u].slot[s];
        // Only present members with no soldiers or no stamina fall; stamina out rolls death, while
        // soldiers out alone always routs.
        if (o.status <= 0 || (o.soldiers >= 1 && o.stamina >= 1)) continue;
        const int officer = OfficerOfSlot(o);
        bool killed = false;
        if (o.stamina < 1) {
            killed = RollsDeath(officer);
            ShowOfficerLine(u, s, killed ? lineKilled : lineFled);
        } else if (s == 0) {
            ShowOfficerLine(u, s, lineSoldiersLost);
        }
        o.status = killed ? slotGone : slotRouted;
        if (s == 0) RemoveUnitFromCell(u);
        // Ship loss needs naval context 2 and a draw above 500 of 0..999 (499 in 1000); cannon
        // loss needs a draw above 700 (299 in 1000).
        if (engagementContext.naval == 2 && o.shipKind != shipNone && KitRand() % 1000 > 500) {
            const int ship = o.shipKind;
            o.shipKind = shipNone;
            AnnounceBroken(o, ship == shipIronclad ? "隊の鉄甲船が破損しました。" : "隊の軍船が破損しました。");
        }
        if (o.cannon > 0 && KitRand() % 1000 > 700) {
            o.cannon = 0;
            AnnounceBroken(o, "隊の大砲が破損しました。");
        }
        if (s == 0) ++battleUnits[u].slot[0].routCount;
        ApplyFallMoraleSwing(u, s);
        changed = 1;
    }
    // The second sweep routs any present member whose morale is now below 1, such as one the first
    // sweep's swings emptied.
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& o = battleUnits[u].slot[s];
        if (o.status > 0 && o.morale < 1) {
            RoutOfficer(u, s);
            changed = 1;
        }
    }
    return changed;
}

void ResolveAllFallenMembers() {
    // Another pass follows only when the last unit looked at changed; a member
    // an earlier unit's swing left at morale 0 is routed by the day's upkeep.
    for (int pass = 0; pass < kLastBattleUnit; ++pass) {
        int changed = 0;
        for (int u = 1; u <= kLastBattleUnit; ++u) {
            const OfficerSlot& lead = battleUnits[u].slot[0];
            // Units not on the map or still on their way are skipped; currentUnit is left pointing
            // at the last unit looked at.
            if (lead.status <= 0 || lead.daysToArrive != 0) continue;
            uiState.currentUnit = u;
            changed = ResolveFallenMembers();
        }
        if (!changed) break;
    }
}

void ApplyEngagementAftermath() {
    const int units[2] = {engagementContext.attackerUnit, engagementContext.defenderUnit};
    // Presence is recorded before the sweep, so a member that falls during it can be told from one
    // absent all along.
    bool present[2][kUnitOfficers] = {};
    for (int side = 0; side < 2; ++side) {
        if (!IsValidBattleUnitId(units[side])) continue;
        for (int s = 0; s < kUnitOfficers; ++s) present[side][s] = battleUnits[units[side]].slot[s].status > 0;
    }
    ResolveAllFallenMembers();
    for (int s = 0; s < kUnitOfficers; ++s) {
        for (int side = 0; side < 2; ++side) {
            const int unit = units[side];
            if (unit <= 0 || !IsValidBattleUnitId(unit)) continue;
            OfficerSlot& o = battleUnits[unit].slot[s];
            o.troopType = o.launchTroopType;
            // Each fallen member rewards the other unit once, so two defenders falling give the
            // attacker's plain members 8 morale.
            if (present[side][s] && o.status < 0) RewardVictorsMorale(units[1 - side]);
        }
    }
    for (int unit : units) {
        if (unit > 0 && IsValidBattleUnitId(unit)) ClampBattleUnitValues(unit);
    }
}
