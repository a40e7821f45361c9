// The computer's unit turn on small hand-made battlefields: when a unit
// gives up the battle, when it stays inside its base, where it heads, whom
// it attacks, when it plunders, and that its moves go through the player's
// movement rules without leaving a unit half inside its base.
#include "battle/unit_ai.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "battle/movement_range.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/battle/battle_test_field.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::BattleFieldTest;
using testing_support::CellAt;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;

class UnitAiTest : public BattleFieldTest {
protected:
    void SetUp() override {
        BattleFieldTest::SetUp();
        // The tests run at difficulty level 1 unless a case sets another level.
        gameHeader.difficulty = 1;
        warState.battleCastle = castle_;
    }
    void Act(int unit) {
        uiState.actingUnit = unit;
        uiState.currentUnit = unit;
        // The notes are cleared on each Act, so decisions from an earlier case do not carry over
        // into the next one.
        unitActionNotes = UnitActionNotes{};
    }
    // An empty open field whose attackers' base is the cell.
    void FreshFieldWithBase(int base) {
        // Placement does not clear the units table, so it is wiped first, together with a fresh
        // map.
        std::memset(battleUnits, 0, sizeof battleUnits);
        MakeOpenFieldMap(0);
        SetCell(base, terrainBase);
        warState.attackerBaseCell = base;
    }
    // Strength through soldiers alone: the officers are alike.
    void Soldiers(int unit, int soldiers) { battleUnits[unit].slot[0].soldiers = soldiers; }
};

struct RetreatCase {
    const char* name;
    int side;
    int siege;
    // An id of 350 stands for the irregulars cases; with 0 the unit keeps the house the fixture
    // placed it with.
    int house;        // 0 the fixture's own house, else this id
    int castlesHeld;  // of the defending house
    int retreatCastle;
    int castleDefence;
    int difficulty;
    int provoked;
    int marchingFriend;
    int friendOnField;
    int onOwnBase;
    int own, enemy, day;
    int withdraws;
};

TEST_F(UnitAiTest, WithdrawalFollowsTheSidesProspects) {
    const RetreatCase cases[] = {
        {"last attacker goes", sideAttacker, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 1000, 500, 0, 1},
        {"provoked never", sideAttacker, 0, 0, 3, 0, 0, 1, 1, 0, 0, 0, 100, 5000, 9, 0},
        {"never while a friend marches", sideAttacker, 0, 0, 3, 0, 0, 1, 0, 1, 0, 0, 100, 5000, 9, 0},
        {"a fifth any day in a siege", sideAttacker, 1, 0, 3, 0, 0, 1, 0, 0, 1, 0, 1000, 5000, 0, 1},
        {"above a fifth stays", sideAttacker, 1, 0, 3, 0, 0, 1, 0, 0, 1, 0, 1000, 4999, 9, 0},
        {"a third in the field from day 4", sideAttacker, 0, 0, 3, 0, 0, 1, 0, 0, 1, 0, 1000, 3000, 4, 1},
        {"a third before day 4 stays", sideAttacker, 0, 0, 3, 0, 0, 1, 0, 0, 1, 0, 1000, 3000, 3, 0},
        {"a third in a siege stays", sideAttacker, 1, 0, 3, 0, 0, 1, 0, 0, 1, 0, 1000, 3000, 9, 0},
        {"on its base with others stays", sideAttacker, 0, 0, 3, 0, 0, 1, 0, 0, 1, 1, 100, 5000, 9, 0},
        {"on its base alone goes", sideAttacker, 0, 0, 3, 0, 0, 1, 0, 0, 0, 1, 100, 5000, 9, 1},
        {"irregulars fight on", sideAttacker, 0, 350, 3, 0, 0, 1, 0, 0, 1, 0, 100, 5000, 9, 0},
        {"irregulars alone go", sideAttacker, 0, 350, 3, 0, 0, 1, 0, 0, 0, 0, 5000, 100, 0, 1},
        {"a house's last castle is held", sideDefender, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 100, 5000, 9, 0},
        {"a defender in the field goes", sideDefender, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 100, 5000, 9, 1},
        {"a defender alone is no attacker", sideDefender, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 1000, 500, 9, 0},
        {"no castle to retreat to", sideDefender, 1, 0, 3, 0, 0, 1, 0, 0, 0, 0, 100, 5000, 9, 0},
        {"strong walls are held", sideDefender, 1, 0, 3, 1, 1000, 1, 0, 0, 0, 0, 100, 5000, 9, 0},
        {"strong walls on the easiest level", sideDefender, 1, 0, 3, 1, 1000, 0, 0, 0, 0, 0, 100, 5000, 9, 1},
        {"weaker walls are given up", sideDefender, 1, 0, 3, 1, 999, 1, 0, 0, 0, 0, 100, 5000, 9, 1},
    };
    for (const RetreatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty unit table, a new map and a default WarState, so nothing
        // carries over from the case before.
        std::memset(battleUnits, 0, sizeof battleUnits);
        MakeOpenFieldMap(c.siege);
        warState = WarState{};
        warState.background = 1;
        // Siege and field battle are opposite settings. The case names' day and share rules depend
        // on which one it is.
        warState.fieldBattle = c.siege ? 0 : 1;
        warState.battleCastle = castle_;
        const int other = c.side == sideAttacker ? sideDefender : sideAttacker;
        const int u = Place(1, c.side, CellAt(5, 5));
        Place(3, other, CellAt(18, 5));
        if (c.friendOnField) Place(2, c.side, CellAt(5, 8));
        // The marching friend is never placed on the map. Its slot only counts as the same side,
        // marching, with two days left to arrive.
        if (c.marchingFriend) {
            OfficerSlot& m = battleUnits[4].slot[0];
            m.officer = 1;
            m.side = c.side;
            m.status = slotMarching;
            m.daysToArrive = 2;
        }
        // The "on its base" cases mark the unit's own cell as base terrain.
        if (c.onOwnBase) SetCell(CellAt(5, 5), terrainBase);
        if (c.house) battleUnits[u].slot[0].house = c.house;
        battleUnits[u].slot[0].provokedDays = c.provoked;
        // The defending house's castle count: 1 makes the castle its last one, which the case
        // expects to be held.
        houses[house_].castleCount = c.castlesHeld;
        warState.defenderHouse = house_;
        warState.retreatCastle = c.retreatCastle;
        // In a siege the defender's base is the castle cell. There, castleDefence decides the wall
        // cases: 1000 is held at level 1 but given up at level 0, and 999 is given up.
        warState.defenderBaseCell = c.siege ? FindCastleCell() : 0;
        if (c.siege) battleMap[warState.defenderBaseCell].castleDefence = c.castleDefence;
        gameHeader.difficulty = c.difficulty;
        (c.side == sideAttacker ? warState.attackerSoldiers : warState.defenderSoldiers) = c.own;
        (c.side == sideAttacker ? warState.defenderSoldiers : warState.attackerSoldiers) = c.enemy;
        warState.daysElapsed = c.day;
        Act(u);
        DecideComputerRetreat();
        // A withdrawal routs the lead slot and leaves (5,5) empty; a unit that stays remains that
        // cell's occupant.
        EXPECT_EQ(battleUnits[u].slot[0].status == slotRouted, c.withdraws == 1);
        EXPECT_EQ(battleMap[CellAt(5, 5)].occupant == u, c.withdraws == 0);
    }
}

