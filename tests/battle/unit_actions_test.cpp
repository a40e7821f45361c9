// What a unit does from the battle map besides moving: the fights it starts
// (what each hands over to the fight and what it costs the unit), plunder
// with its spoils, delegation with its banner, and the swap of places.
#include "battle/unit_actions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "battle/unit_commands.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Unit indices shared by the tests; they differ so that each occupant and each handed-over unit
// can be told apart. Tests that need more units use further indices inline (3, 7, 8, 11, 12, 13).
const int kActing = 4;
const int kEnemy = 9;
const int kFriend = 6;

// Cell of column c, row r.
int Cell(int c, int r) { return c + kMapColumns * r; }

// Sets up only the lead slot of a unit with 500 soldiers. Only an on-field unit is written into
// its cell's occupant, so units placed with slotInBase can share the castle cell while the map
// cell is left as it was. For example, PlaceUnit(3, castleCell_, sideDefender, slotInBase) does
// not touch battleMap[castleCell_].occupant.
void PlaceUnit(int unit, int cell, int side, int status = slotOnField) {
    OfficerSlot& lead = battleUnits[unit].slot[0];
    lead.status = status;
    lead.side = side;
    lead.cell = cell;
    lead.soldiers = 500;
    if (status == slotOnField) battleMap[cell].occupant = unit;
}

// Each test starts from zeroed units, war state and fight context on a freshly built open-field
// map, with unit kActing current and acting in the unitAction state. The skill and effect tables
// are global and DefineTactic writes into them, so SetUp saves them and TearDown copies them back.
// Without that, entry 250 and entry 150 would leak into later tests.
class UnitActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything can change them; DefineTactic may run at any point after SetUp.
        std::memcpy(savedSkills_, skillDefs, sizeof skillDefs);
        std::memcpy(savedEffects_, effectDefs, sizeof effectDefs);
        // Zeroing every unit also clears movedToday and tacticUsedToday, so each test begins a
        // fresh day for every unit.
        std::memset(battleUnits, 0, sizeof battleUnits);
        std::memset(&warState, 0, sizeof warState);
        std::memset(&engagementContext, 0, sizeof engagementContext);
        // The map has to exist before FindCastleCell searches it. The defender's base is then
        // pinned to the cell that search returns.
        MakeOpenFieldMap(1);
        castleCell_ = FindCastleCell();
        warState.defenderBaseCell = castleCell_;
        warState.background = 1;
        uiState.currentUnit = kActing;
        uiState.actingUnit = kActing;
        uiState.mainState = GameState::unitAction;
    }
    // Restores the two tables saved in SetUp, so that a tactic defined by one test is never seen
    // by the next.
    void TearDown() override {
        std::memcpy(skillDefs, savedSkills_, sizeof skillDefs);
        std::memcpy(effectDefs, savedEffects_, sizeof effectDefs);
    }
    // Skill 250 whose main effect 150 reaches range cells at the side.
    void DefineTactic(int range, int targetSide) {
        // Value-initialising the entries clears every field a former test may have set, leaving
        // only the ones assigned here.
        skillDefs[250] = SkillDef{};
        skillDefs[250].effect1 = 150;
        effectDefs[150] = EffectDef{};
        effectDefs[150].range = range;
        effectDefs[150].targetSide = targetSide;
        // The same for every tactic defined here. ATacticForTheUnitItselfAsksOnlyForTheDecision
        // overwrites it for one of its cases.
        effectDefs[150].usableWhere = 7;
        uiState.currentSkill = 250;
    }
    int castleCell_ = 0;
    SkillDef savedSkills_[kSkillSlots];
    EffectDef savedEffects_[kEffectSlots];
};

// --- fights started from the map ---------------------------------------------

TEST_F(UnitActionsTest, AMapTacticOnAUnitHandsOverBothCellsAndLeavesTheMove) {
    PlaceUnit(kActing, Cell(3, 3), sideAttacker);
    PlaceUnit(kEnemy, Cell(5, 3), sideDefender);
    // The two cells get different defence values, so handing them over the wrong way round would
    // fail the checks below.
    battleMap[Cell(3, 3)].defencePercent = 90;
    battleMap[Cell(5, 3)].defencePercent = 115;
    uiState.currentSkill = 22;
    uiState.targetUnit = kEnemy;
    uiState.targetCell = Cell(5, 3);
    StartMapTactic();
    EXPECT_EQ(engagementContext.attackerUnit, kActing);
    EXPECT_EQ(engagementContext.defenderUnit, kEnemy);
    EXPECT_EQ(engagementContext.attackerCellDefence, 90);
    EXPECT_EQ(engagementContext.defenderCellDefence, 115);
    EXPECT_EQ(engagementContext.skill, 22);
    EXPECT_EQ(engagementContext.targetCell, Cell(5, 3));
    EXPECT_EQ(engagementContext.fromMapCommand, 0);
    EXPECT_EQ(uiState.mainState, GameState::mapTactic);
    EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 1);
    EXPECT_EQ(battleUnits[kActing].slot[0].movedToday, 0);
}

