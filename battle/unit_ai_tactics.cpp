/*
 * Chooses and starts at most one map tactic for the computer's acting unit. TryComputerTactic
 * lists the unit's usable tactics once. It then tries, in fixed order: support for itself or a
 * friend, the cannon, boosts of its own unit, and harassment of an enemy, stopping at the first
 * that starts. Each try scores the list rows through WalkUsableRows, which writes every row's
 * skill and effect into uiState before scoring, so that EffectRange and the target searches read
 * the row under test. StartChoice and StartComputerTactic then set the target, turn the unit and
 * hand over to StartMapTactic.
 */
#include "battle/movement_range.h"
#include "battle/unit_actions.h"
#include "battle/unit_ai.h"
#include "battle/unit_commands.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/skill_ids.h"

namespace {

// Tactics that hurt or unsettle an enemy unit, from the most to the least
// worth casting.
const int kHarassFirst = kEffectConfuse;
const int kHarassSecond[] = {kEffectIntimidate, kEffectBreakDefence};
const int kHarassThird[] = {kEffectPinDown, kEffectMenace, kEffectProvoke};

// Strategy points a unit keeps back before it fires its cannon.
const int kCannonReserve = 30;
// A gap of 30 or more in unitActionNotes.avgMoraleGap makes the rally tactics count.
const int kMoraleGapToRally = 30;
// A friend counts for treatment only with 500 or more wounded, because FindFriendToSupport starts
// its best at 499.
const int kWoundedWorthTreating = 500;
const int kWallDamageToMend = 200;
// VictimScore refuses a unit with fewer calm officers than this.
const int kCalmOfficersNeeded = 3;

// The unit's tactic list, filled anew at every attempt.
ListRow tacticRows[kTacticListRows];

// The best row found so far; priority 0 means none, so a default TacticChoice never starts.
struct TacticChoice {
    int skill = 0;
    int target = 0;
    int priority = 0;
};

int ActingUnit() {
    const int u = uiState.currentUnit;
    return u > 0 && IsValidBattleUnitId(u) ? u : 0;
}

// Walks the usable rows in list order; judge(effect, &target) gives the
// row's priority, 0 when it does not count. Of equal priorities the first
// row found stays chosen.
template <class Judge> TacticChoice WalkUsableRows(const ListRow* rows, Judge judge) {
    TacticChoice choice;
    // The list ends at the first row with id 0; a row with a negative id or a non-zero state is
    // skipped as unusable.
    for (int i = 0; i < kTacticListRows && rows[i].id != 0; ++i) {
        if (rows[i].id < 0 || rows[i].state != 0) continue;
        const int effect = GetTacticEffect(rows[i].id);
        if (effect <= 0) continue;
        // Written before judge runs, because EffectRange and the friend and victim searches read
        // them. After the walk they hold the last usable row rather than the choice, until
        // StartChoice sets currentSkill.
        uiState.currentSkill = rows[i].id;
        uiState.currentEffect = effect;
        int target = 0;
        const int priority = judge(effect, &target);
        if (priority > choice.priority) choice = TacticChoice{rows[i].id, target, priority};
    }
    return choice;
}

// Starts the walk's choice; 1 when there was one.
int StartChoice(const TacticChoice& choice) {
    // The target's cell becomes targetCell; StartComputerTactic turns towards a valid target
    // unit's cell in any case.
    if (choice.priority <= 0) return 0;
    uiState.currentSkill = choice.skill;
    uiState.targetUnit = choice.target;
    uiState.targetCell = UnitCell(choice.target);
    StartComputerTactic();
    return 1;
}

int EffectRange() {
    const int effect = uiState.currentEffect;
    // Gives -1 for no effect or an invalid one.
    return effect > 0 && IsValidEffectId(effect) ? effectDefs[effect].range : -1;
}

bool AnyOfficerConfused(const BattleUnit& unit) {
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (unit.slot[s].confusionDays > 0) return true;
    }
    return false;
}

int WoundedOf(const BattleUnit& unit) {
    int sum = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (unit.slot[s].status > 0) sum += unit.slot[s].wounded;
    }
    return sum;
}