TEST_F(UnitAiTest, ARoutedFriendCountsOnlyWhileItMayReturn) {
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    Place(3, sideDefender, CellAt(18, 5));
    SetCell(CellAt(5, 5), terrainBase);
    OfficerSlot& routed = battleUnits[Place(2, sideAttacker, CellAt(9, 9))].slot[0];
    routed.status = slotRouted;
    // A routed unit leaves the map, so its cell is cleared by hand.
    battleMap[CellAt(9, 9)].occupant = 0;
    // 100 against 5000 on its own base would send the unit away if it were alone (see the table).
    // Only the routed friend can keep it on the field.
    warState.attackerSoldiers = 100;
    warState.defenderSoldiers = 5000;
    routed.routCount = GetResortieLimit();  // the last return left: still a friend on the way back
    Act(u);
    DecideComputerRetreat();
    EXPECT_EQ(battleUnits[u].slot[0].status, slotOnField);
    // One rout past the limit, and the friend no longer counts, so the unit withdraws.
    routed.routCount = GetResortieLimit() + 1;
    DecideComputerRetreat();
    EXPECT_EQ(battleUnits[u].slot[0].status, slotRouted);
    // A friend that withdrew for good never comes back, however few its routs.
    battleUnits[u] = BattleUnit{};
    Place(u, sideAttacker, CellAt(5, 5));
    routed.routCount = 0;
    // The rout count alone would still let this friend return. With daysToArrive at 99, the unit
    // withdraws anyway.
    routed.daysToArrive = 99;
    DecideComputerRetreat();
    EXPECT_EQ(battleUnits[u].slot[0].status, slotRouted);
}