// With targetUnit 0 the aim is the castle. Cell 0 is given defence 60, so the test fails if the
// defence is read from cell 0 instead of from the castle cell (125). fromMapCommand becomes 1,
// where a unit target gives 0.
TEST_F(UnitActionsTest, AMapTacticOnTheCastleTakesTheCastleCellsDefence) {
    PlaceUnit(kActing, castleCell_ - 2, sideAttacker);
    battleMap[castleCell_].defencePercent = 125;
    battleMap[0].defencePercent = 60;
    uiState.currentSkill = 22;
    uiState.targetUnit = 0;
    uiState.targetCell = castleCell_;
    StartMapTactic();
    EXPECT_EQ(engagementContext.defenderUnit, 0);
    EXPECT_EQ(engagementContext.defenderCellDefence, 125);
    EXPECT_EQ(engagementContext.targetCell, castleCell_);
    EXPECT_EQ(engagementContext.fromMapCommand, 1);
    EXPECT_EQ(uiState.mainState, GameState::mapTactic);
}

// Two units stand inside the castle cell and a third is in the base at the next cell. The lookup
// returns 8, the later of the two on castleCell_; unit 12 is ignored because its cell differs.
TEST_F(UnitActionsTest, ACastleAttackSpendsTheWholeDayAndHitsTheLastUnitInside) {
    PlaceUnit(kActing, castleCell_ - 1, sideAttacker);
    battleMap[castleCell_ - 1].defencePercent = 110;
    PlaceUnit(3, castleCell_, sideDefender, slotInBase);
    PlaceUnit(8, castleCell_, sideDefender, slotInBase);
    PlaceUnit(12, castleCell_ + 1, sideDefender, slotInBase);
    uiState.targetCell = castleCell_;
    EXPECT_EQ(FindUnitInBaseAtCell(), 8);
    struct Case {
        int skill;
        int inside;
    } cases[] = {{0, 8}, {81, 8}, {113, 0}};
    for (const Case& c : cases) {
        // The context, the day flags and the state are reset for each case. Otherwise the previous
        // case's values would satisfy the checks on their own.
        std::memset(&engagementContext, 0, sizeof engagementContext);
        engagementContext.defenderCellDefence = -7;  // the castle attack leaves it alone
        battleUnits[kActing].slot[0].movedToday = 0;
        battleUnits[kActing].slot[0].tacticUsedToday = 0;
        uiState.mainState = GameState::unitAction;
        uiState.currentSkill = c.skill;
        uiState.targetUnit = c.inside;
        // Unlike a map tactic, a skill use against the castle sets both movedToday and
        // tacticUsedToday, ending the unit's day.
        StartSkillUse();
        EXPECT_EQ(engagementContext.attackerUnit, kActing);
        EXPECT_EQ(engagementContext.defenderUnit, c.inside);
        EXPECT_EQ(engagementContext.attackerCellDefence, 110);
        EXPECT_EQ(engagementContext.defenderCellDefence, -7);
        EXPECT_EQ(engagementContext.skill, c.skill);
        EXPECT_EQ(engagementContext.targetCell, castleCell_);
        EXPECT_EQ(uiState.mainState, GameState::skillUse);
        EXPECT_EQ(battleUnits[kActing].slot[0].movedToday, 1);
        EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 1);
    }
}