// Leadership and intellect of the unit's clear-headed officers, or -1 when
// fewer than three of them are clear-headed.
int VictimScore(const BattleUnit& unit) {
    int calm = 0;
    int score = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& o = unit.slot[s];
        // Officers with status 0 or less, or still confused, neither count as calm nor add to the
        // score.
        if (o.status <= 0 || o.confusionDays >= 1) continue;
        ++calm;
        // The nameless officer (person 0) leads his men too and counts like any other.
        if (IsValidPersonId(o.officer)) score += persons[o.officer].leadership + persons[o.officer].intellect;
    }
    // Example: three calm officers with 70+60, 80+50 and 40+90 score 390. Two calm officers give
    // -1, which FindTacticVictim never picks.
    return calm >= kCalmOfficersNeeded ? score : -1;
}

bool StandsOnBaseCell(const OfficerSlot& lead) {
    return lead.status == slotOnField && battleMap[ClampCellIndex(lead.cell)].terrain == terrainBase;
}

}  // namespace

void TryComputerTactic() {
    const int u = ActingUnit();
    if (u == 0) return;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    // A provoked lead, or one that has already used today's tactic, does nothing.
    if (lead.provokedDays > 0 || lead.tacticUsedToday == 1) return;
    // A beginner's opponents think of their tactics only every other turn.
    if (gameHeader.difficulty == difficultyBeginner && KitRand() % 501 >= 250) return;
    // The list kind depends on whether the lead is on the field or inside a base.
    const int kind = lead.status == slotOnField ? tacticsMapOnField : tacticsMapInBase;
    ListUsableTactics(tacticRows, u, 0, 99, kind);
    // The first try that starts a tactic ends the search; later tries run only when the earlier
    // ones return 0.
    if (TrySupportTactic(tacticRows) != 0) return;
    if (lead.cannon == 1 && TryCannonTactic() != 0) return;
    if (TrySelfTactic(tacticRows) != 0) return;
    TryHarassTactic(tacticRows);
}

int TrySupportTactic(const ListRow* rows) {
    const int u = ActingUnit();
    if (u == 0) return 0;
    const BattleUnit& unit = battleUnits[u];
    const BattleMapCell& cell = battleMap[UnitCell(u)];
    const bool lowMorale = unitActionNotes.avgMoraleGap >= kMoraleGapToRally;
    // The target defaults to the unit itself; only the treatment case aims at a friend.
    const TacticChoice choice = WalkUsableRows(rows, [&](int effect, int* target) {
        *target = u;
        switch (effect) {
            case kEffectRally: return lowMorale ? 1 : 0;
            case kEffectGreatRally: return lowMorale ? 2 : 0;
            case kEffectEncourage: return lowMorale ? 3 : 0;
            case kEffectClearHeads: return AnyOfficerConfused(unit) ? 3 : 0;
            // The search uses this row's effect range, so a friend beyond it is not chosen;
            // finding no friend gives priority 0.
            case kEffectRestoreWounded: *target = FindFriendToSupport(); return *target > 0 ? 4 : 0;
            case kEffectMendWalls:
                // Example: walls at 790 of 1000 lack 210, so mending scores 10 and beats every
                // other support row.
                return cell.castleDefenceMax - cell.castleDefence >= kWallDamageToMend ? 10 : 0;
            default: return 0;
        }
    });
    return StartChoice(choice);
}

int FindFriendToSupport() {
    const int u = ActingUnit();
    if (u == 0) return 0;
    const int side = battleUnits[u].slot[0].side;
    const int range = EffectRange();
    int best = 0;
    int bestWounded = kWoundedWorthTreating - 1;
    // The acting unit itself is in the loop and can be chosen at distance 0; ties keep the lower
    // unit number.
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& lead = battleUnits[other].slot[0];
        if (lead.status != slotOnField || lead.side != side) continue;
        if (CellsBetween(UnitCell(u), UnitCell(other)) > range) continue;
        const int wounded = WoundedOf(battleUnits[other]);
        if (wounded > bestWounded) {
            best = other;
            bestWounded = wounded;
        }
    }
    return best;
}

