// The battle's own rules: the map a battle is fought on, where the armies
// enter, the officers' daily upkeep and the order of the end tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/battle_days.h"
#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "shell/frame.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

// Valid indices pass through unchanged, and the last one is 528. Anything outside the map becomes
// cell 0 rather than the nearest end: 529 and 100000 both map to 0, just as -1 does.
TEST(BattleCells, OnlyCellsOfTheMapIndexIt) {
    const int cases[][2] = {{0, 0}, {528, 528}, {529, 0}, {-1, 0}, {100000, 0}};
    for (const auto& c : cases) EXPECT_EQ(ClampCellIndex(c[0]), c[1]) << c[0];
}

// Only two map files exist here: map50 has a castle cell and map9 has none. Map 7 is never
// written, so it stands for a field map that cannot be read.
TEST(BattleMapChoice, AnUnreadableMapFallsBackAndNeverKeepsTheLastBattlesMap) {
    HeadlessGame game;
    std::vector<BattleMapCell> cells(kBattleMapRecords);
    // Every cell gets the same ordinary terrain, so the castle cell set next is the only one of
    // its kind.
    for (auto& c : cells) c.terrain = 2;
    cells[40].terrain = terrainCastle;
    game.WriteFile("mdata/map50.dat", cells.data(), cells.size() * sizeof(BattleMapCell));
    // The castle cell is undone before map9 is written, so map9 is a siege map without a castle.
    cells[40].terrain = 2;
    game.WriteFile("mdata/map9.dat", cells.data(), cells.size() * sizeof(BattleMapCell));
    // A siege map without a castle cell is as good as none.
    EXPECT_EQ(LoadBattleMap(9, 1), 50);
    // The castle cell at 40 comes from map50, which proves the fallback file was actually read.
    EXPECT_EQ(FindCastleCell(), 40);
    // Loading fills in each cell's pixel position in 32-pixel steps; the last cell, 528, sits at
    // 22 * 32 on both axes.
    EXPECT_EQ(battleMap[528].x, 22 * 32);
    EXPECT_EQ(battleMap[528].y, 22 * 32);
    // No field map at all: an open field, not the siege map still in place.
    EXPECT_EQ(LoadBattleMap(7, 0), 0);
    EXPECT_EQ(FindCastleCell(), -1);
    // The open field that replaces the siege map uses terrain 1 with move cost 2, not map50's
    // terrain 2.
    EXPECT_EQ(battleMap[100].terrain, 1);
    EXPECT_EQ(battleMap[100].moveCost, 2);
    // With argument 1 the open field gains a castle cell at the map's centre, kMapCells / 2.
    MakeOpenFieldMap(1);
    EXPECT_EQ(FindCastleCell(), kMapCells / 2);
}

// A siege is fought on the castle's own map, a field battle on the map of
// the road the attackers came by, else of a road from a friendly neighbour.
TEST(BattleMapChoice, TheCastlesMapOrTheRoadsMapOrAFriendsRoad) {
    TestWorld world;
    const int own = world.AddHouse();
    const int friendHouse = world.AddHouse();
    const int rival = world.AddHouse();
    const int home = world.AddCastle(own);
    const int target = world.AddCastle(rival);
    const int stranger = world.AddCastle(rival);
    const int friendly = world.AddCastle(friendHouse);
    // The choice reads only the attacking commander unit's origin castle, so the other units and
    // war fields are cleared first.
    std::memset(battleUnits, 0, sizeof battleUnits);
    warState = WarState{};
    warState.battleCastle = target;
    warState.attackerCommanderUnit = 1;
    battleUnits[1].slot[0].originCastle = home;
    battleUnits[1].slot[0].status = slotOnField;

    // The target's siege map is still unset at this point, so the siege falls back.
    EXPECT_EQ(ChooseBattleMapNumber(), kFallbackSiegeMap);  // no siege map of its own
    castles[target].siegeMap = 12;
    EXPECT_EQ(ChooseBattleMapNumber(), 12);

    warState.fieldBattle = 1;
    // No road from home and no friendly neighbour: map 1.
    world.Link(stranger, target, 8);
    EXPECT_EQ(ChooseBattleMapNumber(), kFallbackFieldMap);
    // A neighbour of a house bound to the attackers by a treaty lends its road.
    world.Link(friendly, target, 9);
    // A road from a third house's castle counts only once that house is bound to the attackers.
    EXPECT_EQ(ChooseBattleMapNumber(), kFallbackFieldMap);
    houseRelations[own][friendHouse].treaty = treatyAlliance;
    // Once the treaty is set, the friendly castle's link number, 9, becomes the map.
    EXPECT_EQ(ChooseBattleMapNumber(), 9);
    // The attackers' own road goes first.
    world.Link(home, target, 7);
    // The attackers' own link, 7, wins over the friend's 9 even though both roads now exist.
    EXPECT_EQ(ChooseBattleMapNumber(), 7);
}

