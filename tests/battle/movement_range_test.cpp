// How far a unit moves on the battle map: its movement points, the cells it
// can reach, attack or swap with, the route it walks and where it faces.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/movement_range.h"
#include "shell/ui_state.h"
#include "tests/battle/battle_test_field.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/weather.h"

namespace {

using testing_support::BattleFieldTest;
using testing_support::CellAt;

class MovementTest : public BattleFieldTest {
protected:
    int32_t marks_[kRangeMarks];

    void Mark(int unit) {
        uiState.currentUnit = unit;
        MarkMovementRange(marks_);
    }
    std::vector<int> Marked(const int32_t* marks, int value) const {
        std::vector<int> cells;
        for (int i = 0; i < kRangeMarks; ++i) {
            if (marks[i] == value) cells.push_back(i);
        }
        return cells;
    }
};

TEST_F(MovementTest, MovementPointsFollowTroopsCountersEffectsAndWeather) {
    struct Case {
        const char* what;
        bool cavalryOfficer;
        int moveModDays;
        bool swiftLeader;
        int weather;
        bool confused;
        int points;
    } cases[] = {
        {"one foot officer", false, 0, false, weatherClear, false, 12},
        {"in snow", false, 0, false, weatherSnow, false, 10},
        {"foot and cavalry", true, 0, false, weatherClear, false, 13},
        {"raised counter", true, 2, false, weatherClear, false, 15},
        {"lowered counter", true, -1, false, weatherClear, false, 3},
        {"lowered counter, swift leader", true, -1, true, weatherClear, false, 5},
        {"confused", true, 0, false, weatherClear, true, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        const int u = Place(1, sideAttacker, CellAt(5, 5));
        if (c.cavalryOfficer) AddOfficer(u, 1, troopCavalry);
        battleUnits[u].slot[0].moveModDays = c.moveModDays;
        if (c.swiftLeader) GiveEffect(battleUnits[u].slot[0].officer, kEffectItemA, kEffectSwiftMarch);
        if (c.confused) battleUnits[u].slot[c.cavalryOfficer ? 1 : 0].confusionDays = 2;
        warState.weather = c.weather;
        uiState.currentUnit = u;
        EXPECT_EQ(ComputeMovementPoints(), c.points) << c.what;
        TearDown();
    }
}

TEST_F(MovementTest, AConfusedUnitHasNoMovesButKeepsItsAttack) {
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    Place(2, sideDefender, CellAt(6, 5));
    battleUnits[u].slot[0].confusionDays = 1;
    Mark(u);
    EXPECT_EQ(Marked(marks_, markTarget), std::vector<int>{CellAt(6, 5)});
    EXPECT_TRUE(Marked(marks_, markMove).empty());
}

TEST_F(MovementTest, ANeighbourOfAnEnemyEndsEveryRouteThroughIt) {
    // Twelve points: six level cells in any route of up to four lines.
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    Mark(u);
    EXPECT_EQ(marks_[CellAt(10, 4)], markMove);
    EXPECT_EQ(marks_[CellAt(11, 5)], markMove);
    EXPECT_EQ(marks_[CellAt(12, 5)], markNone);

    Place(2, sideDefender, CellAt(9, 5));
    Mark(u);
    EXPECT_EQ(marks_[CellAt(8, 5)], markMove);   // beside the enemy: reached, and the line ends
    EXPECT_EQ(marks_[CellAt(9, 4)], markMove);
    EXPECT_EQ(marks_[CellAt(9, 5)], markNone);   // not adjacent to the mover: no attack
    EXPECT_EQ(marks_[CellAt(10, 4)], markNone);  // only past the enemy's neighbours
    EXPECT_EQ(marks_[CellAt(10, 5)], markNone);
}

TEST_F(MovementTest, OwnUnitsArePassedAndANeighbourOnTheFieldIsASwapPartner) {
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    Place(3, sideAttacker, CellAt(7, 5));
    Place(4, sideAttacker, CellAt(5, 6));
    Mark(u);
    EXPECT_EQ(marks_[CellAt(7, 5)], markMove);  // passed over, but taken by its unit
    EXPECT_EQ(marks_[CellAt(9, 5)], markMove);
    EXPECT_EQ(marks_[CellAt(5, 6)], markSwap);
    EXPECT_EQ(Marked(marks_, markSwap), std::vector<int>{CellAt(5, 6)});

    // Waiting inside its base the unit may step out onto the free base cell,
    // and swaps with nobody.
    battleMap[CellAt(5, 5)].occupant = 0;
    battleUnits[u].slot[0].status = slotInBase;
    Mark(u);
    EXPECT_EQ(marks_[CellAt(5, 5)], markMove);
    EXPECT_EQ(marks_[CellAt(5, 6)], markMove);
    EXPECT_TRUE(Marked(marks_, markSwap).empty());
}

TEST_F(MovementTest, TheCastleCellIsNeverEnteredAndOnlyAnAttackerBesideItMayStrike) {
    const int castleCell = CellAt(6, 5);
    for (int side : {sideAttacker, sideDefender}) {
        SetUp();
        SetCell(castleCell, terrainCastle);
        const int u = Place(1, side, CellAt(5, 5));
        Mark(u);
        EXPECT_EQ(marks_[castleCell], side == sideAttacker ? markTarget : markNone) << side;
        EXPECT_EQ(marks_[CellAt(7, 5)], markMove) << "round the castle";
        if (side == sideAttacker) {
            uiState.targetCell = castleCell;
            MarkReachableCells(marks_);
            EXPECT_TRUE(Marked(marks_, markMove).empty());
        }
        TearDown();
    }
}

TEST_F(MovementTest, OfTwoEqualRoutesTheFirstFoundIsWalkedOverOwnUnits) {
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    const int passed = Place(3, sideAttacker, CellAt(6, 6));
    warState.attackerCommanderUnit = u;
    warState.defenderCommanderUnit = Place(2, sideDefender, CellAt(20, 20));
    uiState.currentUnit = u;
    uiState.targetCell = CellAt(7, 7);
    int32_t path[kRangeMarks];
    MarkReachableCells(path);
    // Right, then down, right and down: found before right, right, down, down.
    const std::vector<int> route = {CellAt(6, 5), CellAt(6, 6), CellAt(7, 6), CellAt(7, 7)};
    EXPECT_EQ(Marked(path, markMove), route);

    StepUnitAlongRange(path);
    const OfficerSlot& lead = battleUnits[u].slot[0];
    EXPECT_EQ(lead.cell, CellAt(7, 7));
    EXPECT_EQ(lead.facing, facingDown);
    EXPECT_EQ(lead.movedToday, 1);
    EXPECT_EQ(battleMap[CellAt(7, 7)].occupant, u);
    EXPECT_EQ(battleMap[CellAt(5, 5)].occupant, 0);
    EXPECT_EQ(battleMap[CellAt(6, 6)].occupant, passed);
    EXPECT_EQ(uiState.currentCell, 0);
    EXPECT_EQ(uiState.mainState, GameState::unitAction);
}

// A walk beside the corner looks at the corner cell, the neighbour left of
// the second cell and above the second row's first; no route marks it, so the
// walk never takes it and goes round by the second row.
TEST_F(MovementTest, AWalkBesideTheCornerNeverStepsIntoIt) {
    const int u = Place(1, sideAttacker, CellAt(1, 0));
    warState.attackerCommanderUnit = u;
    warState.defenderCommanderUnit = Place(2, sideDefender, CellAt(20, 20));
    uiState.currentUnit = u;
    uiState.targetCell = CellAt(0, 1);
    int32_t path[kRangeMarks];
    MarkReachableCells(path);
    EXPECT_EQ(path[0], markNone);
    ASSERT_EQ(path[CellAt(0, 1)], markMove);

    StepUnitAlongRange(path);
    EXPECT_EQ(battleUnits[u].slot[0].cell, CellAt(0, 1));
    EXPECT_EQ(battleMap[CellAt(0, 1)].occupant, u);
    EXPECT_EQ(battleMap[0].occupant, 0);
    EXPECT_EQ(battleMap[CellAt(1, 0)].occupant, 0);
}

TEST_F(MovementTest, MovesWrapAtTheRowEndsButActionsNeedATrueNeighbour) {
    const int east = Place(1, sideAttacker, CellAt(22, 5));
    Mark(east);
    EXPECT_EQ(marks_[CellAt(0, 6)], markMove);  // right of the last column: the next row's first
    const int west = Place(2, sideAttacker, CellAt(0, 8));
    Mark(west);
    EXPECT_EQ(marks_[CellAt(22, 7)], markMove);  // left of the first column: the row above's last

    const int enemy = Place(3, sideDefender, CellAt(0, 6));
    EXPECT_EQ(IsNextToEnemy(east, CellAt(22, 5)), 1);
    Mark(east);
    EXPECT_EQ(marks_[CellAt(0, 6)], markNone) << "twenty-two columns away is no attack";
    EXPECT_EQ(IsNextToEnemy(enemy, CellAt(1, 6)), 0);
}

TEST_F(MovementTest, TheCornerCellIsNeverEntered) {
    const int u = Place(1, sideAttacker, CellAt(2, 0));
    Mark(u);
    EXPECT_EQ(marks_[CellAt(1, 0)], markMove);
    EXPECT_EQ(marks_[0], markNone);
    uiState.targetCell = 0;
    MarkReachableCells(marks_);
    EXPECT_TRUE(Marked(marks_, markMove).empty());
    PlaceUnitOnTargetCell();
    EXPECT_EQ(battleUnits[u].slot[0].cell, CellAt(2, 0));
    EXPECT_EQ(battleMap[0].occupant, 0);
}

TEST_F(MovementTest, FacingFollowsTheVerticalDifferenceFirst) {
    const int u = Place(1, sideAttacker, CellAt(2, 1));
    battleUnits[u].slot[0].facing = facingLeft;
    const struct {
        int from, to, facing;
    } cases[] = {
        {CellAt(2, 1), CellAt(3, 3), facingDown},  // (64, 32) to (96, 96)
        {CellAt(2, 1), CellAt(9, 0), facingUp},
        {CellAt(2, 1), CellAt(0, 1), facingLeft},
        {CellAt(2, 1), CellAt(5, 1), facingRight},
        {CellAt(2, 1), CellAt(2, 1), facingLeft},  // standing still keeps the unit's facing
        {CellAt(8, 8), CellAt(8, 8), facingUp},    // nobody there
    };
    for (const auto& c : cases) EXPECT_EQ(GetFacingTowards(c.from, c.to), c.facing) << c.from << "->" << c.to;
}

}  // namespace

namespace {

// The range drawn line by line with nothing remembered between lines: up to
// four straight lines of at most ten cells each, every cell paid for, a line
// ended by an enemy, impassable ground or the castle, beside an enemy, or
// with no points left.
struct PlainFill {
    int unit, side;
    int32_t* marks;