int TryCannonTactic() {
    const int u = ActingUnit();
    if (u == 0) return 0;
    // A gunner with a cannon and 30 points fires whatever the tactic list
    // shows: the volley costs him nothing.
    uiState.currentSkill = kSkillBombard;
    const int effect = GetTacticEffect(kSkillBombard);
    if (effect <= 0) return 0;
    uiState.currentEffect = effect;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    // The unit needs a bombard effect and at least 30 strategy points. The first unit, in number
    // order, that the effect may aim at and that lies in range is fired on at priority 1.
    if (lead.strategyPoints < kCannonReserve) return 0;
    const EffectDef& e = effectDefs[effect];
    const int from = UnitCell(u);
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& them = battleUnits[other].slot[0];
        if (them.status != slotOnField || TacticAimSuits(e.targetSide, lead.side, them.side) == 0) continue;
        if (CellsBetween(from, UnitCell(other)) > e.range) continue;
        return StartChoice(TacticChoice{kSkillBombard, other, 1});
    }
    const int castleCell = ClampCellIndex(warState.defenderBaseCell);
    // Only in a siege (fieldBattle 0) may an attacker with no unit in range fire at the defender's
    // base cell. targetUnit is set to 0 so that StartComputerTactic turns towards the cell.
    if (warState.fieldBattle == 0 && lead.side == sideAttacker && castleCell > 0 &&
        CellsBetween(from, castleCell) <= e.range) {
        uiState.targetUnit = 0;
        uiState.targetCell = castleCell;
        StartComputerTactic();
        return 1;
    }
    return 0;
}

int TrySelfTactic(const ListRow* rows) {
    const int u = ActingUnit();
    if (u == 0) return 0;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    const UnitActionNotes& notes = unitActionNotes;
    const bool advancing = notes.withdrawing == 0;
    // Near the front means 1 to 4 cells away while not withdrawing.
    const bool nearFront = advancing && notes.frontDistance >= 1 && notes.frontDistance <= 4;
    const TacticChoice choice = WalkUsableRows(rows, [&](int effect, int* target) {
        *target = u;
        switch (effect) {
            case kEffectQuickMarch: {
                if (lead.moveModDays >= 1 || lead.movedToday != 0) return 0;
                // Quick march needs no running move modifier and no move made today. The unit must
                // also be withdrawing, or be 5 or more cells from the front and off a base cell.
                const bool farAway = notes.frontDistance >= 5 && !StandsOnBaseCell(lead);
                return notes.withdrawing == 1 || farAway ? 1 : 0;
            }
            case kEffectRaiseAttack: return nearFront && lead.attackModDays < 1 ? 2 : 0;
            case kEffectRaiseDefence: return nearFront && lead.defenceModDays < 1 ? 2 : 0;
            case kEffectRaiseAll: {
                // Raise all counts when any one of the three modifiers has run out, and outranks
                // the single raises.
                const bool anyLacking =
                    lead.attackModDays < 1 || lead.defenceModDays < 1 || lead.moveModDays < 1;
                return advancing && notes.frontDistance > 0 && anyLacking ? 3 : 0;
            }
            default: return 0;
        }
    });
    return StartChoice(choice);
}

int TryHarassTactic(const ListRow* rows) {
    if (ActingUnit() == 0) return 0;
    // Goes on only for remainders 0 to 100, which is 101 of 500.
    if (KitRand() % 500 > 100) return 0;
    const TacticChoice choice = WalkUsableRows(rows, [](int effect, int* target) {
        // A later match overwrites an earlier one. An effect outside the three groups scores 0,
        // and no victim is sought for it.
        int priority = effect == kHarassFirst ? 3 : 0;
        for (int e : kHarassSecond) priority = effect == e ? 2 : priority;
        for (int e : kHarassThird) priority = effect == e ? 1 : priority;
        if (priority == 0) return 0;
        *target = FindTacticVictim();
        return *target > 0 ? priority : 0;
    });
    return StartChoice(choice);
}

int FindTacticVictim() {
    const int u = ActingUnit();
    if (u == 0) return 0;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    const int range = EffectRange();
    int best = 0;
    int bestScore = -1;
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& them = battleUnits[other].slot[0];
        if (them.status != slotOnField || them.side == lead.side) continue;
        // Enemies with fewer than half the lead's soldiers are passed over. Against 1000, a unit
        // of 499 is skipped (998 < 1000) and a unit of 500 is kept.
        if (them.totalSoldiers * 2 < lead.totalSoldiers) continue;
        if (CellsBetween(UnitCell(u), UnitCell(other)) > range) continue;
        const int score = VictimScore(battleUnits[other]);
        // bestScore starts at -1, so a unit with fewer than three calm officers is never chosen;
        // ties keep the lower unit number.
        if (score > bestScore) {
            best = other;
            bestScore = score;
        }
    }
    return best;
}

void StartComputerTactic() {
    const int u = ActingUnit();
    if (u == 0) return;
    const int target = uiState.targetUnit;
    // A valid target unit's own cell wins over targetCell.
    const int toCell =
        target > 0 && IsValidBattleUnitId(target) ? UnitCell(target) : ClampCellIndex(uiState.targetCell);
    TurnUnitTowards(u, toCell);
    StartMapTactic();
}