// The fixture puts the attackers' castle at (800, 200) and the target at (200, 200), 600 map units
// due east. It leaves warState.background at 1, whereas the shown-battle tests set it to 0.
class BattleRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Units and war state are globals, so each test starts by wiping what the previous test
        // left behind.
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        warState.background = 1;
        own_ = world_.AddHouse();
        rival_ = world_.AddHouse();
        home_ = world_.AddCastle(own_, scaleLarge, 800, 200);
        target_ = world_.AddCastle(rival_, scaleLarge, 200, 200);
        warState.battleCastle = target_;
        // An open field with argument 0 is the default map; tests that need a castle cell call
        // MakeOpenFieldMap(1) themselves.
        MakeOpenFieldMap(0);
    }
    // A unit of one officer of the given soldiers on the side.
    int MakeUnit(int unit, int side, int origin, int officer, int soldiers) {
        OfficerSlot& s = battleUnits[unit].slot[0];
        s.officer = officer;
        s.side = side;
        s.originCastle = origin;
        s.soldiers = soldiers;
        s.status = slotOnField;
        s.stamina = 100;
        s.morale = 100;
        s.moraleCap = 150;
        return unit;
    }
    TestWorld world_;
    int own_ = 0, rival_ = 0, home_ = 0, target_ = 0;
};

TEST_F(BattleRulesTest, AnAttackFromTheEastEntersRightAndTheFieldDefendersLeft) {
    warState.fieldBattle = 1;
    warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 500);
    warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 500);
    MakeUnit(3, sideAttacker, home_, 0, 100);
    DeployBattleUnits();
    EXPECT_EQ(warState.attackerBaseCell, kEntryRight);
    EXPECT_EQ(battleUnits[1].slot[0].facing, facingLeft);
    EXPECT_EQ(warState.defenderBaseCell, kEntryLeft);
    EXPECT_EQ(battleUnits[2].slot[0].facing, facingRight);
    // The attackers' entry cell is turned into their base terrain.
    EXPECT_EQ(battleMap[kEntryRight].terrain, terrainBase);
    // A second army from the commander's castle joins the base.
    EXPECT_EQ(battleUnits[3].slot[0].status, slotInBase);
    EXPECT_EQ(battleUnits[3].slot[0].cell, kEntryRight);
}

TEST_F(BattleRulesTest, AFieldMapsCastleCellIsTheDefendersBaseAndTheirCommanderStartsInIt) {
    warState.fieldBattle = 1;
    MakeOpenFieldMap(1);
    warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 500);
    warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 500);
    DeployBattleUnits();
    // On a map with a castle cell, the field defenders' base is that cell and not the left entry.
    EXPECT_EQ(warState.defenderBaseCell, kMapCells / 2);
    EXPECT_EQ(battleUnits[2].slot[0].cell, kMapCells / 2);
    EXPECT_EQ(battleUnits[2].slot[0].status, slotInBase);
    // Because the defenders start in the castle, the left entry stays empty.
    EXPECT_EQ(battleMap[kEntryLeft].occupant, 0);
    EXPECT_EQ(warState.attackerBaseCell, kEntryRight);
}

