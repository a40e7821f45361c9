/*
 * Runs one computer-controlled unit's turn on the battle map. RunComputerUnitAction calls the
 * other routines in a fixed order: a reachable enemy base, a retreat check, a survey of threats,
 * three base steps, a tactic and an attack, then a chosen goal and move, then a tactic and an
 * attack again. The steps pass results through unitActionNotes (distances, goal, withdrawing) and
 * uiState (acting, current and target unit or cell, main state). Any executor may switch the main
 * state, and the caller then returns at once. Moves go through MarkMovementRange and PickMoveCell;
 * attacks try plunder, then the weakest neighbouring enemy, then the castle beside the unit.
 */
#include "battle/unit_ai.h"

#include "battle/battle_days.h"
#include "battle/battle_end.h"
#include "battle/movement_range.h"
#include "battle/unit_actions.h"
#include "battle/unit_commands.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/list_row.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// Houses from this id on are uprisings, castle takers and local powers: they
// fight to the last unless nobody of theirs is left.
const int kFirstIrregularHouse = 350;
// Stored in the notes when no enemy was found, so a test such as baseThreatDistance <=
// kThreatCells fails and a test such as >= 5 passes.
const int kNoDistance = 99;
// Start value of the minimum searches, above any distance CellsApart can return.
const int kFarAway = 1 << 30;
// Within this many cells an enemy counts as close: a close foe beats a far one.
const int kCloseCells = 4;
// An enemy this near the own base makes the base the only concern.
const int kThreatCells = 10;
// KitRand() % 1501 gives 0 to 1500, and the draw succeeds below the chance. For fidelity 2,
// ambition 7 and rewardBias 1 the chance is 100 - 20 + 70 + 100 = 250, about one draw in six.
const int kPlunderDraw = 1501;
// Strategy points a unit needs before any castle skill is listed for it.
const int kCastleSkillPoints = 50;
// Stone walls this strong are never given up on a real difficulty.
const int kStrongCastle = 1000;
// Index steps for left, right, up and down; a row step is kMapColumns cells.
const int kNeighbourOffsets[4] = {-1, 1, -kMapColumns, kMapColumns};

// Filled by ListUsableTactics on each call of ChooseComputerCastleSkill and read only up to the
// first row with id 0.
ListRow castleSkillRows[kTacticListRows];

// Each routine below returns early on 0, so battleUnits is never indexed with an out-of-range
// acting unit.
int ActingUnit() {
    const int u = uiState.actingUnit;
    return u > 0 && u <= kLastBattleUnit ? u : 0;
}

// Pixel Manhattan distance divided by the cell size. Two columns and one row apart gives 3 *
// kCellPixels / kCellPixels = 3.
int CellsApart(int a, int b) {
    const BattleMapCell& p = battleMap[ClampCellIndex(a)];
    const BattleMapCell& q = battleMap[ClampCellIndex(b)];
    return ManhattanDistance(p.x, p.y, q.x, q.y) / kCellPixels;
}

// The k-th neighbour (left, right, up, down) of a cell, or -1 when there is
// none: off the map, or at the far end of another row. Only a cell beside
// this one is a neighbour, the corner cell too when a unit stands beside it.
int NeighbourCell(int cell, int k) {
    const int n = cell + kNeighbourOffsets[k];
    // n is checked by IsMapCell before it is used; only cell itself needs ClampCellIndex.
    if (!IsMapCell(n)) return -1;
    const BattleMapCell& p = battleMap[ClampCellIndex(cell)];
    const BattleMapCell& q = battleMap[n];
    return ManhattanDistance(p.x, p.y, q.x, q.y) == kCellPixels ? n : -1;
}

// Index 0 serves as "no cell" throughout, so it is never free.
bool IsFreePassable(int cell) { return cell > 0 && OccupantOf(cell) == 0 && battleMap[cell].moveCost > 0; }

// Tries left, right, up, down in that order and returns the first free passable cell, or 0.
int FirstFreeNeighbour(int cell) {
    for (int k = 0; k < 4; ++k) {
        const int n = NeighbourCell(cell, k);
        if (n > 0 && IsFreePassable(n)) return n;
    }
    return 0;
}

int OwnBase(int side) {
    // Both base cells go through ClampCellIndex, so callers test the result against 0.
    return ClampCellIndex(side == sideAttacker ? warState.attackerBaseCell : warState.defenderBaseCell);
}