// The acting attacker stands with a friend 1 row above, an enemy 2 rows below, another enemy 3
// rows above, and a unit inside the base 2 cells to its left. The table fixes which of these each
// targetSide marks. Side 0 marks enemies, side 1 marks self and friends, side 4 marks enemies and
// the castle, and side 7 marks every unit. Only cells within range count: with range 2, the enemy
// 3 rows away and the castle 3 cells away stay unmarked.
TEST_F(UnitActionsTest, TacticRangeIsCountedInCellsForTheSidesItSuits) {
    // The acting attacker stands three cells left of the castle.
    const int at = castleCell_ - 3;
    PlaceUnit(kActing, at, sideAttacker);
    PlaceUnit(kFriend, at - kMapColumns, sideAttacker);     // 1 cell
    PlaceUnit(kEnemy, at + 2 * kMapColumns, sideDefender);  // 2 cells
    PlaceUnit(11, at - 3 * kMapColumns, sideDefender);      // 3 cells
    PlaceUnit(13, at - 2, sideDefender, slotInBase);        // inside: never a target
    struct Case {
        int range, targetSide, fieldBattle;
        bool self, friendUnit, enemy, farEnemy, castle;
    } cases[] = {
        {2, 0, 0, false, false, true, false, false},
        {3, 0, 0, false, false, true, true, false},
        {2, 1, 0, true, true, false, false, false},
        {3, 4, 0, false, false, true, true, true},
        {2, 4, 0, false, false, true, false, false},  // the castle lies 3 cells away
        {3, 4, 1, false, false, true, true, false},   // no castle to strike in a field battle
        {2, 7, 0, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        DefineTactic(c.range, c.targetSide);
        warState.fieldBattle = c.fieldBattle;
        // A cell counts as a target when MarkTacticTargetCells leaves 2 in it.
        int32_t marks[kBattleMapRecords];
        MarkTacticTargetCells(marks);
        // Labels a failing case by range and side. For example, range 3 with side 4 prints 34.
        const int where = c.range * 10 + c.targetSide;
        EXPECT_EQ(marks[at] == 2, c.self) << where;
        EXPECT_EQ(marks[at - kMapColumns] == 2, c.friendUnit) << where;
        EXPECT_EQ(marks[at + 2 * kMapColumns] == 2, c.enemy) << where;
        EXPECT_EQ(marks[at - 3 * kMapColumns] == 2, c.farEnemy) << where;
        EXPECT_EQ(marks[castleCell_] == 2, c.castle) << where;
        // The unit inside the base was never made a cell occupant, and its cell must stay 0 in
        // every case.
        EXPECT_EQ(marks[at - 2], 0) << where;
        // Marking also records the tactic's effect: 150, read from effect1 of the current skill
        // 250.
        EXPECT_EQ(uiState.currentEffect, 150);
    }
}

// Cell 0, the map's corner, is a cell like any other for a unit standing on
// it; only a side without a base has its base cell 0, and that is no target.
TEST_F(UnitActionsTest, AUnitOnTheCornerCellIsATargetLikeAnyOther) {
    // The first two cases put a unit on cell 0. The last puts nobody there and sets the defender's
    // base cell to 0 with a side-4 tactic, which would include a castle. The corner must then stay
    // unmarked.
    struct Case {
        const char* who;
        int cornerUnit;  // 0: nobody on the corner
        int cornerSide;
        int targetSide;
        int baseCell;
        bool marked;
    } cases[] = {
        {"an enemy on the corner", kEnemy, sideDefender, 0, castleCell_, true},
        {"a friend on the corner", kFriend, sideAttacker, 1, castleCell_, true},
        {"the enemy's base is none", 0, 0, 4, 0, false},
    };
    for (const Case& c : cases) {
        // Clearing the units does not clear the map, so the corner's occupant is reset by hand. A
        // unit left there by one case would otherwise be seen by the next.
        std::memset(battleUnits, 0, sizeof battleUnits);
        battleMap[0].occupant = 0;
        // From column 1, row 1 the corner lies within the range of 3 used below, whichever way
        // distance is counted.
        PlaceUnit(kActing, Cell(1, 1), sideAttacker);
        if (c.cornerUnit > 0) PlaceUnit(c.cornerUnit, 0, c.cornerSide);
        // The base cell only matters outside a field battle, so fieldBattle is held at 0 for the
        // base case.
        warState.fieldBattle = 0;
        warState.defenderBaseCell = c.baseCell;
        DefineTactic(3, c.targetSide);
        int32_t marks[kBattleMapRecords];
        MarkTacticTargetCells(marks);
        EXPECT_EQ(marks[0] == 2, c.marked) << c.who;
    }
}

// The first effect index is checked with negative, zero, one-past-the-end and very large values.
// In each case GetTacticEffect reports -1, no cell is marked and currentEffect stays 0. A skill
// index past the skill table gives -1 as well.
TEST_F(UnitActionsTest, ATacticWhoseEffectLiesOutsideItsTableHasNoTarget) {
    PlaceUnit(kActing, Cell(3, 3), sideAttacker);
    PlaceUnit(kEnemy, Cell(4, 3), sideDefender);
    for (int effect : {-3, 0, kEffectSlots, 100000}) {
        // DefineTactic restores a valid entry each round before effect1 is overwritten, so only
        // the effect index differs between rounds.
        DefineTactic(5, 0);
        skillDefs[250].effect1 = effect;
        int32_t marks[kBattleMapRecords];
        MarkTacticTargetCells(marks);
        EXPECT_EQ(GetTacticEffect(250), -1) << effect;
        EXPECT_EQ(marks[Cell(4, 3)], 0) << effect;
        EXPECT_EQ(uiState.currentEffect, 0) << effect;
    }
    EXPECT_EQ(GetTacticEffect(kSkillSlots + 4), -1);
}

// --- plunder -----------------------------------------------------------------

class PlunderTest : public UnitActionsTest {
protected:
    // TestWorld clears the war state and the map, so it must come before the base SetUp. Reversing
    // the two would wipe the map and castle cell that the base just built. The plundered castle
    // gets fixed values, and the home castle gets 1000 gold, 100 horses and 100 guns as baselines
    // for measuring the spoils. The acting unit's lead and aide slots both belong to the attacking
    // house and the home castle.
    void SetUp() override {
        // The new world comes first: it clears the war and the map as well.
        world_ = TestWorld();
        UnitActionsTest::SetUp();
        attackers_ = world_.AddHouse();
        defenders_ = world_.AddHouse();
        home_ = world_.AddCastle(attackers_);
        plundered_ = world_.AddCastle(defenders_);
        leader_ = world_.AddPerson(attackers_, home_, statusRetainer);
        aide_ = world_.AddPerson(attackers_, home_, statusRetainer);
        Castle& b = castles[plundered_];
        b.population = 8000;
        b.publicOrder = 100;
        b.popularSupport = 100;
        b.agriculture = 900;
        b.commerce = 1000;
        b.smithing = 600;
        b.defense = 800;
        b.ranch = 500;
        // Clamping before any test reads the castle means the "before" values compared later are
        // ones the castle can actually hold.
        ClampCastleValues(plundered_);
        castles[home_].gold = 1000;
        castles[home_].horses = 100;
        castles[home_].guns = 100;
        // Plunder draws on the battle's castle. Spoils and provisions are measured against 3000 as
        // set here.
        warState.battleCastle = plundered_;
        warState.attackerCommanderUnit = kActing;
        warState.attackerProvisions = 3000;
        PlaceUnit(kActing, Cell(2, 2), sideAttacker);
        OfficerSlot* s = battleUnits[kActing].slot;
        s[0].officer = leader_;
        s[0].totalSoldiers = 2000;
        s[1].officer = aide_;
        // The aide's slot is put on the field too; the test below expects the aide's notoriety to
        // rise along with the leader's.
        s[1].status = slotOnField;
        for (int k = 0; k < 2; ++k) {
            s[k].house = attackers_;
            s[k].originCastle = home_;
        }
    }
    // Plunders on the terrain with the generator seeded alike every time.
    void Plunder(int terrain) {
        battleMap[Cell(2, 2)].terrain = terrain;
        KitSrand(4242);
        EXPECT_EQ(ApplyPlunder(kActing), 1);
    }
    TestWorld world_;
    int attackers_ = 0, defenders_ = 0, home_ = 0, plundered_ = 0, leader_ = 0, aide_ = 0;
};

// For each terrain, SetUp is run twice. In the first run the unit's home castle still belongs to
// its house and takes the spoils. In the second, the home castle has gone to the defenders and the
// leader keeps the spoils at half. With the same seed, the random part is the same in both runs,
// so the castle's losses must match exactly. Subtracting the leader's gain from the home castle's
// gain leaves only the fixed parts. For example, if after.commerce were 950, the gold difference
// would be 950/5 - 950/10 = 190 - 95 = 95.
TEST_F(PlunderTest, TheLandPaysAndTheSpoilsGoHomeOrAtHalfToTheLeader) {
    for (int terrain : {10, 11}) {
        // The unit's own castle takes the spoils...
        SetUp();
        const Castle before = castles[plundered_];
        Plunder(terrain);
        const Castle after = castles[plundered_];
        const Castle home = castles[home_];
        const int provisions = warState.attackerProvisions;
        // A town yields gold and a farmland yields horses, so the measured gain switches with the
        // terrain.
        const int gained = terrain == 10 ? home.gold - 1000 : home.horses - 100;
        const int gainedGuns = home.guns - 100;
        EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 1);
        EXPECT_EQ(battleUnits[kActing].slot[0].movedToday, 0);
        EXPECT_GT(persons[leader_].notoriety, 0);
        EXPECT_GT(persons[aide_].notoriety, 0);

        // ...and once the castle has changed hands, the leader keeps them, at half.
        SetUp();
        // Giving the home castle to the defenders is what turns the spoils from the castle to the
        // leader.
        castles[home_].house = defenders_;
        const Person leaderBefore = persons[leader_];
        Plunder(terrain);
        EXPECT_EQ(std::memcmp(&castles[plundered_], &after, sizeof after), 0) << terrain;
        EXPECT_EQ(castles[home_].gold, 1000);
        EXPECT_EQ(castles[home_].horses, 100);
        EXPECT_EQ(castles[home_].guns, 100);
        Person leader = persons[leader_];
        // Only the leader's gains from the second plunder are kept, so any gold or goods the
        // person started with do not count.
        leader.gold -= leaderBefore.gold;
        leader.horses -= leaderBefore.horses;
        leader.guns -= leaderBefore.guns;

        // The bounds are 2000/20 = 100 up to 150 people; 2000 matches the totalSoldiers set for
        // the lead slot in SetUp. Order must fall by 20 to 30 and support by 3 to 8.
        const int lostPeople = before.population - after.population;
        EXPECT_GE(lostPeople, 2000 / 20);
        EXPECT_LE(lostPeople, 2000 / 20 + 50);
        EXPECT_GE(before.publicOrder - after.publicOrder, 20);
        EXPECT_LE(before.publicOrder - after.publicOrder, 30);
        EXPECT_GE(before.popularSupport - after.popularSupport, 3);
        EXPECT_LE(before.popularSupport - after.popularSupport, 8);
        if (terrain == 10) {
            // The town loses its trade and smithies and yields gold and guns.
            EXPECT_GE(before.commerce - after.commerce, 30);
            EXPECT_LE(before.commerce - after.commerce, 100);
            EXPECT_GE(before.smithing - after.smithing, 30);
            EXPECT_LE(before.smithing - after.smithing, 100);
            EXPECT_EQ(after.agriculture, before.agriculture);
            EXPECT_EQ(after.ranch, before.ranch);
            // Town plunder brings the army no provisions.
            EXPECT_EQ(provisions, 3000);
            EXPECT_EQ(gained - leader.gold, after.commerce / 5 - after.commerce / 10);
            // Guns come from the castle's defence. For example, a defence of 800 gives 800/10 -
            // 800/20 = 80 - 40 = 40.
            EXPECT_EQ(gainedGuns - leader.guns, after.defense / 10 - after.defense / 20);
            EXPECT_GE(leader.gold, after.commerce / 10);
            EXPECT_LE(leader.gold, after.commerce / 10 + 100);
            EXPECT_EQ(home.horses, 100);
        } else {
            // The fields lose crops and pasture and yield rice for the army and horses.
            EXPECT_GE(before.agriculture - after.agriculture, 30);
            EXPECT_LE(before.agriculture - after.agriculture, 100);
            EXPECT_GE(before.ranch - after.ranch, 30);
            EXPECT_LE(before.ranch - after.ranch, 100);
            EXPECT_EQ(after.commerce, before.commerce);
            EXPECT_EQ(after.smithing, before.smithing);
            // Farmland plunder raises provisions by agriculture/5 plus at most 100.
            EXPECT_GE(provisions - 3000, after.agriculture / 5);
            EXPECT_LE(provisions - 3000, after.agriculture / 5 + 100);
            // On farmland, horses scale with smithing. For example, smithing 600 gives 600/10 -
            // 600/20 = 60 - 30 = 30 between home and leader.
            EXPECT_EQ(gained - leader.horses, after.smithing / 10 - after.smithing / 20);
            EXPECT_GE(leader.horses, after.smithing / 20);
            EXPECT_LE(leader.horses, after.smithing / 20 + 50);
            // On farmland no guns reach home and no gold reaches the leader.
            EXPECT_EQ(gainedGuns, 0);
            EXPECT_EQ(leader.gold, 0);
        }
    }
}

