// The rules of an engagement, worked by hand with scripted draws: the losses
// of one strike, the enemies around a cell, the falls and the morale swing,
// and a whole automatic engagement.
#include "combat/engagement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat/auto_engagement.h"
#include "combat/rout.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

const int kCellA = 100;
const int kCellB = 101;
const int kBaseA = 5;
const int kBaseB = 500;

class EngagementRulesTest : public ::testing::Test {
public:
    void SetUp() override {
        world_ = TestWorld();
        std::memset(battleUnits, 0, sizeof battleUnits);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        std::memset(formationDefs, 0, sizeof formationDefs);
        ClearEngagementRecords();
        warState = WarState{};
        warState.background = 1;
        warState.attackerBaseCell = kBaseA;
        warState.defenderBaseCell = kBaseB;
        gameHeader.difficulty = difficultyAdvanced;
        MakeOpenFieldMap(0);
        own_ = world_.AddHouse("鷺沼");
        rival_ = world_.AddHouse("榊原");
        ownCastle_ = world_.AddCastle(own_);
        rivalCastle_ = world_.AddCastle(rival_);
        nextSkill_ = 1;
        engagementContext.mode = engagementAuto;
        engagementContext.attackerUnit = 1;
        engagementContext.defenderUnit = 2;
        engagementContext.attackerCellDefence = 100;
        engagementContext.defenderCellDefence = 100;
        KitScriptRand(nullptr, 0);
    }
    void TearDown() override { KitScriptRand(nullptr, 0); }

    int Officer(int side) {
        const bool a = side == sideA;
        return world_.AddPerson(a ? own_ : rival_, a ? ownCastle_ : rivalCastle_, statusRetainer);
    }
    // A slot on the field with 1000 foot, morale 100 of 150, training 100.
    OfficerSlot& Seat(int unit, int slot, int side, int cell) {
        OfficerSlot& s = battleUnits[unit].slot[slot];
        s.officer = Officer(side);
        s.side = side;
        s.house = side == sideA ? own_ : rival_;
        s.soldiers = 1000;
        s.morale = 100;
        s.moraleCap = 150;
        s.training = 100;
        s.stamina = 100;
        s.status = slotOnField;
        s.formation = 1;
        if (slot == 0) {
            s.cell = cell;
            battleMap[cell].occupant = unit;
        }
        return s;
    }
    // The person gets the effect through a skill of his own.
    void Give(int person, int effect) {
        const int skill = nextSkill_++;
        skillDefs[skill].effect1 = effect;
        effectDefs[effect].category = categorySpecialSkill;
        for (int& word : personSkills[person].skill) {
            if (word == 0) {
                word = skill;
                return;
            }
        }
    }
    void Fill() {
        FillSideCombatants(1, 1);
        FillSideCombatants(2, kFirstCombatantB);
    }

    TestWorld world_;
    int own_ = 0, rival_ = 0, ownCastle_ = 0, rivalCastle_ = 0, nextSkill_ = 1;
};