int EnemyBase(int side) { return OwnBase(side == sideAttacker ? sideDefender : sideAttacker); }

// fieldBattle 0 marks a siege; 1 marks a field battle (see DecideComputerRetreat).
bool IsSiege() { return warState.fieldBattle == 0; }

bool IsProvoked(const OfficerSlot& lead) { return lead.provokedDays > 0; }

// An executor that leaves the unit-action state (a tactic, an engagement, a screen) ends this
// unit's processing for this pass.
bool StillRunning() { return uiState.mainState == GameState::unitAction; }

// Invalid officer ids read persons[0] instead of indexing out of range.
const Person& OfficerPerson(int officer) { return persons[IsValidPersonId(officer) ? officer : 0]; }

// Soldiers, stamina and the officers' leadership and valour of the slots that
// fight: on the field only (fieldOnly), or every present slot.
int UnitStrength(int unit, bool fieldOnly) {
    int sum = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& o = battleUnits[unit].slot[s];
        // With fieldOnly only slots on the field count; otherwise every slot with a positive
        // status counts. One slot of 800 soldiers, stamina 60, leadership 70 and valour 50 adds
        // 980.
        if (fieldOnly ? o.status != slotOnField : o.status <= 0) continue;
        const Person& p = OfficerPerson(o.officer);
        sum += o.soldiers + o.stamina + p.leadership + p.valor;
    }
    return sum;
}

// Another unit of the side still fights or may return: on the field, inside,
// marching, or routed with a return left.
bool IsStillInPlay(int unit) {
    // Only the leading slot's status decides.
    const int status = battleUnits[unit].slot[0].status;
    if (status == slotEmpty || status == slotGone) return false;
    if (status == slotRouted) return MayRoutedUnitReturn(unit) == 1;
    return true;
}

// The waiting slots of a unit inside its base come out with it.
void StepOutOfBase(int unit) {
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (battleUnits[unit].slot[s].status == slotInBase) battleUnits[unit].slot[s].status = slotOnField;
    }
}

// RetrieveUnit when the unit now stands by a base it should go into: a
// castle cell, or a base cell someone (the unit itself or another) stands on.
void RetrieveIfBesideBase(int base, bool selfCounts) {
    // Nothing happens once the main state has changed, or when FindOwnBaseCellNearUnit gives 0.
    if (!StillRunning() || FindOwnBaseCellNearUnit() == 0) return;
    const BattleMapCell& c = battleMap[base];
    const int occupant = OccupantOf(base);
    // With selfCounts false the unit's own occupancy of the base cell does not make it taken;
    // DefendOwnBase passes false and WithdrawToBase true.
    const bool taken = occupant != 0 && (selfCounts || occupant != uiState.currentUnit);
    if (c.terrain == terrainCastle || (c.terrain == terrainBase && taken)) RetrieveUnit();
}

bool ActedToday(int u) { return battleUnits[u].slot[0].actedToday == 1; }

// Leaving the unit-action state also makes StillRunning false for everything after it.
void EndTurnHere() { uiState.mainState = GameState::battleSchedule; }

}  // namespace

