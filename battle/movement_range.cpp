#include "battle/movement_range.h"

#include <cstdint>
#include <cstring>

#include "battle/battle_end.h"
#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/weather.h"
#include "world/world_queries.h"

namespace {

const int kFillSteps = 10;         // per straight line of the range shown
const int kSearchSteps = 20;       // per straight line of the route searched
const int kLastLevel = 4;          // a route has at most four straight lines

// Movement value of each TroopType: mounted troops go farther.
const int kTroopMoveValues[] = {4, 4, 6, 4, 4, 6};
const int kTroopTypes = sizeof kTroopMoveValues / sizeof kTroopMoveValues[0];

int CurrentUnit() {
    const int u = uiState.currentUnit;
    return u > 0 && u <= kLastBattleUnit ? u : 0;
}

int UnitSide(int unit) { return battleUnits[unit].slot[0].side; }

int CellDistance(int a, int b) {
    const BattleMapCell& ca = battleMap[ClampCellIndex(a)];
    const BattleMapCell& cb = battleMap[ClampCellIndex(b)];
    return ManhattanDistance(ca.x, ca.y, cb.x, cb.y);
}

// The cell under a point stepped to. Columns are not checked: a point past
// either edge lands in the neighbouring row, as every index neighbour does.
// 0 ends the line, and so does a point above the map.
int CellAtPoint(int x, int y) {
    if (y < 0) return 0;
    return ClampCellIndex(x / kCellPixels + kMapColumns * (y / kCellPixels));
}

// Enemy units, impassable ground and the castle stop a line; own units do not.
bool BlocksLine(int cell, int side, bool castleBlocks) {
    const BattleMapCell& c = battleMap[cell];
    if (c.terrain == terrainImpassable) return true;
    const int occupant = OccupantOf(cell);
    if (occupant > 0 && UnitSide(occupant) != side) return true;
    return c.terrain == terrainCastle && castleBlocks;
}

struct Line {
    int x, y;    // the point last reached
    int dx, dy;  // one step of 32 pixels
};

// The two lines across a line: up and down from a horizontal one, left and
// right from a vertical one.
Line Across(const Line& line, int second) {
    const int sign = second ? 1 : -1;
    if (line.dy == 0) return Line{line.x, line.y, 0, sign * kCellPixels};
    return Line{line.x, line.y, sign * kCellPixels, 0};
}

// The four first lines from a cell, in the order left, right, up, down.
Line FirstLine(int cell, int direction) {
    const BattleMapCell& c = battleMap[cell];
    const int dx[4] = {-kCellPixels, kCellPixels, 0, 0};
    const int dy[4] = {0, 0, -kCellPixels, kCellPixels};
    return Line{c.x, c.y, dx[direction], dy[direction]};
}

// The fill comes back to the same cells many times over its lines: what
// stops it on a cell is looked up once, the first time it is reached
// (nothing moves while it runs).
struct FillState {
    int unit, side;
    int32_t* marks;
    enum Known : int8_t { unknown, no, yes };
    Known blocked[kMapCells];
    Known nextToEnemy[kMapCells];