    bool Blocks(int cell) const {
        const BattleMapCell& c = battleMap[cell];
        const int occupant = battleMap[cell].occupant;
        const bool enemy = occupant > 0 && battleUnits[occupant].slot[0].status == slotOnField &&
                           battleUnits[occupant].slot[0].side != side;
        return c.terrain == terrainImpassable || c.terrain == terrainCastle || enemy;
    }
    void Line(int level, int x, int y, int dx, int dy, int points) const {
        for (int step = 0; step < 10; ++step) {
            x += dx;
            y += dy;
            if (y < 0) return;
            const int cell = ClampCellIndex(x / kCellPixels + kMapColumns * (y / kCellPixels));
            if (cell == 0 || Blocks(cell) || battleMap[cell].moveCost > points) return;
            points -= battleMap[cell].moveCost;
            marks[cell] = markMove;
            if (IsNextToEnemy(unit, cell) == 1 || points == 0) return;
            if (level < 4) {
                Line(level + 1, x, y, dy == 0 ? 0 : -kCellPixels, dy == 0 ? -kCellPixels : 0, points);
                Line(level + 1, x, y, dy == 0 ? 0 : kCellPixels, dy == 0 ? kCellPixels : 0, points);
            }
        }
    }
};

// The range is the same however often its lines cross: rough ground, free
// ground, walls and enemies strewn over the map, units at the edges too.
TEST_F(MovementTest, TheRangeIsEveryCellSomeRouteOfFourLinesReaches) {
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    const int terrains[] = {1, 2, 3, 4, 5, 6, 7, terrainImpassable};
    for (int round = 0; round < 40; ++round) {
        std::memset(battleUnits, 0, sizeof battleUnits);
        for (int cell = 1; cell < kMapCells; ++cell) {
            SetCell(cell, terrains[next(8)]);
            battleMap[cell].occupant = 0;
            if (next(9) == 0) battleMap[cell].moveCost = 0;  // ground that costs nothing
        }
        const int mover = Place(1, sideAttacker, 1 + next(kMapCells - 1));
        for (int e = 2; e < 2 + next(6); ++e) {
            const int cell = 1 + next(kMapCells - 1);
            if (battleMap[cell].occupant == 0) Place(e, e % 3 == 0 ? sideAttacker : sideDefender, cell);
        }
        Mark(mover);
        int32_t expected[kRangeMarks];
        std::memcpy(expected, marks_, sizeof expected);
        for (int& m : expected) {
            if (m == markMove) m = markNone;
        }
        const int from = battleUnits[mover].slot[0].cell;
        if (battleMap[from].occupant == 0 && battleMap[from].moveCost > 0) expected[from] = markMove;
        uiState.currentUnit = mover;
        const int points = ComputeMovementPoints();
        const PlainFill plain{mover, sideAttacker, expected};
        const int dx[4] = {-kCellPixels, kCellPixels, 0, 0}, dy[4] = {0, 0, -kCellPixels, kCellPixels};
        for (int d = 0; d < 4; ++d) plain.Line(1, battleMap[from].x, battleMap[from].y, dx[d], dy[d], points);
        for (int other = 2; other <= 8; ++other) {
            const OfficerSlot& o = battleUnits[other].slot[0];
            if (o.status != slotOnField || o.side != sideAttacker) continue;
            const BattleMapCell &a = battleMap[o.cell], &b = battleMap[from];
            if (ManhattanDistance(a.x, a.y, b.x, b.y) == kCellPixels) expected[o.cell] = markSwap;
        }
        for (int cell = 0; cell < kRangeMarks; ++cell) {
            ASSERT_EQ(marks_[cell], expected[cell]) << "round " << round << ", cell " << cell;
        }
    }
}

}  // namespace