void RunComputerUnitAction() {
    const int u = ActingUnit();
    if (u == 0) {
        EndTurnHere();
        return;
    }
    uiState.currentUnit = u;
    OfficerSlot& lead = battleUnits[u].slot[0];
    // A unit that already acted today only hands control back.
    if (lead.actedToday == 1) {
        EndTurnHere();
        return;
    }
    // A confused unit, or one whose leading slot has a status below 1, loses its turn, and it is
    // marked as having acted.
    if (lead.confusionDays > 0 || lead.status < 1) {
        lead.actedToday = 1;
        EndTurnHere();
        return;
    }
    // The banner and panel show only while the unit has neither moved nor used a tactic today, so
    // a later pass of the same turn does not show them again.
    if (lead.movedToday == 0 && lead.tacticUsedToday == 0) {
        if (lead.delegated == 1 && warState.background == 0) {
            ShowDelegatedBanner();
            // Taken back with Z: the player's own command screen runs this turn.
            if (lead.delegated == 0) return;
        }
        ShowComputerUnitPanel();
    }
    // The notes start empty on each pass, so goal is 0 and withdrawing is 0 until a step below
    // sets them.
    unitActionNotes = UnitActionNotes{};
    if (lead.provokedDays > 0) {
        const int by = lead.provokedBy;
        // The provocation ends once the provoker is no longer a field unit standing on the field
        // or inside its base.
        const int byStatus = IsFieldUnit(by) ? battleUnits[by].slot[0].status : slotEmpty;
        if (byStatus != slotOnField && byStatus != slotInBase) {
            lead.provokedDays = 0;
            lead.provokedBy = 0;
        }
    }
    // The enemy base within reach is taken at once.
    if (lead.status == slotOnField && battleMap[UnitCell(u)].terrain != terrainBase && lead.movedToday == 0) {
        const int enemyBase = EnemyBase(lead.side);
        const BattleMapCell& e = battleMap[enemyBase];
        // The goal is still 0 here, so MoveComputerUnit moves only when the enemy base lies inside
        // the marked range.
        if (enemyBase > 0 && OccupantOf(enemyBase) == 0 && e.moveCost >= 1 && e.moveCost <= 98)
            MoveComputerUnit();
    }
    if (!StillRunning()) return;
    DecideComputerRetreat();
    // A unit that has just left the field ends its turn at the next pass of
    // this state; an unseen battle shows no frame meanwhile, so say so.
    if (lead.status < 0) {
        CallStateAgain();
        return;
    }
    FindNearestThreat();
    // The stay-in-base, occupation and base-defence steps run in this order. Any of them may set
    // actedToday, which ends the turn before tactics and attacks.
    void (*const baseSteps[3])() = {DecideStayInBase, ManageBaseOccupation, DefendOwnBase};
    for (auto step : baseSteps) {
        step();
        if (!StillRunning()) return;
        if (ActedToday(u)) {
            EndTurnHere();
            return;
        }
    }
    // A withdrawing unit skips this first tactic, and TryComputerAttack returns at once for it.
    if (unitActionNotes.withdrawing == 0) {
        TryComputerTactic();
        if (!StillRunning()) return;
    }
    TryComputerAttack();
    if (!StillRunning()) return;
    unitActionNotes.goal = ChooseMoveGoal();
    MoveComputerUnit();
    if (!StillRunning()) return;
    TryComputerTactic();
    if (!StillRunning()) return;
    TryComputerAttack();
    // The turn counts as used even when an executor left the state; the schedule state is set only
    // if none did.
    lead.actedToday = 1;
    if (StillRunning()) EndTurnHere();
}

// Two minimum searches over enemy units on the field, one by distance to this unit and one by
// distance to the own base. Strict < keeps the lower unit number on a tie. The front is the nearer
// of the enemy base and the nearest enemy: a base 12 cells away and an enemy 5 away give 5.
void FindNearestThreat() {
    const int u = ActingUnit();
    if (u == 0) return;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    const int cell = UnitCell(u);
    const int ownBase = OwnBase(lead.side);
    UnitActionNotes& n = unitActionNotes;
    int nearest = kFarAway, threat = kFarAway;
    n.nearestEnemy = 0;
    n.baseThreat = 0;
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& o = battleUnits[other].slot[0];
        if (o.status != slotOnField || o.side == lead.side) continue;
        const int d1 = CellsApart(UnitCell(other), cell);
        const int d2 = CellsApart(UnitCell(other), ownBase);
        if (d1 < nearest) {
            nearest = d1;
            n.nearestEnemy = other;
        }
        if (d2 < threat) {
            threat = d2;
            n.baseThreat = other;
        }
    }
    n.nearestEnemyDistance = n.nearestEnemy > 0 ? nearest : kNoDistance;
    n.baseThreatDistance = n.baseThreat > 0 ? threat : kNoDistance;
    n.frontDistance = CellsApart(cell, EnemyBase(lead.side));
    if (n.nearestEnemyDistance < n.frontDistance) n.frontDistance = n.nearestEnemyDistance;
}