// A side whose commander's unit is none founds no base: the empty unit
// record is no army to plant a flag for, though its entry from the empty
// castle record's corner of the map lies free. Its other armies enter at
// their own edge, each on its own cell.
TEST_F(BattleRulesTest, NoCommanderUnitFoundsNoBase) {
    MakeOpenFieldMap(1);
    // The empty record at index 0 is copied here so the test can show that deployment leaves it
    // untouched.
    const BattleUnit none = battleUnits[0];
    warState.attackerCommanderUnit = 0;
    warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 500);
    MakeUnit(3, sideAttacker, home_, 0, 100);
    // These preconditions rule out a blocked cell, so a missing base can only be caused by the
    // missing commander.
    ASSERT_EQ(battleMap[kEntryLeft].occupant, 0);
    ASSERT_GT(battleMap[kEntryLeft].moveCost, 0);
    DeployBattleUnits();
    EXPECT_EQ(warState.attackerBaseCell, 0);
    EXPECT_NE(battleMap[kEntryLeft].terrain, terrainBase);
    EXPECT_EQ(std::memcmp(&battleUnits[0], &none, sizeof none), 0);
    EXPECT_EQ(battleUnits[3].slot[0].cell, kEntryRight);
    EXPECT_EQ(battleUnits[3].slot[0].status, slotOnField);
    // The right entry keeps the same terrain as the untouched left entry, so no base terrain was
    // planted there.
    EXPECT_EQ(battleMap[kEntryRight].terrain, battleMap[kEntryLeft].terrain);
    EXPECT_EQ(warState.defenderBaseCell, kMapCells / 2);
}

TEST_F(BattleRulesTest, ASiegeEntryFollowsTheLongerDistanceAndTheDefendersHoldTheCastle) {
    // The target is moved to (400, 400) and the home castle moves around it, so the axis with the
    // larger distance picks the entry. For example, (400, 700) gives dx 0 and dy 300, so the
    // attackers enter at the bottom facing up. For (700, 700), where dx equals dy at 300, the
    // horizontal side wins: enter right, face left.
    struct Case { int x, y; int entry, facing; } cases[] = {
        {700, 400, kEntryRight, facingLeft},  {100, 400, kEntryLeft, facingRight},
        {400, 700, kEntryBottom, facingUp},   {400, 100, kEntryTop, facingDown},
        {700, 700, kEntryRight, facingLeft},  {100, 100, kEntryLeft, facingRight},  // dx = dy: across
    };
    castles[target_].mapX = castles[target_].mapY = 400;
    for (const Case& c : cases) {
        // Each case rebuilds the war, the units and the map, so a base planted by one case cannot
        // leak into the next.
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        warState.background = 1;
        warState.battleCastle = target_;
        MakeOpenFieldMap(1);
        castles[home_].mapX = c.x;
        castles[home_].mapY = c.y;
        warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 500);
        warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 500);
        MakeUnit(3, sideDefender, target_, 0, 200);
        DeployBattleUnits();
        EXPECT_EQ(battleUnits[1].slot[0].cell, c.entry) << c.x << "," << c.y;
        EXPECT_EQ(battleUnits[1].slot[0].facing, c.facing) << c.x << "," << c.y;
        // In a siege both the defending commander and its second army (unit 3) start inside the
        // castle at the centre.
        for (int unit : {2, 3}) {
            EXPECT_EQ(battleUnits[unit].slot[0].cell, kMapCells / 2) << unit;
            EXPECT_EQ(battleUnits[unit].slot[0].status, slotInBase) << unit;
        }
        EXPECT_EQ(warState.defenderBaseCell, kMapCells / 2);
    }
}