    bool Blocked(int cell) {
        if (blocked[cell] == unknown) blocked[cell] = BlocksLine(cell, side, true) ? yes : no;
        return blocked[cell] == yes;
    }
    bool NextToEnemy(int cell) {
        if (nextToEnemy[cell] == unknown) nextToEnemy[cell] = IsNextToEnemy(unit, cell) == 1 ? yes : no;
        return nextToEnemy[cell] == yes;
    }
};

void FillLine(FillState& f, int level, Line line, int points) {
    for (int step = 0; step < kFillSteps; ++step) {
        line.x += line.dx;
        line.y += line.dy;
        const int cell = CellAtPoint(line.x, line.y);
        if (cell == 0 || f.Blocked(cell)) return;
        const int cost = battleMap[cell].moveCost;
        if (cost > points) return;
        points -= cost;
        f.marks[cell] = markMove;
        if (f.NextToEnemy(cell) || points == 0) return;
        if (level < kLastLevel) {
            FillLine(f, level + 1, Across(line, 0), points);
            FillLine(f, level + 1, Across(line, 1), points);
        }
    }
}

struct RouteSearch {
    int unit, side, target, shortest;
    int32_t scratch[kRangeMarks];  // the level that entered each cell of the route explored
    int32_t best[kRangeMarks];
    int bestLength;  // 0 while no route is known
    bool finished;
};

void SearchLine(RouteSearch& r, int level, Line line, int points, int steps) {
    for (int step = 0; step < kSearchSteps && !r.finished; ++step) {
        line.x += line.dx;
        line.y += line.dy;
        const int cell = CellAtPoint(line.x, line.y);
        // On the last line the castle stops only its attackers.
        const bool castleBlocks = level < kLastLevel || r.side == sideAttacker;
        if (cell == 0 || BlocksLine(cell, r.side, castleBlocks)) break;
        const int cost = battleMap[cell].moveCost;
        if (cost > points) break;
        points -= cost;
        if (r.scratch[cell] == 0) r.scratch[cell] = level;
        ++steps;
        if (cell == r.target) {
            // An equal route found later never replaces the first.
            if (r.bestLength == 0 || steps < r.bestLength) {
                std::memcpy(r.best, r.scratch, sizeof r.best);
                r.bestLength = steps;
            }
            if (steps == r.shortest) r.finished = true;
        }
        if (r.finished || IsNextToEnemy(r.unit, cell) == 1 || points == 0) break;
        if (level < kLastLevel) {
            SearchLine(r, level + 1, Across(line, 0), points, steps);
            if (!r.finished) SearchLine(r, level + 1, Across(line, 1), points, steps);
        }
    }
    // The scratch keeps only the cells of the route still being explored.
    if (level > 1 && !r.finished) {
        for (int i = 0; i < kRangeMarks; ++i) {
            if (r.scratch[i] == level) r.scratch[i] = 0;
        }
    }
}

}  // namespace

int ComputeMovementPoints() {
    const int u = CurrentUnit();
    if (u == 0) return 0;
    const OfficerSlot* slots = battleUnits[u].slot;
    int sum = 0;
    int counted = 0;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (slots[s].soldiers <= 0 || slots[s].status <= 0) continue;
        if (slots[s].confusionDays > 0) return 0;
        const int type = slots[s].troopType;
        sum += type >= 0 && type < kTroopTypes ? kTroopMoveValues[type] : kTroopMoveValues[troopFoot];
        ++counted;
    }
    if (counted == 0) return 0;
    int points = sum / counted + 8;
    if (slots[0].moveModDays > 0) points += 2;
    if (slots[0].moveModDays < 0) points = 3;
    if (FindEffectSource(slots[0].officer, kEffectSwiftMarch) > 0) points += 2;
    if (warState.weather == weatherSnow) points -= 2;
    return points < 3 ? 3 : points;
}

void MarkMovementRange(int32_t marks[kRangeMarks]) {
    for (int i = 0; i < kRangeMarks; ++i) marks[i] = markNone;
    const int u = CurrentUnit();
    if (u == 0) return;
    const OfficerSlot& lead = battleUnits[u].slot[0];
    const int from = UnitCell(u);
    const BattleMapCell& here = battleMap[from];
    auto besideHere = [&here](int cell) {
        return ManhattanDistance(battleMap[cell].x, battleMap[cell].y, here.x, here.y) == kCellPixels;
    };
    if (lead.tacticUsedToday == 0) {
        for (int cell = 0; cell < kMapCells; ++cell) {
            if (!besideHere(cell)) continue;
            const int occupant = OccupantOf(cell);
            if (occupant > 0 && UnitSide(occupant) != lead.side) marks[cell] = markTarget;
            if (battleMap[cell].terrain == terrainCastle && lead.side == sideAttacker) marks[cell] = markTarget;
        }
    }
    if (lead.movedToday == 1) return;
    uiState.currentCell = from;
    // A unit waiting inside its base may step out onto the free base cell.
    if (from > 0 && battleMap[from].occupant == 0 && battleMap[from].moveCost > 0) marks[from] = markMove;
    const int points = ComputeMovementPoints();
    if (points <= 0) return;
    FillState fill;
    fill.unit = u;
    fill.side = lead.side;
    fill.marks = marks;
    std::memset(fill.blocked, FillState::unknown, sizeof fill.blocked);
    std::memset(fill.nextToEnemy, FillState::unknown, sizeof fill.nextToEnemy);
    for (int direction = 0; direction < 4; ++direction) FillLine(fill, 1, FirstLine(from, direction), points);
    if (lead.status != slotOnField) return;
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const OfficerSlot& o = battleUnits[other].slot[0];
        if (other == u || o.status != slotOnField || o.side != lead.side) continue;
        const int cell = UnitCell(other);
        if (besideHere(cell)) marks[cell] = markSwap;
    }
}