// Each value is set below what a plunder takes; for example, 20 people against a minimum loss of
// 100. Each value must therefore stop at 0. Smithing already at 0 stays 0.
TEST_F(PlunderTest, ARuinedCastleStopsAtItsLowerLimits) {
    Castle& b = castles[plundered_];
    b.population = 20;
    b.publicOrder = 5;
    b.popularSupport = 2;
    b.commerce = 10;
    b.smithing = 0;
    Plunder(10);
    EXPECT_EQ(b.population, 0);
    EXPECT_EQ(b.publicOrder, 0);
    EXPECT_EQ(b.popularSupport, 0);
    EXPECT_EQ(b.commerce, 0);
    EXPECT_EQ(b.smithing, 0);
}

// For each terrain other than the two plunderable ones, ApplyPlunder returns 0. It leaves the
// castle unchanged byte for byte and does not use up the day's tactic.
TEST_F(PlunderTest, OnlyTownAndFarmlandCanBePlundered) {
    const Castle before = castles[plundered_];
    for (int terrain : {1, 8, 12, 15}) {
        battleMap[Cell(2, 2)].terrain = terrain;
        EXPECT_EQ(ApplyPlunder(kActing), 0) << terrain;
    }
    EXPECT_EQ(std::memcmp(&castles[plundered_], &before, sizeof before), 0);
    EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 0);
}