TEST_F(BattleRulesTest, AnOccupiedEntryTakesTheNearestFreeCellLowerIndexOnTies) {
    MakeUnit(5, sideAttacker, home_, 0, 100);
    // The entry cell is taken, and the cell above it is marked as terrain that can never be used
    // for deployment.
    battleMap[kEntryRight].occupant = 9;
    battleMap[kEntryRight - kMapColumns].terrain = 5;  // never a deployment cell
    // The current cell is set to the entry as the cell the search works out from.
    uiState.currentCell = kEntryRight;
    // At distance 1, the cell to the left and the cell below are both free. The left one wins
    // because its index is lower.
    EXPECT_EQ(FindFreeDeployCell(5), kEntryRight - 1);
    // Nowhere to stand: the unit marches one day more.
    for (int i = 0; i < kMapCells; ++i) battleMap[i].occupant = 9;
    MakeUnit(6, sideAttacker, home_, 0, 100);
    EXPECT_EQ(FindFreeDeployCell(6), -1);
    EXPECT_EQ(battleUnits[6].slot[0].status, slotMarching);
    EXPECT_EQ(battleUnits[6].slot[0].daysToArrive, 1);
}

TEST_F(BattleRulesTest, StartingMoraleFollowsAffinityToTheLeader) {
    const int leader = world_.AddPerson(own_, home_, statusRetainer);
    const int cold = world_.AddPerson(own_, home_, statusRetainer);
    const int warm = world_.AddPerson(own_, home_, statusRetainer);
    MakeUnit(1, sideAttacker, home_, leader, 100);
    // Slots 1 to 4 are copies of the leader's slot with only the officer and the points changed.
    // Slot 0 keeps the leader itself.
    battleUnits[1].slot[1] = battleUnits[1].slot[0];
    battleUnits[1].slot[1].officer = cold;
    battleUnits[1].slot[1].strategyPoints = 100;
    battleUnits[1].slot[2] = battleUnits[1].slot[1];
    battleUnits[1].slot[2].officer = warm;
    affinity[cold][leader] = 0;
    affinity[warm][leader] = 200;
    // The change is 2 x morale - 200 whatever the points were: the day's
    // upkeep and the unit's value clamps keep them in range afterwards.
    const int poor = world_.AddPerson(own_, home_, statusRetainer);
    const int rich = world_.AddPerson(own_, home_, statusRetainer);
    battleUnits[1].slot[3] = battleUnits[1].slot[1];
    battleUnits[1].slot[3].officer = poor;
    battleUnits[1].slot[3].strategyPoints = 40;
    battleUnits[1].slot[4] = battleUnits[1].slot[1];
    battleUnits[1].slot[4].officer = rich;
    battleUnits[1].slot[4].strategyPoints = 280;
    affinity[poor][leader] = 0;
    affinity[rich][leader] = 200;
    ResetBattleSlots();
    // With affinity 0 morale starts at 75, so points change by 2 * 75 - 200 = -50: 100 becomes 50
    // and 40 becomes -10. With affinity 200 morale is 125, so the change is +50: 100 becomes 150
    // and 280 becomes 330.
    EXPECT_EQ(battleUnits[1].slot[1].morale, 75);
    EXPECT_EQ(battleUnits[1].slot[1].strategyPoints, 50);
    EXPECT_EQ(battleUnits[1].slot[2].morale, 125);
    EXPECT_EQ(battleUnits[1].slot[2].strategyPoints, 150);
    EXPECT_EQ(battleUnits[1].slot[3].strategyPoints, -10);
    EXPECT_EQ(battleUnits[1].slot[4].strategyPoints, 330);
}