// A defender whose house holds at most one castle never retreats, and a siege defender needs a
// retreatCastle. A provoked unit stays too, as does any side with a unit still arriving (1 to 98
// days). An attacker with nobody else in play withdraws whatever its house. Otherwise a regular
// house's unit withdraws at 1:5 soldiers, or on a field battle from day 4 at 1:3. An example is
// own 2000 against 6000. A unit on a base cell with others in play never withdraws.
void DecideComputerRetreat() {
    const int u = ActingUnit();
    if (u == 0) return;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    if (IsProvoked(lead)) return;
    const bool defender = lead.side == sideDefender;
    if (defender) {
        const int house = warState.defenderHouse;
        const int castlesHeld = IsValidHouseId(house) ? houses[house].castleCount : 0;
        if (castlesHeld <= 1) return;
        if (IsSiege() && warState.retreatCastle == 0) return;
    }
    int others = 0;
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& o = battleUnits[other].slot[0];
        if (other == u || o.side != lead.side || o.status == slotEmpty) continue;
        if (o.daysToArrive >= 1 && o.daysToArrive <= 98) return;
        if (IsStillInPlay(other)) ++others;
    }
    const bool onOwnBase = lead.status == slotOnField && battleMap[UnitCell(u)].terrain == terrainBase;
    if (defender && IsSiege() && gameHeader.difficulty > 0 &&
        battleMap[ClampCellIndex(warState.defenderBaseCell)].castleDefence >= kStrongCastle) {
        return;
    }
    // Soldier totals of the whole side from warState, not this unit's own.
    const int own = defender ? warState.defenderSoldiers : warState.attackerSoldiers;
    const int enemy = defender ? warState.attackerSoldiers : warState.defenderSoldiers;
    bool withdraw = !defender && others == 0;
    if (!withdraw && lead.house < kFirstIrregularHouse && !(onOwnBase && others > 0)) {
        const bool fieldLosing = warState.fieldBattle == 1 && own * 3 <= enemy && warState.daysElapsed >= 4;
        withdraw = fieldLosing || own * 5 <= enemy;
    }
    if (withdraw) RemoveUnitFromMap(u, 0);
}

// A unit inside the base steps out onto its own cell only when no other unit of its side waits
// inside, the cell is empty, and it is not a siege defender. That step counts as its move.
void DecideStayInBase() {
    const int u = ActingUnit();
    if (u == 0) return;
    OfficerSlot& lead = battleUnits[u].slot[0];
    const bool defender = lead.side == sideDefender;
    bool othersWaiting = false;
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& o = battleUnits[other].slot[0];
        if (other != u && o.side == lead.side && o.status == slotInBase) othersWaiting = true;
    }
    const int cell = UnitCell(u);
    if (!othersWaiting && (!IsSiege() || !defender) && lead.status == slotInBase && cell > 0 &&
        battleMap[cell].occupant == 0) {
        battleMap[cell].occupant = u;
        StepOutOfBase(u);
        lead.movedToday = 1;
        return;
    }
    // In a siege the attackers' base cell is checked even for attackers, and a siege defender
    // checks none.
    int ownBase = IsSiege() ? warState.attackerBaseCell : OwnBase(lead.side);
    if (IsSiege() && defender) ownBase = 0;
    ownBase = ClampCellIndex(ownBase);
    if (ownBase > 0) {
        const int occupant = OccupantOf(ownBase);
        if (occupant == u) lead.movedToday = 1;
        // An occupied base ends the step; when the occupant is this unit, it also counts as moved.
        if (occupant != 0) return;
    }
    if (lead.status != slotInBase) return;
    bool stay = false;
    if (IsSiege() && defender && warState.attackerSoldiers > 2 * warState.defenderSoldiers &&
        unitActionNotes.baseThreatDistance >= 5) {
        stay = true;
    }
    // Compares defenderCommanderUnit without checking the side, so only the unit number decides.
    if (IsSiege() && u == warState.defenderCommanderUnit && lead.totalSoldiers <= 1000) stay = true;
    // A unit still inside stays another day when any present slot has wounds, morale below 100,
    // fatigue, or stamina below its officer's stamina.
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& o = battleUnits[u].slot[s];
        if (o.status <= 0) continue;
        if (o.wounded > 0 || o.morale < 100 || o.fatigue > 0 ||
            o.stamina < OfficerPerson(o.officer).stamina) {
            stay = true;
        }
    }
    if (stay) lead.actedToday = 1;
}