TEST_F(UnitAiTest, AUnitInItsBaseStaysUntilEveryOfficerIsWhole) {
    const int base = CellAt(3, 3);
    SetCell(base, terrainBase);
    warState.attackerBaseCell = base;
    struct Case {
        const char* name;
        int wounded, morale, fatigue, staminaShort, stays;
    } cases[] = {
        {"whole", 0, 100, 0, 0, 0}, {"wounded", 1, 100, 0, 0, 1},       {"morale short", 0, 99, 0, 0, 1},
        {"tired", 0, 100, 1, 0, 1}, {"stamina short", 0, 100, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(battleUnits, 0, sizeof battleUnits);
        for (int unit : {1, 2}) {
            Place(unit, sideAttacker, base);
            battleUnits[unit].slot[0].status = slotInBase;
        }
        // Units inside the base do not occupy its map cell, so the cell is cleared after Place.
        battleMap[base].occupant = 0;
        AddOfficer(1, 1, troopFoot);
        OfficerSlot& second = battleUnits[1].slot[1];
        second.wounded = c.wounded;
        second.morale = c.morale;
        second.fatigue = c.fatigue;
        persons[battleUnits[1].slot[0].officer].stamina = 100;
        // The person's stamina is set one above the lead's 100 for the "stamina short" case. The
        // other cases keep it equal to the lead's.
        persons[second.officer].stamina = 100 + c.staminaShort;
        Act(1);
        DecideStayInBase();
        // actedToday is 1 when the unit spends its turn waiting inside. Any one lack in the second
        // officer, even a single wounded man, is enough.
        EXPECT_EQ(battleUnits[1].slot[0].actedToday, c.stays);
        // Every case ends inside, the whole unit included. It is only the lone unit of the next
        // test that steps out here.
        EXPECT_EQ(battleUnits[1].slot[0].status, slotInBase);
    }
}

TEST_F(UnitAiTest, TheOnlyUnitInsideStepsOutOntoTheFreeBase) {
    const int base = CellAt(3, 3);
    SetCell(base, terrainBase);
    warState.attackerBaseCell = base;
    const int u = Place(1, sideAttacker, base);
    battleUnits[u].slot[0].status = slotInBase;
    // Although it is wounded, the only unit inside steps out onto the free base.
    battleUnits[u].slot[0].wounded = 50;
    battleMap[base].occupant = 0;
    Act(u);
    DecideStayInBase();
    EXPECT_EQ(battleMap[base].occupant, u);
    EXPECT_EQ(battleUnits[u].slot[0].status, slotOnField);
    // It has moved, but actedToday stays 0, so the turn may still go on to other actions.
    EXPECT_EQ(battleUnits[u].slot[0].movedToday, 1);
    EXPECT_EQ(battleUnits[u].slot[0].actedToday, 0);
}

TEST_F(UnitAiTest, AWeakenedUnitGoesBackIntoItsBaseAndTheBaseHolderStays) {
    const int base = CellAt(5, 5);
    struct Case {
        const char* name;
        int onBase, wounded, morale, points, fatigue, staminaGap, provoked;
        int acted, inside;
    } cases[] = {
        {"whole stays out", 0, 0, 100, 0, 0, 0, 0, 0, 0},
        {"holds the attackers' base", 1, 900, 100, 0, 0, 0, 0, 1, 0},
        {"wounded 300 a head", 0, 300, 100, 0, 0, 0, 0, 1, 1},
        {"wounded 299 a head", 0, 299, 100, 0, 0, 0, 0, 0, 0},
        {"morale 40 short, few points", 0, 0, 60, 24, 0, 0, 0, 1, 1},
        {"morale 40 short, points to rally", 0, 0, 60, 25, 0, 0, 0, 0, 0},
        {"fatigue 70", 0, 0, 100, 0, 70, 0, 0, 1, 1},
        {"fatigue 69", 0, 0, 100, 0, 69, 0, 0, 0, 0},
        {"stamina 125 short", 0, 0, 100, 0, 0, 125, 0, 1, 1},
        {"provoked", 0, 900, 100, 0, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFieldWithBase(base);
        // The unit stands either on the attackers' base or one cell beside it at (6,5).
        const int u = Place(1, sideAttacker, c.onBase ? base : CellAt(6, 5));
        OfficerSlot& lead = battleUnits[u].slot[0];
        lead.wounded = c.wounded;
        lead.morale = c.morale;
        lead.strategyPoints = c.points;
        lead.fatigue = c.fatigue;
        lead.provokedDays = c.provoked;
        // The person's base stamina is set above the slot's current stamina by the gap. A gap of
        // 125 sends the unit inside.
        persons[lead.officer].baseStamina = lead.stamina + c.staminaGap;
        Act(u);
        ManageBaseOccupation();
        // Worked limits from the cases: 300 wounded sends the unit in and 299 does not; fatigue 70
        // does and 69 does not; morale 40 short sends it in with 24 points but not with 25.
        EXPECT_EQ(lead.actedToday, c.acted);
        EXPECT_EQ(lead.status == slotInBase, c.inside == 1);
        // (6,5) keeps the unit only when it started there and did not go inside.
        EXPECT_EQ(battleMap[CellAt(6, 5)].occupant == u, !c.onBase && !c.inside);
    }
}

TEST_F(UnitAiTest, AWithdrawingUnitMarchesHomeAndGoesInOnceThere) {
    const int base = CellAt(5, 5);
    struct Case {
        int column;
        int inside;
    } cases[] = {{9, 1}, {18, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        FreshFieldWithBase(base);
        const int u = Place(1, sideAttacker, CellAt(c.column, 5));
        // Both commanders are set, the defending one far away at (20,20).
        warState.attackerCommanderUnit = u;
        warState.defenderCommanderUnit = Place(2, sideDefender, CellAt(20, 20));
        uiState.mainState = GameState::unitAction;
        Act(u);
        WithdrawToBase();
        const OfficerSlot& lead = battleUnits[u].slot[0];
        EXPECT_EQ(unitActionNotes.withdrawing, 1);
        EXPECT_EQ(lead.movedToday, 1);
        EXPECT_EQ(lead.status == slotInBase, c.inside == 1);
        EXPECT_EQ(lead.actedToday, c.inside);
        if (c.inside == 0) {
            // Once outside, the unit has moved toward the base: its column is smaller than where
            // it started, and it occupies the cell it ended on.
            EXPECT_LT(lead.cell % kMapColumns, c.column);
            EXPECT_EQ(battleMap[lead.cell].occupant, u);
        }
    }
}

TEST_F(UnitAiTest, AnAttackerGoesBackToGuardItsEmptyBase) {
    const int base = CellAt(5, 5);
    SetCell(base, terrainBase);
    warState.attackerBaseCell = base;
    // Two units on its side let this one go back to the empty base, three cells away.
    warState.attackerUnitCount = 2;
    const int u = Place(1, sideAttacker, CellAt(8, 5));
    Place(2, sideAttacker, CellAt(15, 15));
    Act(u);
    DefendOwnBase();
    EXPECT_EQ(battleUnits[u].slot[0].cell, base);
    EXPECT_EQ(battleMap[base].occupant, u);
    // The unit stands on the base cell as its occupant; it has not gone inside.
    EXPECT_EQ(battleUnits[u].slot[0].status, slotOnField);

    // Alone on its side it does not turn back.
    battleMap[base].occupant = 0;
    battleUnits[u].slot[0].cell = CellAt(8, 5);
    battleMap[CellAt(8, 5)].occupant = u;
    battleUnits[u].slot[0].movedToday = 0;
    // As the only attacker, it stays where it is.
    warState.attackerUnitCount = 1;
    Act(u);
    DefendOwnBase();
    EXPECT_EQ(battleUnits[u].slot[0].cell, CellAt(8, 5));
}

TEST_F(UnitAiTest, TheCastleIsStruckWithTheHeaviestUsableSkill) {
    SkillDef savedSkills[kSkillSlots];
    EffectDef savedEffects[kEffectSlots];
    // Both global tables are saved before the four skills overwrite them, and are written back at
    // the end.
    std::memcpy(savedSkills, skillDefs, sizeof skillDefs);
    std::memcpy(savedEffects, effectDefs, sizeof effectDefs);
    struct Skill {
        int id, effect, percent, power, cost;
    } skills[] = {
        {120, 150, 10, 50, 0},   // 80
        {121, 151, 30, 0, 0},    // 90: the heaviest that can be paid
        {122, 152, 90, 0, 999},  // greyed: too dear
        {123, 153, 0, 90, 0},    // 90 as well, found later
    };
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    const int leader = battleUnits[u].slot[0].officer;
    for (int i = 0; i < 4; ++i) {
        const Skill& k = skills[i];
        skillDefs[k.id] = SkillDef{};
        skillDefs[k.id].effect1 = k.effect;
        skillDefs[k.id].cost = k.cost;
        effectDefs[k.effect] = EffectDef{};
        // All four effects use the same usableWhere value, so only weight and cost tell them
        // apart.
        effectDefs[k.effect].usableWhere = 2;
        effectDefs[k.effect].percent = k.percent;
        effectDefs[k.effect].power = k.power;
        // The leader's first four skill slots hold 120 to 123, in the order of the table.
        personSkills[leader].skill[i] = k.id;
    }
    Act(u);
    battleUnits[u].slot[0].strategyPoints = 50;
    // 121 and 123 weigh the same, and 121 is chosen because it comes first. 122 would weigh more
    // but costs 999.
    EXPECT_EQ(ChooseComputerCastleSkill(), 121);
    battleUnits[u].slot[0].strategyPoints = 49;
    // At 49 points nothing is chosen, even though 121 costs 0, so there is a point limit that does
    // not depend on the skill's cost.
    EXPECT_EQ(ChooseComputerCastleSkill(), 0);
    std::memcpy(skillDefs, savedSkills, sizeof skillDefs);
    std::memcpy(effectDefs, savedEffects, sizeof effectDefs);
}

// The attacker at (5, 10) of a field battle whose enemy base is taken.
class MoveGoalTest : public UnitAiTest {
protected:
    void SetUp() override {
        UnitAiTest::SetUp();
        // u_ stands at (5,10). The defender's base at (20,20) is held by unit 9 with 5000
        // soldiers, and the attackers' base is at (1,22).
        u_ = Place(1, sideAttacker, CellAt(5, 10));
        warState.defenderBaseCell = CellAt(20, 20);
        SetCell(warState.defenderBaseCell, terrainBase);
        Place(9, sideDefender, warState.defenderBaseCell);
        Soldiers(9, 5000);
        warState.attackerBaseCell = CellAt(1, 22);
        SetCell(warState.attackerBaseCell, terrainBase);
    }
    int Goal() {
        Act(u_);
        // FindNearestThreat fills the notes that ChooseMoveGoal reads, so it has to run first. The
        // threat test below checks baseThreatDistance.
        FindNearestThreat();
        return ChooseMoveGoal();
    }
    int u_ = 0;
};

TEST_F(MoveGoalTest, ACloseEnemyBeatsAFarOneAndAWeakerOneBeatsACloseOne) {
    struct Case {
        const char* name;
        int firstColumn, firstSoldiers, secondColumn, secondSoldiers, chosen;
    } cases[] = {
        {"3 cells replaces 6 cells", 11, 100, 6, 900, 3},
        {"weaker far replaces a close best", 8, 900, 16, 100, 3},
        {"stronger close keeps a close best", 8, 100, 6, 900, 2},
        {"stronger far keeps a close best", 8, 100, 15, 900, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first enemy is on the unit's own row, and the second is two rows lower at row 12.
        Place(2, sideDefender, CellAt(c.firstColumn, 10));
        Place(3, sideDefender, CellAt(c.secondColumn, 12));
        Soldiers(2, c.firstSoldiers);
        Soldiers(3, c.secondSoldiers);
        const int goal = Goal();
        EXPECT_EQ(unitActionNotes.goalEnemy, c.chosen);
        const int at = battleUnits[c.chosen].slot[0].cell;
        // The goal is the cell just left of the chosen enemy, one less than its cell number.
        EXPECT_EQ(goal, at - 1);
        for (int unit : {2, 3}) {
            // Both enemies and their map cells are cleared, so each case places them on an empty
            // field.
            battleMap[battleUnits[unit].slot[0].cell].occupant = 0;
            battleUnits[unit] = BattleUnit{};
        }
    }
}

TEST_F(MoveGoalTest, AThreatenedBaseKeepsTheGoalsWithinTenCellsOfIt) {
    warState.attackerBaseCell = CellAt(1, 10);
    // Six cells from the base at (1,10) counts as a threat, and the close, strong unit 2 becomes
    // the goal instead of the weaker unit 3.
    Place(2, sideDefender, CellAt(7, 10));  // near u, 6 cells from the base
    Place(3, sideDefender, CellAt(20, 2));  // far from the base
    Soldiers(2, 900);
    Soldiers(3, 100);
    Goal();
    EXPECT_EQ(unitActionNotes.baseThreatDistance, 6);
    EXPECT_EQ(unitActionNotes.goalEnemy, 2);
    // With the threat gone the weaker far one is the goal.
    battleMap[CellAt(7, 10)].occupant = 0;
    // At (14,10) unit 2 is 13 cells from the base. That is beyond ten, so the weaker unit 3 far
    // away is the goal again.
    battleUnits[2].slot[0].cell = CellAt(14, 10);
    battleMap[CellAt(14, 10)].occupant = 2;
    Goal();
    EXPECT_EQ(unitActionNotes.baseThreatDistance, 13);
    EXPECT_EQ(unitActionNotes.goalEnemy, 3);
}

TEST_F(MoveGoalTest, AGoalBesideAnEnemyAtARowsEndNeverWrapsToTheRowAbove) {
    const int enemy = Place(2, sideDefender, CellAt(0, 6));
    // The cell left of column 0 would be the end of the row above, so the goal is taken on the
    // enemy's right side instead.
    EXPECT_EQ(Goal(), CellAt(1, 6));
    EXPECT_EQ(unitActionNotes.goalEnemy, enemy);
}

// The corner cell is never a unit's goal nor the cell it moves to: beside an
// enemy on the second cell the unit heads for the enemy's next free side, and
// of cells as near its goal as the corner it takes the next. A goal or a move
// of 0 would hold it still, since 0 is no goal and no move.
TEST_F(MoveGoalTest, TheCornerCellIsNeverTheGoalNorTheMove) {
    const int enemy = Place(2, sideDefender, CellAt(1, 0));
    // The asserts make sure the corner is empty and passable, so only the rule itself can keep the
    // unit off it.
    ASSERT_EQ(battleMap[0].occupant, 0);
    ASSERT_GT(battleMap[0].moveCost, 0);
    EXPECT_EQ(Goal(), CellAt(2, 0));
    EXPECT_EQ(unitActionNotes.goalEnemy, enemy);

    // A friend on the corner beside the unit may be swapped with, and the
    // corner is as near the enemy as the cell right of him.
    int32_t marks[kRangeMarks];
    for (int32_t& m : marks) m = markNone;
    marks[0] = markSwap;
    marks[CellAt(2, 0)] = markMove;
    marks[CellAt(1, 2)] = markMove;
    Act(u_);
    EXPECT_EQ(PickMoveCell(marks, CellAt(1, 0)), CellAt(2, 0));
    marks[CellAt(2, 0)] = markNone;
    // Once (2,0) is taken away, (1,2) is picked, although the corner is just as near the enemy at
    // (1,0).
    EXPECT_EQ(PickMoveCell(marks, CellAt(1, 0)), CellAt(1, 2));
    marks[CellAt(1, 2)] = markNone;
    // With only the corner left, the result is 0, which means no move at all.
    EXPECT_EQ(PickMoveCell(marks, CellAt(1, 0)), 0) << "the corner alone is no move";
}

TEST_F(UnitAiTest, ASiegeAttackerWithNoEnemyInSightHeadsForTheCastle) {
    MakeOpenFieldMap(1);
    warState.fieldBattle = 0;
    warState.defenderBaseCell = FindCastleCell();
    const int castle = warState.defenderBaseCell;
    const int u = Place(1, sideAttacker, CellAt(2, 2));
    const int playerHouse = world_.AddHouse("葦原");
    // The player's daimyo belongs to his own house. Placing the unit in that house is what the
    // case's playersHouse flag means.
    const int player = world_.AddPerson(playerHouse, castle_, statusDaimyo);
    gameHeader.playerPerson = player;
    struct Case {
        int difficulty, playersHouse, goal;
    } cases[] = {{0, 0, castle}, {1, 0, castle - 1}, {0, 1, castle - 1}};
    for (const Case& c : cases) {
        gameHeader.difficulty = c.difficulty;
        battleUnits[u].slot[0].house = c.playersHouse ? playerHouse : house_;
        Act(u);
        FindNearestThreat();
        EXPECT_EQ(ChooseMoveGoal(), c.goal) << c.difficulty << " " << c.playersHouse;
    }
}

TEST_F(UnitAiTest, AProvokedUnitAttacksItsProvokerUntilHeLeaves) {
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    const int provoker = Place(2, sideDefender, CellAt(6, 5));
    const int weaker = Place(3, sideDefender, CellAt(5, 6));
    Soldiers(provoker, 900);
    Soldiers(weaker, 50);
    warState.attackerCommanderUnit = u;
    warState.defenderCommanderUnit = provoker;
    // Without this friend the unit would be the last attacker, and the retreat rules could decide
    // for it.
    Place(4, sideAttacker, CellAt(1, 1));  // a friend: u is not the last attacker
    // Equal totals give neither side the upper hand, so withdrawal does not come into it.
    warState.attackerSoldiers = warState.defenderSoldiers = 1000;
    persons[battleUnits[u].slot[0].officer].baseStamina = 100;
    battleUnits[u].slot[0].provokedDays = 2;
    battleUnits[u].slot[0].provokedBy = provoker;
    Act(u);
    RunComputerUnitAction();
    // Although the weaker enemy at (5,6) is just as near, the provoker is attacked first, with an
    // automatic engagement.
    EXPECT_EQ(uiState.mainState, GameState::autoEngagement);
    EXPECT_EQ(engagementContext.defenderUnit, provoker);

    // The provoker has left the field: the provocation is over, the weaker is the target.
    battleUnits[u].slot[0].movedToday = battleUnits[u].slot[0].tacticUsedToday = 0;
    battleUnits[provoker].slot[0].status = slotRouted;
    battleMap[CellAt(6, 5)].occupant = 0;
    uiState.mainState = GameState::unitAction;
    Act(u);
    RunComputerUnitAction();
    EXPECT_EQ(battleUnits[u].slot[0].provokedDays, 0);
    EXPECT_EQ(battleUnits[u].slot[0].provokedBy, 0);
    // The provocation ends when the provoker is routed, and then the target goes back to being the
    // weaker neighbour.
    EXPECT_EQ(engagementContext.defenderUnit, weaker);
}

// An enemy on the corner cell is attacked from beside it. A unit at the end
// of a row has no neighbour past it, the corner least of all; a step up from
// the top row falls off the map, which every neighbour count of the battle
// reads as the corner cell.
TEST_F(UnitAiTest, AnEnemyOnTheCornerCellIsAttackedFromBesideIt) {
    const struct {
        const char* where;
        int cell;
        bool attacks;
    } cases[] = {
        {"right of it", CellAt(1, 0), true},
        {"below it", CellAt(0, 1), true},
        {"at a row's start", CellAt(0, 2), false},
        {"at a row's end", CellAt(22, 3), false},
        {"in the top row, five cells away", CellAt(5, 0), false},
        {"in the bottom row", CellAt(5, 22), false},
    };
    for (const auto& c : cases) {
        std::memset(battleUnits, 0, sizeof battleUnits);
        // Wiping the units leaves the map's occupants in place, so they are cleared too. Otherwise
        // every case would find units left over from the one before.
        for (BattleMapCell& cell : battleMap) cell.occupant = 0;
        const int corner = Place(3, sideDefender, 0);
        const int u = Place(1, sideAttacker, c.cell);
        Act(u);
        // Only the two cells that truly touch the corner attack it. In the other cases, a wrapped
        // or off-map neighbour must not pass for it.
        EXPECT_EQ(ChooseAdjacentAttackTarget(), c.attacks ? corner : 0) << c.where;
    }
}

TEST_F(UnitAiTest, OnlyAnAttackerWithAGreedyLeaderPlunders) {
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    SetCell(CellAt(5, 5), terrainTown);
    Person& leader = persons[battleUnits[u].slot[0].officer];
    leader.fidelity = 2;
    leader.ambition = 8;
    leader.rewardBias = 1;
    leader.archetype = 0;
    // For this leader, fidelity 2, ambition 8, reward bias 1 and archetype 0 on a town cell give a
    // chance of 260.
    EXPECT_EQ(ComputerPlunderChance(u), 260);
    leader.fidelity = 5;
    // Each of the three changes below (fidelity 5, the defending side, or a non-town cell) brings
    // the chance down to 0 on its own.
    EXPECT_EQ(ComputerPlunderChance(u), 0);
    leader.fidelity = 2;
    battleUnits[u].slot[0].side = sideDefender;
    EXPECT_EQ(ComputerPlunderChance(u), 0);
    battleUnits[u].slot[0].side = sideAttacker;
    SetCell(CellAt(5, 5), 1);
    EXPECT_EQ(ComputerPlunderChance(u), 0);
    SetCell(CellAt(5, 5), terrainTown);

    // The seeded draw decides: the same seed plunders exactly when its first draw falls below the chance.
    int plundered = 0, spared = 0;
    for (int s = 1; s <= 40; ++s) {
        // The seeds are spread by a large factor, and they differ from case to case.
        const unsigned seed = 1000003u * s;
        KitSrand(seed);
        // The chance is read against a draw from 0 to 1500. A draw below 260 means plunder.
        const bool expected = KitRand() % 1501 < 260;
        // Seeding again lets TryComputerPlunder make the very draw just computed.
        KitSrand(seed);
        battleUnits[u].slot[0].tacticUsedToday = 0;
        Act(u);
        TryComputerPlunder();
        EXPECT_EQ(battleUnits[u].slot[0].tacticUsedToday == 1, expected) << seed;
        (expected ? plundered : spared) += 1;
    }
    // Among the 40 seeds, both outcomes must occur, so the check covers plundering and sparing
    // alike.
    EXPECT_GT(plundered, 0);
    EXPECT_GT(spared, 0);
}

// Whoever may plunder draws for it, even at a chance of 0: the nameless
// leader is never turned away, however faithful his men's record makes him.
TEST_F(UnitAiTest, EveryLeaderWhoMayPlunderTakesTheDraw) {
    struct Case {
        const char* what;
        bool nameless;
        int side, fidelity, ambition;
        bool draws;
    };
    const Case cases[] = {
        {"a greedy leader", false, sideAttacker, 2, 8, true},
        {"the nameless leader at a chance of 0", true, sideAttacker, 10, 0, true},
        {"the nameless leader", true, sideAttacker, 3, 3, true},
        {"a faithful leader", false, sideAttacker, 5, 8, false},
        {"a defender", false, sideDefender, 2, 8, false},
    };
    const int u = Place(1, sideAttacker, CellAt(5, 5));
    SetCell(CellAt(5, 5), terrainTown);
    const int named = battleUnits[u].slot[0].officer;
    const Person nobodyBefore = persons[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 0 is led either by the named officer or by person 0, the nameless leader, whose
        // record is changed below and written back at the end.
        battleUnits[u].slot[0].officer = c.nameless ? 0 : named;
        battleUnits[u].slot[0].side = c.side;
        battleUnits[u].slot[0].tacticUsedToday = 0;
        Person& leader = persons[battleUnits[u].slot[0].officer];
        leader.fidelity = c.fidelity;
        leader.ambition = c.ambition;
        leader.rewardBias = 0;
        leader.archetype = 0;
        KitSrand(77);
        KitRand();
        // After seeding 77, the second draw is recorded. If TryComputerPlunder takes exactly one
        // draw after the same seed, the next draw equals it.
        const int second = KitRand();
        KitSrand(77);
        Act(u);
        TryComputerPlunder();
        // A matching draw means the leader drew for plunder. A mismatch means no draw was taken,
        // as for the faithful leader and the defender.
        EXPECT_EQ(KitRand() == second, c.draws);
    }
    persons[0] = nobodyBefore;
}

TEST_F(UnitAiTest, AUnitInsideHeldByAnEnemyOnTheEnemyBaseStaysInside) {
    const int ownBase = CellAt(5, 5);
    const int enemyBase = CellAt(6, 5);
    SetCell(ownBase, terrainBase);
    SetCell(enemyBase, terrainBase);
    warState.attackerBaseCell = ownBase;
    warState.defenderBaseCell = enemyBase;
    const int u = Place(1, sideAttacker, ownBase);
    battleUnits[u].slot[0].status = slotInBase;
    // The unit is inside its own base, so the base cell has no occupant. The enemy base next to it
    // is held.
    battleMap[ownBase].occupant = 0;
    Place(2, sideDefender, enemyBase);
    Act(u);
    // Even with a goal set, the unit does not leave while the enemy holds the base beside it.
    unitActionNotes.goal = CellAt(10, 10);
    MoveComputerUnit();
    EXPECT_EQ(battleUnits[u].slot[0].status, slotInBase);
    EXPECT_EQ(battleUnits[u].slot[0].cell, ownBase);
    EXPECT_EQ(battleMap[ownBase].occupant, 0);

    // With the enemy base clear, the unit steps out toward its goal and owns its new cell.
    battleMap[enemyBase].occupant = 0;
    battleUnits[2] = BattleUnit{};
    // With the enemy gone and no defender base recorded, the unit steps out toward the goal three
    // cells below.
    warState.defenderBaseCell = 0;
    Act(u);
    unitActionNotes.goal = CellAt(5, 8);
    MoveComputerUnit();
    EXPECT_EQ(battleUnits[u].slot[0].status, slotOnField);
    EXPECT_EQ(battleUnits[u].slot[0].cell, CellAt(5, 8));
    EXPECT_EQ(battleMap[CellAt(5, 8)].occupant, u);
}

// The computer's unit 1 attacks the player's unit 2 below it in a shown battle.
class ComputerEngagementScreenTest : public UnitAiTest {
protected:
    void SetUp() override {
        // The headless game is made before the base SetUp and reset after its TearDown, so it
        // exists for the whole test.
        game_ = std::make_unique<HeadlessGame>();
        UnitAiTest::SetUp();
        // background 0 shows the battle on the screen, unlike the retreat cases, which set it to
        // 1.
        warState.background = 0;
        Place(1, sideAttacker, CellAt(4, 4));
        Place(2, sideDefender, CellAt(4, 5));
        // Unit 2 belongs to the player, and that is what brings up the prompt in the tests below.
        battleUnits[2].slot[0].playerControlled = 1;
        uiState.sceneKind = kSceneBattleMap;
    }
    void TearDown() override {
        UnitAiTest::TearDown();
        game_.reset();
    }
    void Attack() {
        // Attack starts each fight afresh: an empty context, the day's flags cleared, the
        // unit-action state, and unit 2 as the target.
        engagementContext = EngagementContext{};
        battleUnits[1].slot[0].movedToday = battleUnits[1].slot[0].tacticUsedToday = 0;
        uiState.mainState = GameState::unitAction;
        Act(1);
        uiState.targetUnit = 2;
    }
    std::unique_ptr<HeadlessGame> game_;
};

TEST_F(ComputerEngagementScreenTest, ThePlayerChoosesHowToFightAndARightClickLeavesItToTheComputer) {
    struct Case {
        const char* name;
        int button;  // 0 left on the label, 1 right anywhere
        const char* label;
        int state;
    } cases[] = {
        {"directed", 0, "戦闘開始(指示)", GameState::engagement},
        {"automatic", 0, "戦闘開始(自動)", GameState::autoEngagement},
        {"right click", 1, "", GameState::autoEngagement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attack();
        ScreenScript script;
        // The script waits until the prompt's first label is drawn, lets three frames pass, and
        // then clicks.
        script.WaitText("戦闘開始(指示)").Frames(3);
        if (c.button == 0) {
            script.Click(c.label);
        } else {
            // A right click anywhere on the prompt, here at (600,20), counts the same as choosing
            // the automatic fight.
            script.ClickAt(600, 20, 1);
        }
        testing_support::RunUnderScript(script, StartComputerEngagement);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(uiState.mainState, c.state);
        EXPECT_EQ(engagementContext.attackerUnit, 1);
        EXPECT_EQ(engagementContext.defenderUnit, 2);
        // The defender stands directly below the attacker, so the attacker ends up facing down.
        EXPECT_EQ(battleUnits[1].slot[0].facing, facingDown);
    }
}

// The computer's attack leaves the player's pointer where it is; only his own
// attack brings it to the window.
TEST_F(ComputerEngagementScreenTest, TheComputersAttackLeavesThePointerWhereItIs) {
    // Pointer warping is switched on, so the pointer staying at (33,44) comes from the computer's
    // attack itself and not from the setting.
    settings.noMouseWarp = 0;
    Attack();
    SetMousePosition(33, 44);
    int x = -1, y = -1;
    ScreenScript script;
    // The pointer is read while the prompt is open, before the right click closes it.
    script.WaitText("戦闘開始(指示)").Do([&] { GetMousePosition(&x, &y); }).ClickAt(600, 20, 1);
    testing_support::RunUnderScript(script, StartComputerEngagement);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 44);
    EXPECT_EQ(uiState.mainState, GameState::autoEngagement);
}

// A provoked unit of the player acts on its own, but still asks him before it
// plunders or trades places with a friend.
TEST_F(ComputerEngagementScreenTest, AProvokedPlayerUnitAsksBeforeItPlundersOrSwaps) {
    const int u = Place(3, sideAttacker, CellAt(10, 10));
    const int chum = Place(4, sideAttacker, CellAt(10, 11));
    SetCell(CellAt(10, 10), terrainTown);
    OfficerSlot& lead = battleUnits[u].slot[0];
    lead.playerControlled = 1;
    lead.provokedDays = 2;
    lead.provokedBy = 1;
    Person& leader = persons[lead.officer];
    leader.fidelity = 1;
    leader.ambition = 10;
    leader.rewardBias = 1;
    leader.archetype = 0;
    // The chance must be above zero for a draw to be able to fall below it.
    const int chance = ComputerPlunderChance(u);
    ASSERT_GT(chance, 0);
    unsigned seed = 1;
    // The search finds the first seed whose first draw falls below the chance, which brings up the
    // plunder prompt.
    for (;; ++seed) {
        KitSrand(seed);
        if (KitRand() % 1501 < chance) break;
    }
    KitSrand(seed);
    Act(u);
    const Castle before = castles[castle_];
    {
        ScreenScript script;
        script.WaitText("略奪を行いますか？").Frames(3).Click("いいえ");
        testing_support::RunUnderScript(script, TryComputerPlunder);
        EXPECT_TRUE(script.Finished());
        // After the answer no, the castle is byte for byte unchanged and the tactic flag is still
        // clear.
        EXPECT_EQ(std::memcmp(&castles[castle_], &before, sizeof before), 0);
        EXPECT_EQ(lead.tacticUsedToday, 0);
    }
    {
        Act(u);
        // The goal is the friend's cell right below, so the move turns into a swap and asks the
        // player first.
        unitActionNotes.goal = CellAt(10, 11);
        ScreenScript script;
        script.WaitText("この部隊と位置を入れ替えますか？").Frames(3).Click("いいえ");
        testing_support::RunUnderScript(script, MoveComputerUnit);
        EXPECT_TRUE(script.Finished());
        // After declining the swap, both units are where they were, and the unit has not moved.
        EXPECT_EQ(lead.cell, CellAt(10, 10));
        EXPECT_EQ(battleUnits[chum].slot[0].cell, CellAt(10, 11));
        EXPECT_EQ(lead.movedToday, 0);
    }
}

// The notice of a skill struck at a castle shows the acting unit's panel at
// the top, whole on the screen.
TEST_F(ComputerEngagementScreenTest, TheCastleSkillNoticeShowsTheActingPanelWhole) {
    // The acting unit belongs to the player here, and its strike on the castle cell three rows
    // below shows the skill notice.
    battleUnits[1].slot[0].playerControlled = 1;
    Attack();
    uiState.targetCell = CellAt(4, 7);
    ScreenScript script;
    int rightmost = 0, columns = 0;
    script.WaitText("使用技能").Frames(1).Do([&] {
        // Each drawn copy of the panel's label is counted, and the rightmost edge of those copies
        // is tracked.
        for (const DrawnText& t : testing_support::LastFrame()) {
            if (std::strcmp(t.text, "位置") != 0) continue;
            ++columns;
            if (t.x + t.width > rightmost) rightmost = t.x + t.width;
        }
    });
    script.ClickAt(600, 20, 1);
    testing_support::RunUnderScript(script, TryComputerSkillUse);
    // Exactly one copy of the label is drawn, and its right edge lies within 640, so the panel
    // fits on the screen.
    EXPECT_EQ(columns, 1);
    EXPECT_LE(rightmost, 640);
}

TEST_F(ComputerEngagementScreenTest, WithoutThePlayerTheFightIsAutomaticAndAsksNothing) {
    // With neither unit belonging to the player, nothing is asked.
    battleUnits[2].slot[0].playerControlled = 0;
    Attack();
    const int frames = HeadlessFrameCount();
    StartComputerEngagement();
    // No frame is drawn between the call and this check, so the fight starts without showing
    // anything.
    EXPECT_EQ(HeadlessFrameCount(), frames);
    EXPECT_EQ(uiState.mainState, GameState::autoEngagement);
    EXPECT_EQ(engagementContext.mode, engagementAuto);
}

}  // namespace