TEST_F(BattleRulesTest, UpkeepEatsByTheSiegeOrFieldRateAndStarvingCostsMorale) {
    // All three cases use 700 soldiers. Defenders in a siege eat 20, while defenders in the field
    // and attackers in a siege both eat 14.
    struct Case { int side; int field; int eaten; } cases[] = {{sideDefender, 0, 20}, {sideDefender, 1, 14}, {sideAttacker, 0, 14}};
    for (const auto& c : cases) {
        warState.fieldBattle = c.field;
        warState.attackerProvisions = warState.defenderProvisions = 1000;
        // MakeUnit runs again in each case, so morale and fatigue start fresh each time.
        MakeUnit(1, c.side, home_, 0, 700);
        ApplyDailyUpkeep(1, 0);
        const int left = c.side == sideAttacker ? warState.attackerProvisions : warState.defenderProvisions;
        EXPECT_EQ(1000 - left, c.eaten);
    }
    // Five provisions cannot cover the 14 the unit eats. The stock stops at 0, morale falls from
    // 100 to 85, and fatigue rises to 5.
    warState.attackerProvisions = 5;
    MakeUnit(1, sideAttacker, home_, 0, 700);
    ApplyDailyUpkeep(1, 0);
    EXPECT_EQ(warState.attackerProvisions, 0);
    EXPECT_EQ(battleUnits[1].slot[0].morale, 85);
    EXPECT_EQ(battleUnits[1].slot[0].fatigue, 5);
}

TEST_F(BattleRulesTest, InitiativeAveragesOverTheOfficersStillInTheField) {
    const int leader = world_.AddPerson(own_, home_, statusRetainer, {.leadership = 80});
    const int rider = world_.AddPerson(own_, home_, statusRetainer, {.leadership = 60});
    MakeUnit(1, sideAttacker, home_, leader, 100);
    battleUnits[1].slot[1] = battleUnits[1].slot[0];
    battleUnits[1].slot[1].officer = rider;
    // Both slots are on the field, so both officers count toward the unit's initiative, which is
    // written into slot 0.
    battleUnits[1].slot[1].troopType = troopCavalry;
    warState.attackerProvisions = 1000;
    warState.battleDay = 0;
    warState.attackerCommanderUnit = 1;
    warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 100);
    uiState.mainState = GameState::battleSchedule;
    StartBattleDay();
    EXPECT_EQ(battleUnits[1].slot[0].initiative, 120);
    // Starting the day also advances the day counter, here from 0 to 1.
    EXPECT_EQ(warState.battleDay, 1);
}

TEST_F(BattleRulesTest, TheHighestInitiativeActsFirstAndTheLowerIdOnTies) {
    HeadlessGame game;
    warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 100);
    warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 100);
    MakeUnit(3, sideAttacker, home_, 0, 100);
    MakeUnit(4, sideDefender, target_, 0, 100);
    MakeUnit(5, sideAttacker, home_, 0, 100);
    battleUnits[6].slot[0] = battleUnits[5].slot[0];
    battleUnits[6].slot[0].status = slotMarching;  // not yet on the map: never picked
    // The array is indexed by unit id; entry 0 is unused.
    const int initiative[] = {0, 90, 100, 120, 150, 120, 500};
    for (int u = 1; u <= 6; ++u) battleUnits[u].slot[0].initiative = initiative[u];
    // Unit 4 has the highest initiative on the map, but it has already acted, so it is skipped.
    battleUnits[4].slot[0].actedToday = 1;
    // Units 3 and 5 both have 120, so 3 goes first as the lower id. Then 2 follows with 100 and 1
    // with 90, and each pick sets unitAction and actingUnit. The test marks each pick as acted so
    // the next call moves on.
    for (int expected : {3, 5, 2, 1}) {
        uiState.mainState = GameState::battleSchedule;
        SelectNextActingUnit();
        ASSERT_EQ(uiState.mainState, GameState::unitAction);
        EXPECT_EQ(uiState.actingUnit, expected);
        battleUnits[uiState.actingUnit].slot[0].actedToday = 1;
    }
}