// --- the swap ------------------------------------------------------------------

TEST_F(UnitActionsTest, ASwapCostsOnlyTheMoversMove) {
    PlaceUnit(kActing, Cell(5, 5), sideAttacker);
    PlaceUnit(kFriend, Cell(6, 5), sideAttacker);
    EXPECT_EQ(ExchangeUnitCells(kActing, kFriend), 1);
    EXPECT_EQ(battleUnits[kActing].slot[0].cell, Cell(6, 5));
    EXPECT_EQ(battleUnits[kFriend].slot[0].cell, Cell(5, 5));
    EXPECT_EQ(battleMap[Cell(6, 5)].occupant, kActing);
    EXPECT_EQ(battleMap[Cell(5, 5)].occupant, kFriend);
    EXPECT_EQ(battleUnits[kActing].slot[0].movedToday, 1);
    EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 0);
    EXPECT_EQ(battleUnits[kFriend].slot[0].movedToday, 0);
}

// The corner cell's neighbours trade places with a unit standing on it,
// whichever of the two moves.
TEST_F(UnitActionsTest, AUnitOnTheCornerCellSwapsWithItsNeighbours) {
    // Covers both neighbours of cell 0, to its right and below it, with the mover starting on the
    // corner and off it. This is so that cell 0 is treated as a real cell either way.
    for (const int beside : {Cell(1, 0), Cell(0, 1)}) {
        for (const bool moverOnCorner : {false, true}) {
            // Units and all occupants are cleared each round, because the previous round left
            // units on cells this round reuses.
            std::memset(battleUnits, 0, sizeof battleUnits);
            for (BattleMapCell& cell : battleMap) cell.occupant = 0;
            const int from = moverOnCorner ? 0 : beside;
            const int to = moverOnCorner ? beside : 0;
            PlaceUnit(kActing, from, sideAttacker);
            PlaceUnit(kFriend, to, sideAttacker);
            EXPECT_EQ(ExchangeUnitCells(kActing, kFriend), 1) << beside << moverOnCorner;
            EXPECT_EQ(battleUnits[kActing].slot[0].cell, to) << beside << moverOnCorner;
            EXPECT_EQ(battleUnits[kFriend].slot[0].cell, from) << beside << moverOnCorner;
            EXPECT_EQ(battleMap[to].occupant, kActing) << beside << moverOnCorner;
            EXPECT_EQ(battleMap[from].occupant, kFriend) << beside << moverOnCorner;
        }
    }
}

// Each case must be refused with 0, leaving the acting unit's record unchanged byte for byte and
// the other unit's cell still its own. The cases are: adjacent by index only across a row end,
// diagonal, far away, or on the other side.
TEST_F(UnitActionsTest, OnlyNeighboursOfOneSideSwap) {
    struct Case {
        int otherCell;
        int otherSide;
    } cases[] = {
        {Cell(0, 6), sideAttacker},  // the next index, but the other end of the map
        {Cell(6, 6), sideAttacker},  // diagonal
        {Cell(22, 4), sideAttacker},
        {Cell(6, 5), sideDefender},
    };
    for (const Case& c : cases) {
        std::memset(battleUnits, 0, sizeof battleUnits);
        for (BattleMapCell& cell : battleMap) cell.occupant = 0;
        // The last cell of row 5 and the first of row 6 are index neighbours.
        PlaceUnit(kActing, c.otherCell == Cell(0, 6) ? Cell(22, 5) : Cell(5, 5), sideAttacker);
        PlaceUnit(kFriend, c.otherCell, c.otherSide);
        const BattleUnit before = battleUnits[kActing];
        EXPECT_EQ(ExchangeUnitCells(kActing, kFriend), 0) << c.otherCell;
        EXPECT_EQ(std::memcmp(&battleUnits[kActing], &before, sizeof before), 0) << c.otherCell;
        EXPECT_EQ(battleMap[c.otherCell].occupant, kFriend);
    }
}

