// The orders of an engagement, as the player's order screen records them and
// as the computer gives them: a side's special tactic, each officer's own
// tactic and the target he strikes. At the beginner level a
// computer side plays worse: random targets and dropped tactics.
#include "combat/engagement.h"

#include "kit/kit.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/skill_ids.h"

namespace {

// A beginner computer tries this many random picks before falling back to the scored choice.
const int kTargetTries = 10;
// The number of enemy soldiers at which the computer commits its officers' own tactics.
const int kManySoldiers = 1500;

// The buffer is shared by every call to PickUsableTactic and is refilled each time.
ListRow tacticRows[kTacticListRows];

int FirstOfSide(int side) { return side == sideA ? 1 : kFirstCombatantB; }

// A computer unit at the beginner level.
bool PlaysAsBeginner(int unit) {
    // A beginner-level unit counts as the computer's when its leader's house differs from the
    // player's house. An invalid player id reads person 0's house.
    if (gameHeader.difficulty != difficultyBeginner) return false;
    const int player = gameHeader.playerPerson;
    const int house = IsValidPersonId(player) ? persons[player].house : 0;
    return battleUnits[unit].slot[0].house != house;
}

int LeadershipOf(int unit, int slot) {
    const int officer = battleUnits[unit].slot[slot].officer;
    return persons[IsValidPersonId(officer) ? officer : 0].leadership;
}

bool IsLiveEnemy(int k, int side) { return IsCombatantLive(k) && combatants[k].side != side; }

}  // namespace

void SetSideTactic(int side, int skill) {
    (side == sideA ? engagementContext.sideTacticA : engagementContext.sideTacticB) = skill;
}

void SetCombatantOrder(int k, int order, int tactic) {
    if (!IsValidCombatantId(k)) return;
    EngagementCombatant& c = combatants[k];
    c.order = order;
    c.tactic = tactic;
    // A defending officer keeps no target.
    if (c.order == orderDefend) c.target = 0;
}

void SetCombatantTarget(int k, int target) {
    if (IsValidCombatantId(k)) combatants[k].target = target;
}

void SettleCombatantOrder(int k) {
    if (!IsValidCombatantId(k)) return;
    EngagementCombatant& c = combatants[k];
    // A target of 0 fails IsCombatantLive when the action is queued, so ChooseAttackTarget picks
    // one then.
    c.target = 0;
    if (c.order == orderTactic && c.tactic <= 0) c.order = orderMelee;
}

void AssignSideOrders(int side) {
    const int first = FirstOfSide(side);
    int sums[2] = {0, 0};  // own, enemy
    // Sums cover both units' slots with a status above 0. Each slot counts as "own" when its side
    // matches that of combatant first.
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit <= 0 || CombatantSlot(k).status <= 0) continue;
        sums[combatants[k].side == combatants[first].side ? 0 : 1] += CombatantSlot(k).soldiers;
    }
    const int unit = combatants[first].unit;
    if (unit <= 0) return;
    for (int i = 0; i < kUnitOfficers; ++i) {
        const OfficerSlot& o = battleUnits[unit].slot[i];
        // Confused officers and those without soldiers or morale get no computer order and keep
        // the one they had.
        if (o.confusionDays > 0 || o.soldiers <= 0 || o.morale <= 0) continue;
        if (combatants[first + i].unit <= 0) continue;
        uiState.actingCombatant = first + i;
        ChooseCombatantOrders(side, sums);
    }
}

void ChooseCombatantOrders(int side, const int* sums) {
    const int k = uiState.actingCombatant;
    EngagementCombatant& c = combatants[k];
    const int unit = c.unit;
    const int slot = c.slot;
    // An invalid target falls back to 0, so enemyUnit reads combatant 0's unit.
    const int target = IsValidCombatantId(c.target) ? c.target : 0;
    // The unit of k's target; with no target chosen yet there is none to answer.
    const int enemyUnit = combatants[target].unit;
    uiState.currentSkill = 0;
    uiState.currentUnit = unit;
    uiState.currentSlot = slot;
    uiState.targetUnit = enemyUnit;
    const OfficerSlot& lead = battleUnits[unit].slot[0];
    const bool beginner = PlaysAsBeginner(unit);
    if (slot == 0) {
        const bool ownUsable = PickUsableTactic(unit, 0, 1) > 0;
        const OfficerSlot& enemyLead = battleUnits[enemyUnit].slot[0];
        // The counter tactic needs all of the following: the leader can afford its cost; the enemy
        // leader has fatigue below 50 and at least 50 points; this side has no usable side tactic
        // while the enemy has one; and a roll of KitRand()%1001 at most leadership*8+100. For
        // example, leadership 60 passes on rolls 0 to 580.
        if (lead.strategyPoints >= skillDefs[kSkillCounterTactic].cost && enemyLead.fatigue < 50 &&
            enemyLead.strategyPoints >= 50 && !ownUsable && enemyUnit > 0 && PickUsableTactic(enemyUnit, 0, 1) > 0 &&
            KitRand() % 1001 <= LeadershipOf(unit, 0) * 8 + 100) {
            uiState.currentSkill = kSkillCounterTactic;
        } else if (lead.fatigue < 70 && lead.strategyPoints >= 50 &&
                   (sums[0] < 2 * sums[1] || sums[1] >= kManySoldiers)) {
            uiState.currentSkill = PickUsableTactic(unit, 0, 1);
            // With no usable side tactic, rolls of 1000 to 2000 out of 0..2000 pick the fallback
            // tactic.
            if (uiState.currentSkill == 0 && KitRand() % 2001 >= 1000) uiState.currentSkill = kSkillFallbackTactic;
        }
    }
    // The beginner's computer rolls to drop a special tactic for every officer
    // it orders, though only the leader's roll can drop one.
    if (beginner && KitRand() % 501 >= 250) uiState.currentSkill = 0;
    // A side tactic that was already set is never cleared here; a 0 leaves it as it was.
    if (uiState.currentSkill > 0) SetSideTactic(side, uiState.currentSkill);
    uiState.currentSkill = 0;
    // An officer's own tactic is considered only against 1500 or more enemy soldiers, and the
    // leader also needs 50 points.
    if (sums[1] < kManySoldiers) return;
    if (slot == 0 && lead.strategyPoints < 50) return;
    if (beginner && KitRand() % 1001 >= 500) return;
    uiState.currentSkill = PickUsableTactic(unit, slot, 0);
    if (uiState.currentSkill > 0) SetCombatantOrder(k, orderTactic, uiState.currentSkill);
}

