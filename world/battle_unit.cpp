/*
 * Defines the battle unit table and the war state, and answers questions about army forms and
 * units in use. Form queries look only at groups 0..4 and rows 0..4, counting a row only when
 * inUse is exactly 1. A unit counts as taken while its slot 0 status is not empty, and the unit
 * searches skip free units and look only at slots 0..4. ClampBattleUnitValues takes its soldier
 * and stamina bounds from each officer's entry in the person table.
 */
#include "world/battle_unit.h"

#include <algorithm>

#include "world/battle_map.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/vocabulary.h"

namespace {

const int kNamelessCap = 1000;  // soldiers and wounded of a slot without an officer
const int kMoraleCapLimit = 150;
const int kFatigueLimit = 150;
const int kStrategyPointLimit = 300;

}  // namespace

BattleUnit battleUnits[kBattleUnitSlots];
WarState warState;

int IsFormationGroupInUse(const FormationBlock& form, int group) {
    if (group < 0 || group >= kArmyGroups) return 0;
    for (int r = 0; r < kArmyRows; ++r) {
        if (IsFormationRowInUse(form.rows[group][r])) return 1;
    }
    return 0;
}

int IsFormationGroupOfficer(const FormationBlock& form, int group, int person) {
    if (person <= 0 || group < 0 || group >= kArmyGroups) return 0;
    for (int r = 0; r < kArmyRows; ++r) {
        const FormationRow& row = form.rows[group][r];
        if (IsFormationRowInUse(row) && row.officer == person) return 1;
    }
    return 0;
}

int IsBattleUnitInUse(int unit) {
    if (unit < 1 || unit > kLastBattleUnit) return 0;
    return battleUnits[unit].slot[0].status != slotEmpty ? 1 : 0;
}

int CountFreeBattleUnits() {
    int free = 0;
    for (int u = 1; u <= kLastBattleUnit; ++u) free += IsBattleUnitInUse(u) == 0 ? 1 : 0;
    return free;
}

int FindOfficerUnit(int person, int* slot) {
    if (person <= 0) return 0;
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        if (IsBattleUnitInUse(u) == 0) continue;
        for (int k = 0; k < kUnitOfficers; ++k) {
            // Units are scanned from 1 and slots from 0, so the first match wins: the lowest unit,
            // then its lowest slot.
            if (battleUnits[u].slot[k].officer != person) continue;
            if (slot != nullptr) *slot = k;
            return u;
        }
    }
    return 0;
}

int IsPersonInAnyUnit(int person) {
    if (person <= 0) return 0;
    // Officers are checked first through FindOfficerUnit; the loop below then finds staff
    // officers.
    if (FindOfficerUnit(person, nullptr) > 0) return 1;
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        if (IsBattleUnitInUse(u) == 0) continue;
        for (int k = 0; k < kUnitOfficers; ++k) {
            const OfficerSlot& s = battleUnits[u].slot[k];
            if (s.staff1 == person || s.staff2 == person) return 1;
        }
    }
    return 0;
}

int GetResortieLimit() {
    const int rule = gameHeader.resortieRule;
    // For example, rule 2 gives a limit of 1, while a rule of 5 or -1 reads as rule 0 and gives 2.
    return kResortieLimits[rule >= 0 && rule < 4 ? rule : 0];
}

int CanRoutedUnitReturn(int unit) {
    if (!IsValidBattleUnitId(unit)) return 0;
    // The limit itself still allows a return: with a limit of 2, a rout count of 2 gives 1 and a
    // count of 3 gives 0.
    return battleUnits[unit].slot[0].routCount <= GetResortieLimit() ? 1 : 0;
}


void ClampBattleUnitValues(int unit) {
    if (!IsValidBattleUnitId(unit)) return;
    for (int k = 0; k < kUnitOfficers; ++k) {
        OfficerSlot& s = battleUnits[unit].slot[k];
        if (s.soldiers < 0) s.soldiers = 0;
        if (s.wounded < 0) s.wounded = 0;
        // An officer leads what his grade allows; the nameless officer a
        // fixed band. An officer outside the person table, or of a grade
        // with no limit, is held to neither.
        int cap = -1;
        // Any officer id of 0 or below takes the nameless cap of 1000.
        if (s.officer <= 0) {
            cap = kNamelessCap;
        } else if (IsValidPersonId(s.officer)) {
            const int grade = persons[s.officer].grade;
            if (grade >= 0 && grade < kClassLimitCount) cap = classLimits[grade];
        }
        if (cap >= 0) {
            if (s.soldiers > cap) s.soldiers = cap;
            if (s.wounded > cap) s.wounded = cap;
        }
        // The cap is clamped before morale is held to it, so morale also ends within 0..150; a cap
        // of 200 with morale 160 leaves both at 150.
        s.moraleCap = std::clamp(s.moraleCap, 0, kMoraleCapLimit);
        if (s.morale < 0) s.morale = 0;
        if (s.morale > s.moraleCap) s.morale = s.moraleCap;
        s.fatigue = std::clamp(s.fatigue, 0, kFatigueLimit);
        s.strategyPoints = std::clamp(s.strategyPoints, 0, kStrategyPointLimit);
        if (s.stamina < 0) s.stamina = 0;
        // A slot without a named officer is held to person 0's stamina.
        const int person = s.officer > 0 && IsValidPersonId(s.officer) ? s.officer : 0;
        if (s.stamina > persons[person].stamina) s.stamina = persons[person].stamina;
    }
}