// A late army that arrives in a shown battle is counted with its side, and
// the view is on it, by the time its leader's line is shown above it.
TEST_F(BattleRulesTest, AShownLateArrivalIsCountedAndInViewWhenItsLeaderSpeaks) {
    HeadlessGame game;
    warState.background = 0;
    uiState.sceneKind = kSceneBattleMap;
    warState.attackerProvisions = warState.defenderProvisions = 1000;
    warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 100);
    warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 100);
    // Both commanders stand at their entries before the day starts, so only the late army is left
    // to arrive.
    for (int u : {1, 2}) PlaceUnitAtEntry(u);
    // The late army comes from a new castle at (200, 900), 700 map units south of the target, and
    // carries 300 soldiers.
    const int late = MakeUnit(3, sideAttacker, world_.AddCastle(own_, scaleSmall, 200, 900), 0, 300);
    battleUnits[late].slot[0].status = slotMarching;
    battleUnits[late].slot[0].daysToArrive = 1;
    CountBattleForces();
    // Before it arrives only the commander's 100 soldiers are counted.
    ASSERT_EQ(warState.attackerSoldiers, 100);
    uiState.mapScrollX = uiState.mapScrollY = 0;

    int soldiersShown = -1, scrollX = -1, scrollY = -1;
    testing_support::ScreenScript script;
    // The callback records the count and the scroll from inside a frame that StartBattleDay
    // presents, not after the call has returned.
    script.Frames(3).Do([&] {
        soldiersShown = warState.attackerSoldiers;
        scrollX = uiState.mapScrollX;
        scrollY = uiState.mapScrollY;
    });
    uiState.mainState = GameState::battleSchedule;
    testing_support::RunUnderScript(script, StartBattleDay);

    ASSERT_TRUE(script.Finished()) << script.Failure();
    ASSERT_EQ(battleUnits[late].slot[0].status, slotOnField);
    // The count shown is 100 + 300 = 400, so the recount happened before that frame.
    EXPECT_EQ(soldiersShown, 400);
    const int cell = battleUnits[late].slot[0].cell;
    // The view is centred on the arrival's cell by subtracting 320 and 224, then clamped to the
    // scroll ranges 0..96 and 0..256.
    EXPECT_EQ(scrollX, std::clamp(battleMap[cell].x - 320, 0, 96));
    EXPECT_EQ(scrollY, std::clamp(battleMap[cell].y - 224, 0, 256));
}

TEST_F(BattleRulesTest, TheEndTestsRunInTheirOrder) {
    // Each case breaks exactly one rule, except the first, which breaks two. The expected results
    // show the order in which the checks run: the attacking leader gone, then the attacker going
    // over, then a defender 31 days late, then the morale cap, then the castle's defence, then day
    // 59.
    struct Case { const char* what; void (*set)(); int field; int result; } cases[] = {
        {"attacker leader captured, castle fallen too", [] { battleUnits[1].slot[0].status = slotGone; battleMap[kMapCells / 2].castleDefence = 0; }, 0, resultDefenderWon},
        {"attacker went over", [] { battleUnits[1].slot[0].side = sideDefender; }, 0, resultDefenderWon},
        {"defender too late in the field", [] { battleUnits[2].slot[0].daysToArrive = 31; }, 1, resultFieldBattleWon},
        {"defender too late in a siege", [] { battleUnits[2].slot[0].daysToArrive = 31; }, 0, resultAttackerWon},
        {"defender morale cap gone", [] { battleUnits[2].slot[0].moraleCap = 0; }, 1, resultAttackerWon},
        {"castle defence 0", [] { battleMap[kMapCells / 2].castleDefence = 0; }, 0, resultAttackerWon},
        {"day 59", [] { warState.battleDay = 59; }, 0, resultDefenderWon},
        {"routed commander alone decides nothing", [] { battleUnits[1].slot[0].status = slotRouted; }, 0, resultRunning},
    };
    for (const auto& c : cases) {
        std::memset(battleUnits, 0, sizeof battleUnits);
        MakeOpenFieldMap(1);
        warState = WarState{};
        warState.background = 1;
        warState.fieldBattle = c.field;
        // Each case restores a centre base with defence 100, so the castle test fails only in the
        // case that empties it.
        warState.defenderBaseCell = kMapCells / 2;
        battleMap[kMapCells / 2].castleDefence = 100;
        warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 100);
        warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 100);
        uiState.mainState = GameState::battleSchedule;
        c.set();
        CheckBattleEnd();
        EXPECT_EQ(warState.result, c.result) << c.what;
        // Only a decided result moves the state on to battleEnd; a running battle stays in
        // battleSchedule.
        EXPECT_EQ(uiState.mainState, c.result == resultRunning ? GameState::battleSchedule : GameState::battleEnd) << c.what;
    }
}