void MarkReachableCells(int32_t marks[kRangeMarks]) {
    for (int i = 0; i < kRangeMarks; ++i) marks[i] = markNone;
    const int u = CurrentUnit();
    const int target = ClampCellIndex(uiState.targetCell);
    if (u == 0 || target == 0) return;
    RouteSearch search;
    search.unit = u;
    search.side = UnitSide(u);
    search.target = target;
    search.shortest = CellDistance(UnitCell(u), target) / kCellPixels;
    std::memset(search.best, 0, sizeof search.best);
    search.bestLength = 0;
    search.finished = false;
    const int points = ComputeMovementPoints();
    for (int direction = 0; direction < 4 && !search.finished; ++direction) {
        std::memset(search.scratch, 0, sizeof search.scratch);
        SearchLine(search, 1, FirstLine(UnitCell(u), direction), points, 0);
    }
    for (int i = 0; i < kRangeMarks; ++i) marks[i] = search.best[i] > 0 ? markMove : markNone;
}

void PlaceUnitOnTargetCell() {
    const int u = CurrentUnit();
    const int target = ClampCellIndex(uiState.targetCell);
    // The corner cell is off limits to every unit.
    if (u == 0 || target == 0) return;
    OfficerSlot& lead = battleUnits[u].slot[0];
    const int from = UnitCell(u);
    lead.facing = GetFacingTowards(from, target);
    if (battleMap[from].occupant == u) battleMap[from].occupant = 0;
    battleMap[target].occupant = u;
    lead.cell = target;
    lead.movedToday = 1;
    CheckBattleEnd();
}

int IsNextToEnemy(int unit, int cell) {
    if (!IsValidBattleUnitId(unit)) return 0;
    const int side = UnitSide(unit);
    const int neighbours[4] = {cell - 1, cell + 1, cell - kMapColumns, cell + kMapColumns};
    for (int n : neighbours) {
        const int occupant = OccupantOf(ClampCellIndex(n));
        if (occupant > 0 && UnitSide(occupant) != side) return 1;
    }
    return 0;
}

void TurnUnitTowards(int unit, int cell) {
    battleUnits[unit].slot[0].facing = GetFacingTowards(UnitCell(unit), ClampCellIndex(cell));
}

void BringUnitOutOfBase(int unit) {
    BattleUnit& b = battleUnits[unit];
    if (b.slot[0].status != slotInBase) return;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (b.slot[s].status == slotInBase) b.slot[s].status = slotOnField;
    }
}

int StepUnitOnRoute(int unit, int32_t path[kRangeMarks]) {
    // Neighbours by index, in the order right, left, down, up.
    static const int kOffsets[4] = {1, -1, kMapColumns, -kMapColumns};
    static const int kFacings[4] = {facingRight, facingLeft, facingDown, facingUp};
    OfficerSlot& lead = battleUnits[unit].slot[0];
    const int cell = ClampCellIndex(lead.cell);
    int next = -1;
    for (int k = 0; k < 4 && next < 0; ++k) {
        const int n = ClampCellIndex(cell + kOffsets[k]);
        if (n > 0 && path[n] == markMove) next = k;
    }
    if (next < 0) return 0;
    const int n = ClampCellIndex(cell + kOffsets[next]);
    path[n] = markNone;
    lead.cell = n;
    if (battleMap[cell].occupant == unit) battleMap[cell].occupant = 0;
    // A unit of the own side passed over keeps its cell.
    if (battleMap[n].occupant == 0) battleMap[n].occupant = unit;
    lead.facing = kFacings[next];
    return 1;
}

void EndUnitWalk(int unit) {
    PlaceUnitOnTargetCell();
    battleUnits[unit].slot[0].movedToday = 1;
}

int GetFacingTowards(int fromCell, int toCell) {
    const BattleMapCell& from = battleMap[ClampCellIndex(fromCell)];
    const BattleMapCell& to = battleMap[ClampCellIndex(toCell)];
    if (ClampCellIndex(fromCell) == ClampCellIndex(toCell)) {
        const int standing = OccupantOf(fromCell);
        return standing > 0 ? battleUnits[standing].slot[0].facing : facingUp;
    }
    if (to.y < from.y) return facingUp;
    if (to.y > from.y) return facingDown;
    if (to.x < from.x) return facingLeft;
    if (to.x > from.x) return facingRight;
    return facingUp;
}