int PickUsableTactic(int unit, int slot, int sideMode) {
    if (!IsValidBattleUnitId(unit) || unit == 0) return 0;
    // Naval engagements list the tactics of the naval place (1).
    const int place = engagementContext.naval == 2 ? 1 : 0;
    ListUsableTactics(tacticRows, unit, sideMode == 1 ? 0 : slot, place,
                      sideMode == 1 ? tacticsEngagementUnit : tacticsEngagementSlot);
    int best = 0, bestMode = 0, bestValue = 0;
    // The list ends at the first row with id 0, and rows with a nonzero state are skipped.
    for (int i = 0; i < kTacticListRows && tacticRows[i].id > 0; ++i) {
        const int skill = tacticRows[i].id;
        if (tacticRows[i].state != 0) continue;
        if (sideMode == 1 &&
            (skill == kSkillFallbackTactic || skill == kSkillCounterTactic || skill == kSkillNeverSideTactic)) {
            continue;
        }
        const EffectDef& e = effectDefs[TacticEffectOf(skill)];
        const int value = e.percent * 3 + e.power;
        // The highest targetMode wins, and then the highest percent*3+power. Because of >=, a tie
        // goes to the later row. For example, percent 20 and power 40 give 100.
        if (best == 0 || e.targetMode > bestMode || (e.targetMode == bestMode && value >= bestValue)) {
            best = skill;
            bestMode = e.targetMode;
            bestValue = value;
        }
    }
    return best;
}

int ChooseAttackTarget(int k) {
    if (!IsValidCombatantId(k) || combatants[k].unit <= 0) return 0;
    const int side = combatants[k].side;
    const int enemyFirst = FirstOfSide(1 - side);
    if (PlaysAsBeginner(combatants[k].unit)) {
        for (int t = 0; t < kTargetTries; ++t) {
            // The offset KitRand()%50/10 is 0 to 4, one of the enemy side's five combatants.
            const int pick = enemyFirst + KitRand() % 50 / 10;
            if (IsLiveEnemy(pick, side)) return pick;
        }
    }
    int all = 0, front = 0, back = 0;
    // Live enemies are counted over every combatant, in total and per row.
    for (int i = 1; i <= kLastCombatant; ++i) {
        if (!IsLiveEnemy(i, side)) continue;
        ++all;
        ++(combatants[i].backRow == 0 ? front : back);
    }
    int best = 0, bestScore = 0;
    for (int i = enemyFirst; i < enemyFirst + kUnitOfficers; ++i) {
        if (!IsLiveEnemy(i, side) || CombatantSlot(i).soldiers <= 0) continue;
        // Fills the enemy's defencePower as a side effect before it is scored.
        ComputeCombatantDefence(i);
        const EngagementCombatant& c = combatants[i];
        const int around = c.slot == 0 ? all : (c.backRow == 0 ? front : back);
        // The leader is weighted by all enemies and the others by their own row. For example,
        // defence 200 with 3 around gives 200*130/100 = 260.
        const int score = c.defencePower * (100 + around * 10) / 100;
        if (best != 0) {
            const EngagementCombatant& b = combatants[best];
            const int soldiers = CombatantSlot(i).soldiers, bestSoldiers = CombatantSlot(best).soldiers;
            if (c.backRow == 0 && b.backRow != 0) {
                // a front-row enemy goes before one in the back row
            } else if (c.backRow != 0 && b.backRow == 0) {
                continue;
            } else {
                // Within one row, a candidate replaces the best only with fewer than 100 more
                // soldiers and a score no higher, which favours the weaker enemy. A confused best
                // is kept over an unconfused one, and an exact tie keeps the earlier index.
                if (soldiers >= bestSoldiers + 100 || score > bestScore) continue;
                if (CombatantSlot(best).confusionDays > 0 && CombatantSlot(i).confusionDays == 0) continue;
                if (soldiers == bestSoldiers && score == bestScore) continue;
            }
        }
        best = i;
        bestScore = score;
    }
    return best;
}