// --- the player's screens ------------------------------------------------------

class UnitActionScreenTest : public PlunderTest {
protected:
    // The headless game is made before the world and the base setup run, and is released only
    // after the base TearDown. The enemy stands directly below the acting unit on a water cell
    // with defence 120, and the acting cell has 95. The acting unit starts facing left so that a
    // turn can be seen.
    void SetUp() override {
        game_ = std::make_unique<HeadlessGame>();
        PlunderTest::SetUp();
        PlaceUnit(kEnemy, Cell(2, 3), sideDefender);
        battleMap[Cell(2, 2)].defencePercent = 95;
        battleMap[Cell(2, 3)].defencePercent = 120;
        battleMap[Cell(2, 3)].water = 1;
        battleUnits[kActing].slot[0].playerControlled = 1;
        battleUnits[kActing].slot[0].facing = facingLeft;
        uiState.targetUnit = kEnemy;
        uiState.sceneKind = kSceneBattleMap;
    }
    void TearDown() override {
        PlunderTest::TearDown();
        game_.reset();
    }
    // Cases run one after another within a test, so the state is put back to unitAction before
    // each screen starts.
    void Run(ScreenScript& script, void (*screen)()) {
        uiState.mainState = GameState::unitAction;
        testing_support::RunUnderScript(script, screen);
    }
    // Nothing of the day spent and nothing handed to a fight.
    void ExpectNothingSpent(const char* where) {
        EXPECT_EQ(uiState.mainState, GameState::unitAction) << where;
        EXPECT_EQ(battleUnits[kActing].slot[0].movedToday, 0) << where;
        EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 0) << where;
        EngagementContext empty = {};
        EXPECT_EQ(std::memcmp(&engagementContext, &empty, sizeof empty), 0) << where;
    }
    std::unique_ptr<HeadlessGame> game_;
};

// Each button leads to its own state and fight mode. Both hand over the same units, both cells'
// defence and the background set in the fixture, and both end the unit's day. Both also turn the
// unit from left to face down, toward the enemy.
TEST_F(UnitActionScreenTest, TheAttackStartsEitherFightWithItsContext) {
    struct Case {
        const char* button;
        int state;
        int mode;
    } cases[] = {{"戦闘開始(指示)", GameState::engagement, engagementScene},
                 {"戦闘開始(自動)", GameState::autoEngagement, engagementAuto}};
    for (const Case& c : cases) {
        // The context and day flags are reset so that the second button's results are not left
        // over from the first.
        std::memset(&engagementContext, 0, sizeof engagementContext);
        battleUnits[kActing].slot[0].movedToday = 0;
        battleUnits[kActing].slot[0].tacticUsedToday = 0;
        ScreenScript script;
        script.WaitText(c.button).Frames(5).Click(c.button);
        Run(script, AskStartEngagement);
        EXPECT_EQ(uiState.mainState, c.state);
        EXPECT_EQ(engagementContext.mode, c.mode);
        EXPECT_EQ(engagementContext.attackerUnit, kActing);
        EXPECT_EQ(engagementContext.defenderUnit, kEnemy);
        EXPECT_EQ(engagementContext.attackerCellDefence, 95);
        EXPECT_EQ(engagementContext.defenderCellDefence, 120);
        EXPECT_EQ(engagementContext.naval, 2);
        EXPECT_EQ(engagementContext.background, 1);
        EXPECT_EQ(battleUnits[kActing].slot[0].movedToday, 1);
        EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 1);
        // The unit turned to face the enemy below it.
        EXPECT_EQ(battleUnits[kActing].slot[0].facing, facingDown);
    }
}

// Both units' panels of the fight's question stand whole on the screen, the
// acting unit's at the top right included.
TEST_F(UnitActionScreenTest, TheAttackQuestionShowsBothPanelsWhole) {
    // On the second frame after the buttons appear, every drawn copy of the label is counted and
    // its right edge recorded. The click at (600, 20) then backs out, as in the backing-out test.
    ScreenScript script;
    int rightmost = 0, columns = 0;
    script.WaitText("戦闘開始(指示)").Frames(2).Do([&] {
        for (const DrawnText& t : testing_support::LastFrame()) {
            if (std::strcmp(t.text, "位置") != 0) continue;
            ++columns;
            if (t.x + t.width > rightmost) rightmost = t.x + t.width;
        }
    });
    script.ClickAt(600, 20, 1);
    Run(script, AskStartEngagement);
    // Two labels mean both panels were drawn. Their right edges must lie within 640 pixels.
    EXPECT_EQ(columns, 2);
    EXPECT_LE(rightmost, 640);
}