// An attacker on its own base cell holds it and ends its turn. In a siege the defenders' units,
// and the defender commander's unit, go back inside at 2000 soldiers or fewer.
void ManageBaseOccupation() {
    const int u = ActingUnit();
    if (u == 0) return;
    OfficerSlot& lead = battleUnits[u].slot[0];
    if (IsProvoked(lead)) return;
    const int attackerBase = ClampCellIndex(warState.attackerBaseCell);
    if (lead.side == sideAttacker && lead.status == slotOnField && attackerBase > 0 &&
        UnitCell(u) == attackerBase) {
        lead.actedToday = 1;
        return;
    }
    if (IsSiege() && (lead.side == sideDefender || u == warState.defenderCommanderUnit) &&
        lead.totalSoldiers <= 2000) {
        WithdrawToBase();
        return;
    }
    int n = 0, wounded = 0, moraleGap = 0, fatigue = 0, staminaGap = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const OfficerSlot& o = battleUnits[u].slot[s];
        if (o.status <= 0) continue;
        ++n;
        wounded += o.wounded;
        // Only slots below both their cap and 100 add a gap; only fatigue of 50 or more counts.
        // The stamina gap may be negative.
        if (o.morale < o.moraleCap && o.morale < 100) moraleGap += 100 - o.morale;
        if (o.fatigue >= 50) fatigue += o.fatigue;
        staminaGap += OfficerPerson(o.officer).baseStamina - o.stamina;
    }
    if (n == 0) return;
    UnitActionNotes& notes = unitActionNotes;
    // Integer averages over present slots. Wounds of 400, 300 and 300 give 333, enough to
    // withdraw.
    notes.avgWounded = wounded / n;
    notes.avgMoraleGap = moraleGap / n;
    notes.avgFatigue = fatigue / n;
    // A morale gap of 40 or more sends the unit back only when it has fewer than 25 strategy
    // points.
    if (notes.avgWounded >= 300 || (notes.avgMoraleGap >= 40 && lead.strategyPoints < 25) ||
        notes.avgFatigue >= 70 || staminaGap / n >= 125) {
        WithdrawToBase();
    }
}

// Does nothing on base terrain. Next to an own base cell the unit goes straight in; otherwise it
// marches with withdrawing set and goes in if the move left it next to the base.
void WithdrawToBase() {
    const int u = ActingUnit();
    if (u == 0) return;
    if (battleMap[UnitCell(u)].terrain == terrainBase) return;
    if (FindOwnBaseCellNearUnit() > 0) {
        RetrieveUnit();
        return;
    }
    const int base = OwnBase(battleUnits[u].slot[0].side);
    unitActionNotes.withdrawing = 1;
    unitActionNotes.goal = base;
    MoveComputerUnit();
    RetrieveIfBesideBase(base, true);
}

void DefendOwnBase() {
    const int u = ActingUnit();
    if (u == 0) return;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    if (IsProvoked(lead)) return;
    const bool defender = lead.side == sideDefender;
    // Siege defenders never leave for this, and an attacker that is its side's only unit never
    // does.
    if (defender && IsSiege()) return;
    if (!defender && warState.attackerUnitCount == 1) return;
    const int base = OwnBase(lead.side);
    if (base == 0 || (!defender && OccupantOf(base) != 0)) return;
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& o = battleUnits[other].slot[0];
        if (o.side != lead.side || (o.status != slotOnField && o.status != slotInBase)) continue;
        // A same-side unit on the field or inside that stands at the base cell already covers it.
        if (UnitCell(other) == base) return;
    }
    unitActionNotes.goal = base;
    MoveComputerUnit();
    RetrieveIfBesideBase(base, false);
}

// In order: the own base when withdrawing, then an empty enemy base (for attackers only in a field
// battle), then an enemy unit, then a base.
int ChooseMoveGoal() {
    const int u = ActingUnit();
    if (u == 0) return 0;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    const bool defender = lead.side == sideDefender;
    const int ownBase = OwnBase(lead.side);
    if (unitActionNotes.withdrawing == 1) return ownBase;
    const int enemyBase = EnemyBase(lead.side);
    if (enemyBase > 0 && OccupantOf(enemyBase) == 0 && (defender || !IsSiege())) return enemyBase;
    const bool threatened = unitActionNotes.baseThreatDistance <= kThreatCells;
    const int cell = UnitCell(u);
    int best = 0, bestDistance = 0, bestStrength = 0;
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& o = battleUnits[other].slot[0];
        if (o.status != slotOnField || o.side == lead.side) continue;
        const int at = UnitCell(other);
        if (FirstFreeNeighbour(at) == 0) continue;
        // Under a threat within 10 cells, only enemies within 10 cells of the own base are
        // candidates.
        if (threatened && CellsApart(at, ownBase) > kThreatCells) continue;
        const int distance = CellsApart(at, cell);
        const int strength = UnitStrength(other, true);
        const bool closer = bestDistance > kCloseCells && distance <= kCloseCells;
        // A candidate replaces the best when it is the first, when it is close (4 cells or fewer)
        // while the best is farther, or when it is weaker. Best at 8 cells with strength 3000
        // gives way to one at 3 cells with 3500, which then gives way to one at 9 cells with 2000.
        if (best == 0 || closer || strength < bestStrength) {
            best = other;
            bestDistance = distance;
            bestStrength = strength;
        }
    }
    if (best > 0) {
        unitActionNotes.goalEnemy = best;
        const int free = FirstFreeNeighbour(UnitCell(best));
        // The goal is a free cell beside the chosen enemy; only candidates with one pass the check
        // above.
        return free > 0 ? free : UnitCell(best);
    }
    if (defender) return ClampCellIndex(warState.attackerBaseCell);
    const int castleCell = ClampCellIndex(warState.defenderBaseCell);
    if (IsSiege()) {
        const int player = gameHeader.playerPerson;
        const bool playersHouse =
            player > 0 && IsValidPersonId(player) && persons[player].house == lead.house;
        // On a real difficulty, or for the player's own house, the goal is a free cell beside the
        // castle instead of the castle cell.
        if (gameHeader.difficulty > 0 || playersHouse) {
            const int beside = FirstFreeNeighbour(castleCell);
            if (beside > 0) return beside;
        }
    }
    return castleCell;
}