// The player's battle opens with the battle music, or with the music of the
// outnumbered once the other side holds half as many soldiers again as his.
TEST_F(BattleRulesTest, TheBattleMusicTellsThePlayerHeIsOutnumbered) {
    HeadlessGame game;
    std::vector<BattleMapCell> cells(kBattleMapRecords);
    for (auto& c : cells) c.terrain = 1;
    // SetUpBattle reads the siege fallback map, so map50 is written with a castle at the centre.
    cells[kMapCells / 2].terrain = terrainCastle;
    game.WriteFile("mdata/map50.dat", cells.data(), cells.size() * sizeof(BattleMapCell));
    struct Case {
        int defenders, track;
    } cases[] = {{447, 0}, {448, 1}};  // 149 and 150 percent of 300, counted upwards
    for (const Case& c : cases) {
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        warState.battleCastle = target_;
        warState.attackerProvisions = warState.defenderProvisions = 100000;
        warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 300);
        // The battle counts as the player's only because the attacking commander is
        // player-controlled.
        battleUnits[1].slot[0].playerControlled = 1;
        warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, c.defenders);
        settings.musicOff = 0;
        settings.musicTrack = 5;
        uiState.mainState = GameState::battleSetup;
        SetUpBattle();
        // The track playing before the battle, 5, is kept in savedMusic.
        EXPECT_EQ(warState.savedMusic, 5) << c.defenders;
        EXPECT_EQ(settings.musicTrack, c.track) << c.defenders;
        // Each case frees the effect sheets that SetUpBattle loaded before setting up the next
        // battle.
        FreeEffectSheets();
    }
}

TEST_F(BattleRulesTest, ABattleOfPassingUnitsEndsOnDay59WithTheDefenders) {
    HeadlessGame game;
    // A fixed seed keeps the battle's random draws the same on every run.
    KitSrand(7);
    castles[target_].defense = 500;
    warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 300);
    warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 300);
    warState.attackerProvisions = warState.defenderProvisions = 100000;
    uiState.mainState = GameState::battleSetup;
    SetUpBattle();
    int turns = 0;
    // The cap of 10000 turns bounds the loop in case the battle never ends.
    while (uiState.mainState == GameState::battleSchedule && turns < 10000) {
        SelectNextActingUnit();
        if (uiState.mainState != GameState::unitAction) break;
        battleUnits[uiState.actingUnit].slot[0].actedToday = 1;  // every unit only passes
        uiState.mainState = GameState::battleSchedule;
        ++turns;
    }
    EXPECT_EQ(uiState.mainState, GameState::battleEnd);
    EXPECT_EQ(warState.result, resultDefenderWon);
    EXPECT_EQ(warState.battleDay, 59);
    // Ending the battle hands control to warOutcome and puts the strategy map back on screen.
    EndBattle();
    EXPECT_EQ(uiState.mainState, GameState::warOutcome);
    EXPECT_EQ(uiState.sceneKind, kSceneStrategyMap);
}