// Each block backs out of a different screen and checks that nothing of the day was spent. State
// carries over between blocks: targetCell stays on the castle until the map-tactic block sets it
// again.
TEST_F(UnitActionScreenTest, BackingOutSpendsNothing) {
    {
        ScreenScript script;
        script.WaitText("戦闘開始(指示)").ClickAt(600, 20, 1);
        Run(script, AskStartEngagement);
        ExpectNothingSpent("engagement");
    }
    {
        uiState.targetCell = castleCell_;
        ScreenScript script;
        script.WaitText("使用技能").Frames(5).Click("中止");
        Run(script, ChooseSkillToUse);
        ExpectNothingSpent("castle attack");
    }
    {
        uiState.targetUnit = kEnemy;
        uiState.targetCell = Cell(2, 3);
        ScreenScript script;
        script.WaitText("中止").ClickAt(600, 20, 1);
        Run(script, ConfirmMapTactic);
        ExpectNothingSpent("map tactic");
    }
    {
        ScreenScript script;
        script.WaitText("軍略").Frames(5).ClickAt(600, 300, 1);
        Run(script, ChooseMapTactic);
        ExpectNothingSpent("tactic list");
    }
    {
        // The target screen needs a tactic with an effect, or it would have nothing to aim.
        DefineTactic(3, 0);
        ScreenScript script;
        script.Frames(5).ClickAt(600, 300, 1);
        Run(script, ChooseTacticTarget);
        ExpectNothingSpent("tactic target");
    }
    {
        const Castle before = castles[plundered_];
        // The terrain is made plunderable, so the refusal is what keeps the castle unchanged.
        battleMap[Cell(2, 2)].terrain = 10;
        ScreenScript script;
        script.WaitText("略奪を行いますか？").Frames(5).Click("いいえ");
        Run(script, PlunderArea);
        ExpectNothingSpent("plunder");
        EXPECT_EQ(std::memcmp(&castles[plundered_], &before, sizeof before), 0);
    }
    {
        // A friend is placed at the acting unit's left so that the swap question appears. Refusing
        // it leaves the acting unit on its own cell.
        PlaceUnit(kFriend, Cell(1, 2), sideAttacker);
        ScreenScript script;
        script.WaitText("この部隊と位置を入れ替えますか？").Frames(5).Click("いいえ");
        testing_support::RunUnderScript(script, [] { SwapUnitPositions(kActing, kFriend); });
        ExpectNothingSpent("swap");
        EXPECT_EQ(battleUnits[kActing].slot[0].cell, Cell(2, 2));
    }
}

// Answering yes on farmland carries out the plunder: agriculture falls and the day's tactic is
// used.
TEST_F(UnitActionScreenTest, ThePlayersPlunderAsksFirst) {
    battleMap[Cell(2, 2)].terrain = 11;
    const int agriculture = castles[plundered_].agriculture;
    ScreenScript script;
    script.WaitText("略奪を行いますか？").Click("はい");
    Run(script, PlunderArea);
    EXPECT_LT(castles[plundered_].agriculture, agriculture);
    EXPECT_EQ(battleUnits[kActing].slot[0].tacticUsedToday, 1);
}

// The skill window ignores the skill left in currentSkill. Confirming straight away starts a skill
// use with skill 0 against the unit inside. The acting unit, one cell left of the castle, turns
// right to face it.
TEST_F(UnitActionScreenTest, APlainCastleAttackStartsWithoutASkill) {
    PlaceUnit(kActing, castleCell_ - 1, sideAttacker);
    PlaceUnit(7, castleCell_, sideDefender, slotInBase);
    uiState.targetCell = castleCell_;
    uiState.currentSkill = 81;  // left from earlier: the window starts from a plain attack
    ScreenScript script;
    script.WaitText("使用技能").Click("決定");
    Run(script, ChooseSkillToUse);
    EXPECT_EQ(uiState.mainState, GameState::skillUse);
    EXPECT_EQ(engagementContext.skill, 0);
    EXPECT_EQ(engagementContext.defenderUnit, 7);
    EXPECT_EQ(engagementContext.targetCell, castleCell_);
    EXPECT_EQ(battleUnits[kActing].slot[0].facing, facingRight);
}

// Until a skill is chosen the window names skill 0, the plain attack, beside
// 使用技能, where a chosen skill's name stands.
TEST_F(UnitActionScreenTest, APlainCastleAttackNamesSkillZeroBesideTheSkillButton) {
    // Skill 0's name is replaced by a known text and read back from the screen position (330,
    // 285). The saved name is copied back before the check.
    PlaceUnit(kActing, castleCell_ - 1, sideAttacker);
    uiState.targetCell = castleCell_;
    NameText kept;
    std::memcpy(kept, skillNames[0], sizeof kept);
    CopyText(skillNames[0], "素攻め");
    std::string named;
    ScreenScript script;
    script.WaitText("使用技能").Frames(2).Do([&] {
        for (const DrawnText& t : testing_support::LastFrame()) {
            if (t.x == 330 && t.y == 285) named = t.text;
        }
    });
    script.Click("中止");
    Run(script, ChooseSkillToUse);
    std::memcpy(skillNames[0], kept, sizeof kept);
    EXPECT_EQ(named, std::string("素攻め"));
}

// With both scroll offsets at 0, the castle cell's map position is also its screen position; the
// click lands 16 pixels in from its corner. The tactic is aimed at the cell with no unit, takes
// the castle cell's defence and turns the unit right, toward the castle two cells away.
TEST_F(UnitActionScreenTest, ATacticOnTheCastleIsAimedAtItsCellAndStartsWithoutATargetUnit) {
    PlaceUnit(kActing, castleCell_ - 2, sideAttacker);
    battleMap[castleCell_].defencePercent = 125;
    DefineTactic(2, 4);
    uiState.mapScrollX = 0;
    uiState.mapScrollY = 0;
    const int x = battleMap[castleCell_].x + 16, y = battleMap[castleCell_].y + 16;
    ScreenScript script;
    script.Frames(5).ClickAt(x, y).WaitText("決定").Frames(5).Click("決定");
    Run(script, ChooseTacticTarget);
    EXPECT_EQ(uiState.mainState, GameState::mapTactic);
    EXPECT_EQ(engagementContext.defenderUnit, 0);
    EXPECT_EQ(engagementContext.fromMapCommand, 1);
    EXPECT_EQ(engagementContext.defenderCellDefence, 125);
    EXPECT_EQ(engagementContext.targetCell, castleCell_);
    EXPECT_EQ(engagementContext.skill, 250);
    EXPECT_EQ(battleUnits[kActing].slot[0].facing, facingRight);
}