void MoveComputerUnit() {
    const int u = ActingUnit();
    if (u == 0) return;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    // One move per day.
    if (lead.movedToday == 1) return;
    // MarkMovementRange marks the range of uiState.currentUnit, so this line comes first.
    uiState.currentUnit = u;
    int32_t marks[kRangeMarks];
    MarkMovementRange(marks);
    const int enemyBase = EnemyBase(lead.side);
    // An enemy base inside the range wins over any goal.
    int target = enemyBase > 0 && marks[enemyBase] != markNone ? enemyBase : 0;
    const int goal = ClampCellIndex(unitActionNotes.goal);
    if (goal == 0 && target == 0) return;
    if (target == 0) target = PickMoveCell(marks, goal);
    if (target == 0) return;
    uiState.targetCell = target;
    // A neighbour's mark 2 (an enemy on its base, or the castle) holds the unit where it is.
    if (marks[target] == markMove) {
        // A shown battle walks the unit along the path; an unseen one brings out its waiting slots
        // and sets it on the target at once.
        if (warState.background == 0) {
            int32_t path[kRangeMarks];
            MarkReachableCells(path);
            StepUnitAlongRange(path);
        } else {
            StepOutOfBase(u);
            PlaceUnitOnTargetCell();
        }
    } else if (marks[target] == markSwap) {
        // A provoked unit of the player's still asks him before it trades places.
        SwapUnitPositions(u, OccupantOf(target));
    }
}