// Combatant 1 strikes combatant 6, whose defence works out at 50 (leadership
// 50, no aptitude, training 100, cell defence 100).
TEST_F(EngagementRulesTest, LossesOfOneStrike) {
    struct Case {
        const char* what;
        int attack, power, counter, soldiers;
        std::vector<int> draws;     // block, critical, spread, wounded share, stamina, as each row uses them
        int lost, wounded, staminaLost, moraleLost;
        int strikerMorale = 100;
        int strikerOrder = orderMelee;
        int strikerTroop = troopFoot;
        std::vector<int> struckEffects = {};
        int enclosed = 0;
        int struckMartialArts = 50;
    };
    const std::vector<Case> cases = {
        // -10 raw is floored to 10, cut to 6 by power 60 and floored again.
        {"a weak main strike takes 10", 40, 60, 0, 1000, {700, 10, 0}, 10, 5, 0, 0},
        {"a weak counter-strike takes 1", 40, 15, 1, 1000, {10}, 1, 1, 0, 0},
        // 450 raw against 8 soldiers: all lost, all wounded (below 10); the
        // officer's loss of 399 is held to 100.
        {"8 soldiers all lost and wounded", 500, 100, 0, 8, {700, 10, 10}, 8, 8, 100, 0},
        // Morale 130 makes the critical roll 30: 0 < 210 hits; 200 x 125 %.
        {"critical x125", 250, 100, 0, 2000, {0, 10, 0}, 250, 125, 0, 1, 130},
        // A spread draw of 40 is 40 % 21 = 19 for class 0: 91 %.
        {"spread 91 %", 250, 100, 0, 2000, {700, 40, 0}, 182, 91, 0, 0},
        // Shooting archers are blocked at 350: 10 x 30 % = 3, never floored
        // nor critical although the critical roll would be certain.
        {"a block ends below 10", 60, 100, 0, 1000, {350, 10}, 3, 3, 0, 0, 160, orderShooting, troopArchers, {21}},
        {"a block missed at 349 is critical", 60, 100, 0, 1000, {349, 0, 10, 0}, 12, 6, 0, 1, 160, orderShooting, troopArchers, {21}},
        {"wounded share held to 90 %", 250, 100, 0, 2000, {700, 10, 20}, 200, 180, 0, 0, 100, orderMelee, troopFoot,
         {134, 99, 100}},
        {"wounded share held to 45 %", 250, 100, 0, 2000, {700, 10, 0}, 200, 90, 0, 0, 100, orderMelee, troopFoot, {123}},
        // hurt 200 - 80 = 120; 120 - martial arts 50 - 10 = 60.
        {"stamina lost below 500 soldiers", 250, 100, 0, 400, {700, 10, 0, 0}, 200, 100, 60, 0},
        {"no stamina lost at 500 left", 250, 100, 0, 700, {700, 10, 0}, 200, 100, 0, 0},
        {"stamina loss floored at 10", 250, 100, 0, 300, {700, 10, 0, 0}, 200, 100, 10, 0, 100, orderMelee, troopFoot,
         {}, 0, 200},
        // Four hostile units around the struck unit: defence 50 x 75 % = 37.
        {"four neighbours: defence at 75 %", 100, 100, 0, 1000, {700, 10, 0}, 63, 31, 0, 0, 100, orderMelee, troopFoot,
         {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OfficerSlot& striker = Seat(1, 0, sideA, kCellA);
        OfficerSlot& struck = Seat(2, 0, sideB, kCellB);
        striker.troopType = c.strikerTroop;
        striker.morale = c.strikerMorale;
        struck.soldiers = c.soldiers;
        persons[struck.officer].martialArts = c.struckMartialArts;
        for (int e : c.struckEffects) Give(struck.officer, e);
        const int around[3] = {kCellB + 1, kCellB - 23, kCellB + 23};
        for (int n = 0; n < c.enclosed - 1; ++n) Seat(3 + n, 0, sideA, around[n]);
        Fill();
        combatants[1].order = c.strikerOrder;
        combatants[1].attackPower = c.attack;
        const int s = c.counter ? 6 : 1, i = c.counter ? 1 : 6;
        if (c.counter) {
            combatants[6].attackPower = c.attack;
            struck.soldiers = 1000;
            striker.soldiers = c.soldiers;
        }
        OfficerSlot& hit = c.counter ? striker : struck;
        const int before = hit.soldiers, moraleBefore = hit.morale;
        KitScriptRand(c.draws.data(), static_cast<int>(c.draws.size()));
        ApplyStrikeDamage(s, i, 0, c.power, c.counter);
        EXPECT_EQ(before - hit.soldiers, c.lost);
        EXPECT_EQ(hit.wounded, c.wounded);
        EXPECT_EQ(100 - hit.stamina, c.staminaLost);
        EXPECT_EQ(moraleBefore - hit.morale, c.moraleLost);
        EXPECT_EQ(combatants[i].shownDamage, c.lost);
    }
}

TEST_F(EngagementRulesTest, HostileNeighboursStayOnTheMap) {
    struct Case {
        const char* what;
        int cell;
        std::vector<int> hostile;
        int expected;
    };
    const std::vector<Case> cases = {
        {"surrounded", 24, {23, 25, 1, 47}, 4},
        {"across the row's start", 23, {22}, 0},
        {"across the row's end", 22, {23}, 0},
        // Off the top row nothing is read, not cell 0 twice.
        {"top row beside cell 0", 1, {0}, 1},
        {"the last cell", 528, {527, 505}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Seat(1, 0, sideA, c.cell);
        int unit = 2;
        for (int cell : c.hostile) Seat(unit++, 0, sideB, cell);
        Seat(unit, 0, sideA, c.cell == 24 ? 48 : 300);
        EXPECT_EQ(CountHostileNeighbours(c.cell, sideA), c.expected);
    }
}

// The death roll of an officer whose stamina is gone, by the death rule.
TEST_F(EngagementRulesTest, DeathRollByTheRule) {
    struct Case {
        const char* what;
        int rule;
        std::vector<int> effects;
        int draw;
        int status;
    };
    const std::vector<Case> cases = {
        {"normal, 299 of 1001", rateNormal, {}, 299, slotGone},
        {"normal, 300 misses", rateNormal, {}, 300, slotRouted},
        {"halved by effect 142", rateNormal, {142}, 150, slotRouted},
        {"halved, 149 hits", rateNormal, {142}, 149, slotGone},
        {"low, 49", rateLow, {}, 49, slotGone},
        {"high, 699", rateHigh, {}, 699, slotGone},
        {"none", rateNone, {}, 0, slotRouted},
        {"always", rateAlways, {}, 1000, slotGone},
        {"always, but effect 31", rateAlways, {31}, 0, slotRouted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gameHeader.battleDeathRate = c.rule;
        Seat(1, 0, sideA, kCellA);
        OfficerSlot& member = Seat(1, 1, sideA, kCellA);
        Seat(2, 0, sideB, kCellB);
        member.stamina = 0;
        for (int e : c.effects) Give(member.officer, e);
        const int draws[1] = {c.draw};
        KitScriptRand(draws, 1);
        uiState.currentUnit = 1;
        EXPECT_EQ(ResolveFallenMembers(), 1);
        EXPECT_EQ(member.status, c.status);
    }
}

// A routed leader's unit leaves its cell for its base; his own unit loses 8
// (and 30 more of its ceiling), the rest of his side 4, the enemy gains 4, 5
// with effect 135.
TEST_F(EngagementRulesTest, LeaderRoutSwingsBothSides) {
    Seat(1, 0, sideA, kCellA);
    OfficerSlot& member = Seat(1, 1, sideA, kCellA);
    OfficerSlot& friendLeader = Seat(3, 0, sideA, 200);
    OfficerSlot& enemy = Seat(2, 0, sideB, kCellB);
    OfficerSlot& keenEnemy = Seat(4, 0, sideB, 300);
    Give(keenEnemy.officer, 135);
    RoutOfficer(1, 0);
    const OfficerSlot& leader = battleUnits[1].slot[0];
    EXPECT_EQ(leader.status, slotRouted);
    EXPECT_EQ(leader.routCount, 1);
    EXPECT_EQ(leader.cell, kBaseA);
    EXPECT_EQ(battleMap[kCellA].occupant, 0);
    EXPECT_EQ(leader.morale, 100 - 28);
    EXPECT_EQ(member.morale, 92);
    EXPECT_EQ(member.moraleCap, 150 - 4 - 30);
    EXPECT_EQ(friendLeader.morale, 96);
    EXPECT_EQ(friendLeader.moraleCap, 148);
    EXPECT_EQ(enemy.morale, 104);
    EXPECT_EQ(keenEnemy.morale, 105);
}

// A member whose morale the swing of another's fall takes to 0 is routed in
// the same pass, and the victors gain 4 for each fallen member.
TEST_F(EngagementRulesTest, AftermathRoutsAtZeroMoraleAndRewards) {
    Seat(1, 0, sideA, kCellA);
    OfficerSlot& fallen = Seat(1, 1, sideA, kCellA);
    OfficerSlot& shaky = Seat(1, 2, sideA, kCellA);
    OfficerSlot& victor = Seat(2, 0, sideB, kCellB);
    fallen.soldiers = 0;
    shaky.morale = 4;
    battleUnits[1].slot[1].troopType = troopNaval;
    battleUnits[1].slot[1].launchTroopType = troopCavalry;
    ApplyEngagementAftermath();
    EXPECT_EQ(fallen.status, slotRouted);
    EXPECT_EQ(shaky.status, slotRouted);
    EXPECT_EQ(battleUnits[1].slot[1].troopType, troopCavalry);
    EXPECT_EQ(victor.morale, 108);
}

// Five officers a side fight one unseen automatic engagement with a fixed seed.
TEST_F(EngagementRulesTest, AutomaticEngagementKeepsEveryValueInBounds) {
    const int troops[5] = {troopFoot, troopArchers, troopCavalry, troopGuns, troopMountedGuns};
    for (int s = 0; s < kUnitOfficers; ++s) {
        for (int side : {sideA, sideB}) {
            OfficerSlot& o = Seat(side == sideA ? 1 : 2, s, side, side == sideA ? kCellA : kCellB);
            o.troopType = o.launchTroopType = troops[s];
            o.soldiers = 300 + 150 * s;
            persons[o.officer].grade = gradeNone;
            persons[o.officer].valor = 60 + 10 * s;
        }
    }
    int before[3][kUnitOfficers];
    for (int u = 1; u <= 2; ++u) {
        for (int s = 0; s < kUnitOfficers; ++s) before[u][s] = battleUnits[u].slot[s].soldiers;
    }
    KitSrand(2024);
    uiState.mainState = GameState::autoEngagement;
    RunAutoEngagement();
    EXPECT_TRUE(uiState.mainState == GameState::unitAction || uiState.mainState == GameState::battleEnd);
    int lostTotal = 0;
    for (int u = 1; u <= 2; ++u) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            SCOPED_TRACE(u * 10 + s);
            const OfficerSlot& o = battleUnits[u].slot[s];
            EXPECT_GE(o.soldiers, 0);
            EXPECT_GE(o.stamina, 0);
            EXPECT_LE(o.morale, o.moraleCap);
            EXPECT_LE(o.fatigue, 100);
            EXPECT_LE(o.wounded, before[u][s] - o.soldiers);
            EXPECT_EQ(o.troopType, o.launchTroopType);
            if (o.status < 0) {
                EXPECT_TRUE(o.soldiers < 1 || o.stamina < 1 || o.morale < 1);
            }
            lostTotal += before[u][s] - o.soldiers;
        }
    }
    EXPECT_GT(lostTotal, 0);
    const EngagementContext empty{};
    EXPECT_EQ(std::memcmp(&engagementContext, &empty, sizeof empty), 0);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(combatants[k].unit, 0);
}

// A context without two fighting units fights nothing.
TEST_F(EngagementRulesTest, BadContextFightsNothing) {
    for (int bad : {0, 150, -3, 7}) {
        SCOPED_TRACE(bad);
        SetUp();
        Seat(1, 0, sideA, kCellA);
        engagementContext.defenderUnit = bad;
        uiState.mainState = GameState::autoEngagement;
        RunAutoEngagement();
        EXPECT_EQ(uiState.mainState, GameState::unitAction);
        EXPECT_EQ(engagementContext.attackerUnit, 0);
        EXPECT_EQ(battleUnits[1].slot[0].soldiers, 1000);
    }
}

}  // namespace