TEST_F(UnitActionScreenTest, ATacticForTheUnitItselfAsksOnlyForTheDecision) {
    struct Case {
        // Three setups in which the only question is the confirm button: range 0, targetMode 2,
        // and usableWhere 8. In each, the acting unit is its own target, on its own cell's defence
        // of 95.
        int range, targetMode, usableWhere;
    } cases[] = {{0, 0, 7}, {3, 2, 7}, {3, 0, 8}};
    for (const Case& c : cases) {
        // Context and tactic flag are reset per case so that each confirm is checked on its own.
        std::memset(&engagementContext, 0, sizeof engagementContext);
        battleUnits[kActing].slot[0].tacticUsedToday = 0;
        DefineTactic(c.range, 0);
        effectDefs[150].targetMode = c.targetMode;
        effectDefs[150].usableWhere = c.usableWhere;
        ScreenScript script;
        script.WaitText("決定").Frames(5).Click("決定");
        Run(script, ChooseTacticTarget);
        EXPECT_EQ(uiState.mainState, GameState::mapTactic) << c.range;
        EXPECT_EQ(engagementContext.attackerUnit, kActing) << c.range;
        EXPECT_EQ(engagementContext.defenderUnit, kActing) << c.range;
        EXPECT_EQ(engagementContext.defenderCellDefence, 95) << c.range;
        EXPECT_EQ(engagementContext.fromMapCommand, 0) << c.range;
    }
}

// Two defenders wait inside with named officers, and unit 8 commands them. For the computer, the
// last unit inside is chosen without a question. Once unit 8 is player-controlled, the call shows
// a list instead. Clicking the first officer's name picks unit 3, and backing out returns 0.
TEST_F(UnitActionScreenTest, TheDefendingPlayerPicksWhichUnitInsideTakesTheAttack) {
    for (int unit : {3, 8}) {
        PlaceUnit(unit, castleCell_, sideDefender, slotInBase);
        battleUnits[unit].slot[0].officer = world_.AddPerson(defenders_, plundered_, statusRetainer);
    }
    warState.defenderCommanderUnit = 8;
    uiState.targetCell = castleCell_;
    // The computer's defence: the last unit inside.
    EXPECT_EQ(ChooseUnitInBaseAtCell(), 8);
    battleUnits[8].slot[0].playerControlled = 1;
    const std::string first = fullNames[battleUnits[3].slot[0].officer];
    int picked = -1;
    ScreenScript script;
    script.WaitText(first).Frames(5).Click(first);
    testing_support::RunUnderScript(script, [&] { picked = ChooseUnitInBaseAtCell(); });
    EXPECT_EQ(picked, 3);
    ScreenScript back;
    back.WaitText(first).Frames(5).ClickAt(600, 300, 1);
    testing_support::RunUnderScript(back, [&] { picked = ChooseUnitInBaseAtCell(); });
    EXPECT_EQ(picked, 0);
}

// Confirming delegation hands the unit to the computer. The banner names the leader. The cases run
// in order: RETURN first closes the banner and leaves the unit delegated, so the banner appears
// again for the Z press, which takes the unit back.
TEST_F(UnitActionScreenTest, ADelegatedUnitShowsItsBannerUntilZTakesItBack) {
    ScreenScript ask;
    ask.WaitText("この部隊を委任しますか？").Click("はい");
    testing_support::RunUnderScript(ask, [] { AskDelegateUnit(kActing); });
    EXPECT_EQ(battleUnits[kActing].slot[0].playerControlled, 0);
    EXPECT_EQ(battleUnits[kActing].slot[0].delegated, 1);

    const std::string banner = std::string(fullNames[leader_]) + "部隊は委任中です(Zキーで解除)";
    struct Case {
        bool pressZ;
        int playerControlled;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        ScreenScript script;
        script.WaitText(banner);
        if (c.pressZ) {
            script.PressKey(kScanZ);
        } else {
            script.PressKey(0x1C);  // RETURN closes the banner, the unit stays delegated
        }
        Run(script, ShowDelegatedBanner);
        EXPECT_EQ(battleUnits[kActing].slot[0].playerControlled, c.playerControlled);
        EXPECT_EQ(battleUnits[kActing].slot[0].delegated, 1 - c.playerControlled);
    }
}

// A leader with officer 0 gets the fixed name shown in the script instead of an entry of
// fullNames. DelegateUnit is called directly, skipping the question, and Z still takes the unit
// back.
TEST_F(UnitActionScreenTest, ANamelessLeadersBannerNamesHim) {
    battleUnits[kActing].slot[0].officer = 0;
    DelegateUnit(kActing);
    ScreenScript script;
    script.WaitText("何某部隊は委任中です(Zキーで解除)").PressKey(kScanZ);
    Run(script, ShowDelegatedBanner);
    EXPECT_EQ(battleUnits[kActing].slot[0].playerControlled, 1);
}

}  // namespace