// Takes the empty enemy base cell first, then the goal itself when it is free or swappable.
// Otherwise it takes the open or swappable marked cell nearest the goal, the lowest index winning
// a tie.
int PickMoveCell(const int32_t marks[kRangeMarks], int goal) {
    const int u = ActingUnit();
    if (u == 0) return 0;
    const int enemyBase = EnemyBase(battleUnits[u].slot[0].side);
    if (enemyBase > 0 && marks[enemyBase] == markMove && OccupantOf(enemyBase) == 0 &&
        battleMap[enemyBase].terrain == terrainBase) {
        return enemyBase;
    }
    goal = ClampCellIndex(goal);
    if (goal > 0 && marks[goal] == markMove && OccupantOf(goal) == 0) return goal;
    if (goal > 0 && marks[goal] == markSwap) return goal;
    int best = 0, bestDistance = kFarAway;
    for (int cell = 1; cell < kMapCells; ++cell) {
        const bool open = marks[cell] == markMove && OccupantOf(cell) == 0;
        if (!open && marks[cell] != markSwap) continue;
        const int distance = CellsApart(cell, goal);
        if (distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

void TryComputerAttack() {
    const int u = ActingUnit();
    if (u == 0) return;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    // A unit that used a tactic today, or is withdrawing, does not attack.
    if (lead.tacticUsedToday == 1 || unitActionNotes.withdrawing == 1) return;
    TryComputerPlunder();
    // A plunder uses up the day's tactic, so nothing more follows.
    if (lead.tacticUsedToday == 1) return;
    uiState.currentUnit = u;
    uiState.targetUnit = ChooseAdjacentAttackTarget();
    if (uiState.targetUnit > 0) {
        StartComputerEngagement();
        return;
    }
    uiState.targetCell = ChooseCastleAttackCell();
    if (uiState.targetCell > 0) TryComputerSkillUse();
}

// The provoker, if beside the unit, is taken at once. Otherwise the weakest enemy neighbour is
// taken, counting every present slot, the first in left, right, up, down order winning a tie.
int ChooseAdjacentAttackTarget() {
    const int u = ActingUnit();
    if (u == 0) return 0;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    const int cell = UnitCell(u);
    int best = 0, bestStrength = 0;
    for (int k = 0; k < 4; ++k) {
        const int n = NeighbourCell(cell, k);
        const int other = n < 0 ? 0 : OccupantOf(n);
        if (other == 0 || other == u) continue;
        const OfficerSlot& o = battleUnits[other].slot[0];
        if (o.status != slotOnField || o.side == lead.side) continue;
        if (IsProvoked(lead) && other == lead.provokedBy) return other;
        const int strength = UnitStrength(other, false);
        if (best == 0 || strength < bestStrength) {
            best = other;
            bestStrength = strength;
        }
    }
    return best;
}

int ChooseCastleAttackCell() {
    const int u = ActingUnit();
    if (u == 0) return 0;
    const int castleCell = ClampCellIndex(warState.defenderBaseCell);
    if (battleUnits[u].slot[0].side != sideAttacker || !IsSiege() || castleCell == 0) return 0;
    // Only siege attackers exactly one cell from the castle cell qualify.
    return CellsApart(UnitCell(u), castleCell) == 1 ? castleCell : 0;
}

namespace {

// An attacker on town or fields whose leader lets his men loot; the nameless
// leader always may.
bool MayComputerPlunder(int unit) {
    if (!IsFieldUnit(unit)) return false;
    const OfficerSlot& lead = battleUnits[unit].slot[0];
    const int terrain = battleMap[UnitCell(unit)].terrain;
    if (lead.side != sideAttacker || (terrain != terrainTown && terrain != terrainFields)) return false;
    if (lead.officer <= 0) return true;
    // Only a faithless, ambitious leader who is not above such things lets his men loot.
    const Person& p = OfficerPerson(lead.officer);
    // With these checks the chance below is at least 100 - 40 + 50 = 110 for a named leader.
    if (p.fidelity >= 5 || p.ambition < 5) return false;
    if (p.rewardBias != 0 && p.rewardBias != 1) return false;
    return p.archetype != 2 && p.archetype != 4;
}

}  // namespace

int ComputerPlunderChance(int unit) {
    if (!MayComputerPlunder(unit)) return 0;
    const Person& p = OfficerPerson(battleUnits[unit].slot[0].officer);
    const int chance = 100 - 10 * p.fidelity + 10 * p.ambition + (p.rewardBias == 1 ? 100 : 0);
    // The result never goes below 0.
    return chance > 0 ? chance : 0;
}

void TryComputerPlunder() {
    const int u = ActingUnit();
    // Whoever may plunder draws, even at a chance of 0. PlunderArea asks the
    // player first when the unit is still his (a provoked one).
    if (!MayComputerPlunder(u)) return;
    if (KitRand() % kPlunderDraw < ComputerPlunderChance(u)) PlunderArea();
}

int ChooseComputerCastleSkill() {
    const int u = ActingUnit();
    if (u == 0 || battleUnits[u].slot[0].strategyPoints < kCastleSkillPoints) return 0;
    ListUsableTactics(castleSkillRows, u, 0, 99, tacticsSkillOnCell);
    int best = 0, bestScore = 0;
    // Rows with a negative id, a positive state, or an invalid skill or effect are skipped.
    for (int i = 0; i < kTacticListRows && castleSkillRows[i].id != 0; ++i) {
        const ListRow& row = castleSkillRows[i];
        if (row.id < 0 || row.state > 0 || !IsValidSkillId(row.id)) continue;
        const int effect = skillDefs[row.id].effect1;
        if (!IsValidEffectId(effect)) continue;
        // Percent weighs three times power: percent 40 and power 20 score 140, which beats 30 and
        // 40 at 130. A tie keeps the earlier row.
        const int score = effectDefs[effect].percent * 3 + effectDefs[effect].power;
        if (best == 0 || score > bestScore) {
            best = row.id;
            bestScore = score;
        }
    }
    return best;
}