TEST_F(BattleRulesTest, WallsBrokenInASiegeLeaveTheirRoomToDevelopAgain) {
    HeadlessGame game;
    KitSrand(7);
    castles[target_].defense = 500;
    // The castle's room to develop is computed before the siege, so the growth can be measured
    // afterwards.
    UpdateCastleFreeCapacity(target_);
    const int room = castles[target_].developmentRoom;
    warState.attackerCommanderUnit = MakeUnit(1, sideAttacker, home_, 0, 300);
    warState.defenderCommanderUnit = MakeUnit(2, sideDefender, target_, 0, 300);
    uiState.mainState = GameState::battleSetup;
    SetUpBattle();
    // No fieldBattle was set, so SetUpBattle fought a siege with a castle base.
    ASSERT_EQ(warState.fieldBattle, 0);
    ASSERT_GT(warState.defenderBaseCell, 0);
    battleMap[warState.defenderBaseCell].castleDefence = 400;
    EndBattle();
    // Walls left at 400 of 500 set the castle's defence to 400 and free 500 - 400 = 100 room to
    // develop.
    EXPECT_EQ(castles[target_].defense, 400);
    EXPECT_EQ(castles[target_].developmentRoom, room + 100);
}

// A castle whose developments are past what its scale holds has no room to
// develop, before a siege and after it; the siege leaves it what its walls
// kept, never less than half its defence.
TEST_F(BattleRulesTest, ASiegeLeavesACastlePastItsCapacityNoRoomAndHalfItsDefenceAtLeast) {
    HeadlessGame game;
    MakeOpenFieldMap(1);
    const int cell = FindCastleCell();
    ASSERT_GE(cell, 0);
    // Linking the castle cell to the target lets EndBattle carry the cell's defence back to that
    // castle.
    battleMap[cell].castle = target_;
    // Each case starts from a defence of 1000. Keeping 300 is raised to half, 500, while keeping
    // 700 stays at 700.
    struct Case { int kept, defense; } cases[] = {{300, 500}, {700, 700}};
    for (const Case& k : cases) {
        Castle& c = castles[target_];
        c.agriculture = c.commerce = 8000;  // the 16000 a large castle holds
        c.smithing = c.ranch = 0;
        c.defense = 1000;
        // Clamping the castle's values records that its developments fill its scale, so it has no
        // room left.
        ClampCastleValues(target_);
        ASSERT_EQ(c.developmentRoom, 0);
        battleMap[cell].castleDefence = k.kept;
        warState.fieldBattle = 0;
        // Setting the result directly lets EndBattle run without a fight first.
        warState.result = resultDefenderWon;
        EndBattle();
        EXPECT_EQ(c.defense, k.defense) << k.kept;
        EXPECT_EQ(c.developmentRoom, 0) << k.kept;
    }
}

TEST_F(BattleRulesTest, ThePointerNamesItsCellAndThePanelsKeepOutOfItsWay) {
    HeadlessGame game;
    warState.weather = 2;
    warState.battleDay = 4;
    struct Case { int px, py, sx, sy, cell, panelY; } cases[] = {
        {639, 479, 96, 256, 528, 5}, {0, 0, 0, 0, 0, 425}, {31, 239, 0, 0, 7 * kMapColumns, 425},
        {40, 240, 32, 0, 2 + 7 * kMapColumns, 5},
    };
    for (const Case& c : cases) {
        uiState.pointerX = c.px;
        uiState.pointerY = c.py;
        uiState.mapScrollX = c.sx;
        uiState.mapScrollY = c.sy;
        SetDrawTarget(kDrawTargetBackScreen);
        PointCellUnderCursor();
        PresentScreen();
        EXPECT_EQ(uiState.currentCell, c.cell) << c.px << "," << c.py;
        // The weather value 2 is shown as "雪", and the day counter 4 is shown as day "5".
        testing_support::ExpectTexts({{"兵", 170, c.panelY + 28}, {"糧", 240, c.panelY + 28}, {"兵", 335, c.panelY + 28},
                                      {"糧", 405, c.panelY + 28}, {"天候", 495, c.panelY + 8},
                                      {"雪", 540, c.panelY + 8}, {"5", 495, c.panelY + 28},
                                      {"日目", 525, c.panelY + 28}},
                                     50, 50, 50, "weather panel");
    }
}

}  // namespace
