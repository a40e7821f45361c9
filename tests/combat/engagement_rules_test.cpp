// The rules of an engagement, worked by hand with scripted draws: the losses
// of one strike, the enemies around a cell, the falls and the morale swing,
// and a whole automatic engagement.
#include "combat/engagement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat/auto_engagement.h"
#include "combat/effect_engine.h"
#include "combat/rout.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/combat/officer_seat.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "battle/weather.h"
#include "world/skill_ids.h"
#include "world/weather.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

const int kCellA = 100;
const int kCellB = 101;
const int kBaseA = 5;
const int kBaseB = 500;
const int kTacticSkill = 150;
const int kSideSkill = 160;
const int kLeftDraw = 4242;

// Unit 1 fights with this many officers; its formation's second place
// gives speed 5, attack 10 and defence 6.
void UseFormation(int officers) {
    for (int s = 2; s < officers; ++s) {
        battleUnits[1].slot[s].soldiers = 1000;
        battleUnits[1].slot[s].status = slotOnField;
    }
    FormationSlot& place = formationDefs[1].slots[1];
    place.speedBonus = 5;
    place.attackBonus = 10;
    place.defenceBonus = 6;
}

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
        // A clear sky: no rain left falling from an earlier battle.
        std::memset(weatherParticles, 0, sizeof weatherParticles);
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
        return testing_support::SeatOfficer(unit, slot, Officer(side), side, side == sideA ? own_ : rival_, cell, 1000);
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
    // The side's special tactic, a skill whose first effect is the given one
    // (none for effect 0).
    void SetSideTactic(int side, int effect) {
        skillDefs[kSideSkill].effect1 = effect;
        (side == sideA ? engagementContext.sideTacticA : engagementContext.sideTacticB) = effect != 0 ? kSideSkill : 0;
    }
    // The tactic kTacticSkill with its own effect, for the test to shape.
    EffectDef& MakeTactic() {
        skillDefs[kTacticSkill].effect1 = kTacticSkill;
        return effectDefs[kTacticSkill];
    }
    // The next draws, followed by kLeftDraw that the rule must leave alone.
    void ScriptDraws(const std::vector<int>& draws) {
        script_ = draws;
        script_.push_back(kLeftDraw);
        KitScriptRand(script_.data(), static_cast<int>(script_.size()));
    }
    // Units 1 and 2 with five officers each, one troop type a slot.
    void SeatFiveASide() {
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
    }

    TestWorld world_;
    int own_ = 0, rival_ = 0, ownCastle_ = 0, rivalCastle_ = 0, nextSkill_ = 1;
    std::vector<int> script_;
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
        // Nothing shows the losses of a fight that is not shown.
        EXPECT_EQ(combatants[i].shownDamage, 0);
    }
}

// The scene counts the losses of the running action for the rising number
// and the reddened label; the automatic engagement keeps no such count.
TEST_F(EngagementRulesTest, ShownDamageCountsOnlyInTheScene) {
    for (int mode : {engagementScene, engagementAuto}) {
        SCOPED_TRACE(mode);
        SetUp();
        ClearSceneObjects();
        engagementContext.mode = mode;
        Seat(1, 0, sideA, kCellA);
        OfficerSlot& struck = Seat(2, 0, sideB, kCellB);
        Fill();
        combatants[1].attackPower = 250;
        const std::vector<int> draws = {700, 10, 0};
        KitScriptRand(draws.data(), static_cast<int>(draws.size()));
        ApplyStrikeDamage(1, kFirstCombatantB, 0, 100, 0);
        ASSERT_EQ(1000 - struck.soldiers, 200);
        EXPECT_EQ(combatants[kFirstCombatantB].shownDamage, mode == engagementScene ? 200 : 0);
    }
    ClearSceneObjects();
}

// One member of unit 1 (leadership 60, valor 90, martial arts 50; aptitudes
// foot 4, cavalry 6, archery 8, guns 10, navy 2) under a leader of
// leadership 90: initiative 60 + 90 / 3 = 90 before the troop type. With
// morale, training and a tenth of the soldiers all 100 both conditions are
// 100 %, so attack and defence are the base values A and D.
TEST_F(EngagementRulesTest, InitiativeAttackAndDefenceByTroopRowAndEffects) {
    struct Case {
        const char* what;
        int troop, order, backRow;
        int initiative, attack, defence;
        std::vector<int> officerEffects = {};
        std::vector<int> leaderEffects = {};
        int sideEffect = 0;
        int ship = shipNone;
        // the tactic's effect: ranged, initiative bonus, firearm, power (no tactic when all 0 and ranged -1)
        int tacticRanged = -1, tacticInitiative = 0, tacticFirearm = 0, tacticPower = 0;
        void (*tweak)(OfficerSlot& member, OfficerSlot& leader) = nullptr;
    };
    const std::vector<Case> cases = {
        // A = 60 / 3 + 90 + 50 / 5 + 4 x 2 + 60 = 188; D = 60 + 4 x 5 = 80.
        {"foot, front", troopFoot, orderMelee, 0, 180, 188, 80},
        {"foot, back row halves melee", troopFoot, orderMelee, 1, 90, 188, 80},
        {"foot with effect 42", troopFoot, orderMelee, 0, 180, 206, 100, {42}},
        // Shooting from the front row halves 200; A = 60 + 90 / 4 + 8 x 4 + 60.
        {"archers shooting, front", troopArchers, orderShooting, 0, 100, 174, 100},
        {"archers shooting, back, effect 43", troopArchers, orderShooting, 1, 200, 191, 120, {43}},
        {"archers in melee", troopArchers, orderMelee, 0, 200, 178, 100},
        {"cavalry", troopCavalry, orderMelee, 0, 230, 222, 90},
        {"cavalry with effect 9", troopCavalry, orderMelee, 0, 230, 244, 110, {9}},
        // Guns defend by the cavalry grade: 60 + 6 x 5.
        {"guns shooting, back", troopGuns, orderShooting, 1, 210, 217, 90},
        {"guns in melee", troopGuns, orderMelee, 0, 210, 178, 90},
        {"guns with effect 10", troopGuns, orderShooting, 1, 210, 238, 110, {10}},
        // A = 60 x 105 / 100 + 30 + 8 + 60 = 161, + 25 for a war ship.
        {"naval, war ship", troopNaval, orderMelee, 0, 180, 186, 100, {}, {}, 0, shipWarShip},
        {"naval, ironclad, effects 65 and 64", troopNaval, orderMelee, 0, 160, 251, 140, {65, 64}, {}, 0,
         shipIronclad},
        {"mounted guns in melee, effect 65", troopMountedGuns, orderMelee, 0, 230, 222, 110, {65}},
        {"mounted guns shooting, back", troopMountedGuns, orderShooting, 1, 230, 217, 90},
        {"slot effect 63", troopFoot, orderMelee, 0, 220, 188, 80, {63}},
        // Effect 57 raises the attack condition to 125 %.
        {"side tactic 57", troopFoot, orderMelee, 0, 180, 235, 80, {}, {}, 57},
        {"side tactic 109", troopFoot, orderMelee, 0, 220, 188, 80, {}, {}, 109},
        {"side tactic 58", troopFoot, orderMelee, 0, 150, 188, 80, {}, {}, 58},
        {"leader's effects 35 and 36", troopFoot, orderMelee, 0, 180, 198, 90, {}, {35, 36}},
        {"officer's effects 35 and 36", troopFoot, orderMelee, 0, 180, 208, 100, {35, 36}},
        // A firearm tactic: 60 + 10 x 6 + 30 = 150, x 120 %; ranged from the front row.
        {"firearm tactic of power 20", troopFoot, orderTactic, 0, 90, 180, 80, {}, {}, 0, shipNone, 1, 0, 1, 20},
        {"third-class tactic, back row, never halved", troopFoot, orderTactic, 1, 195, 282, 80, {}, {}, 0, shipNone,
         2, 15, 0, 50},
        // A tactic of power 50 takes A to 150 %, 160 % for a first-class
        // tactic of a slot with effect 132 (no second condition is asked).
        {"first-class tactic", troopFoot, orderTactic, 0, 180, 282, 80, {}, {}, 0, shipNone, 0, 0, 0, 50,
         [](OfficerSlot&, OfficerSlot&) { effectDefs[kTacticSkill].category = categoryTactic; }},
        {"first-class tactic, effect 132", troopFoot, orderTactic, 0, 180, 300, 80, {132}, {}, 0, shipNone, 0, 0, 0,
         50, [](OfficerSlot&, OfficerSlot&) { effectDefs[kTacticSkill].category = categoryTactic; }},
        {"second-class tactic, effect 132", troopFoot, orderTactic, 0, 180, 282, 80, {132}, {}, 0, shipNone, 0, 0, 0,
         50, [](OfficerSlot&, OfficerSlot&) { effectDefs[kTacticSkill].category = categorySecondTactic; }},
        {"confused", troopFoot, orderMelee, 0, 180, 94, 40, {}, {}, 0, shipNone, -1, 0, 0, 0,
         [](OfficerSlot& m, OfficerSlot&) { m.confusionDays = 1; }},
        // Fatigue 70: attack condition 100 - 20, defence 100 - 30.
        {"fatigue 70", troopFoot, orderMelee, 0, 180, 150, 56, {}, {}, 0, shipNone, -1, 0, 0, 0,
         [](OfficerSlot& m, OfficerSlot&) { m.fatigue = 70; }},
        {"attack raised, defence lowered", troopFoot, orderMelee, 0, 180, 213, 50, {}, {}, 0, shipNone, -1, 0, 0, 0,
         [](OfficerSlot& m, OfficerSlot&) {
             m.attackModDays = 2;
             m.defenceModDays = -1;
         }},
        {"provoked leader", troopFoot, orderMelee, 0, 180, 188, 50, {}, {}, 0, shipNone, -1, 0, 0, 0,
         [](OfficerSlot&, OfficerSlot& l) { l.provokedDays = 1; }},
        // 300 soldiers with effect 20: A 238 at condition (100 + 100 + 30) / 3 = 76.
        {"300 soldiers, effect 20", troopFoot, orderMelee, 0, 180, 180, 130, {20}, {}, 0, shipNone, -1, 0, 0, 0,
         [](OfficerSlot& m, OfficerSlot&) { m.soldiers = 300; }},
        // Four officers able to fight use the formation: speed + 5, attack
        // condition + (10 - 8) x 7 = 114 %, defence condition - 14 = 86 %.
        {"three officers ignore the formation", troopFoot, orderMelee, 0, 180, 188, 80, {}, {}, 0, shipNone, -1, 0, 0, 0,
         [](OfficerSlot&, OfficerSlot&) { UseFormation(3); }},
        {"four officers use it", troopFoot, orderMelee, 0, 185, 214, 68, {}, {}, 0, shipNone, -1, 0, 0, 0,
         [](OfficerSlot&, OfficerSlot&) { UseFormation(4); }},
        {"cell defence 80", troopFoot, orderMelee, 0, 180, 150, 64, {}, {}, 0, shipNone, -1, 0, 0, 0,
         [](OfficerSlot&, OfficerSlot&) { engagementContext.attackerCellDefence = 80; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OfficerSlot& leader = Seat(1, 0, sideA, kCellA);
        OfficerSlot& member = Seat(1, 1, sideA, kCellA);
        Seat(2, 0, sideB, kCellB);
        persons[leader.officer].leadership = 90;
        Person& p = persons[member.officer];
        p.leadership = 60;
        p.valor = 90;
        p.martialArts = 50;
        const int grades[5] = {4, 6, 8, 10, 2};
        for (int g = 0; g < 5; ++g) p.aptitude[g] = grades[g];
        member.troopType = c.troop;
        member.shipKind = c.ship;
        for (int e : c.officerEffects) Give(member.officer, e);
        for (int e : c.leaderEffects) Give(leader.officer, e);
        if (c.tweak != nullptr) c.tweak(member, leader);
        SetSideTactic(sideA, c.sideEffect);
        int tactic = 0;
        if (c.tacticRanged >= 0) {
            tactic = kTacticSkill;
            EffectDef& e = MakeTactic();
            e.ranged = c.tacticRanged;
            e.initiativeBonus = c.tacticInitiative;
            e.personalAttack = c.tacticFirearm;
            e.power = c.tacticPower;
        }
        Fill();
        combatants[2].order = c.order;
        combatants[2].backRow = c.backRow;
        combatants[2].target = kFirstCombatantB;
        ComputeCombatantInitiative(2, tactic);
        ComputeCombatantAttack(2, tactic);
        ComputeCombatantDefence(2);
        EXPECT_EQ(combatants[2].initiative, c.initiative);
        EXPECT_EQ(combatants[2].attackPower, c.attack);
        EXPECT_EQ(combatants[2].defencePower, c.defence);
    }
}

// The morale a strike takes in up to five tries (10 %, 20 % ... 50 %, the
// loss shrinking to 80 % after each miss) and the fatigue it leaves, on
// both sides of the strike.
TEST_F(EngagementRulesTest, MoraleLossInFiveTriesAndFatigue) {
    struct Case {
        const char* what;
        int troop, order, power;
        std::vector<int> draws;
        int moraleLost, fatigueGained, strikerFatigue;
        std::vector<int> strikerEffects = {};
        std::vector<int> struckEffects = {};
        int tacticRanged = -1, moraleDamage = 0, skillFatigue = 0;
        int sideEffect = 0, weather = weatherClear, struckMorale = 100, struckFatigue = 0;
    };
    const std::vector<Case> cases = {
        // Foot in melee, power 60: morale 5 x 60 % = 3, fatigue 2 x 60 % = 1.
        {"the first try hits at 1000", troopFoot, orderMelee, 60, {1000}, 3, 1, 2},
        {"the second try hits at 2000", troopFoot, orderMelee, 60, {1001, 2000}, 2, 1, 2},
        // 3, 2, 1 and then nothing left to lose: three draws only.
        {"the loss runs out", troopFoot, orderMelee, 60, {9999, 9999, 9999}, 0, 1, 2},
        // Guns shooting: 6, 4, 3, 2, 1; the fifth try hits at 5000.
        {"the fifth try at 50 %", troopGuns, orderShooting, 100, {9999, 9999, 9999, 9999, 5000}, 1, 1, 1},
        {"effect 33 lowers the first try to 0 %", troopFoot, orderMelee, 100, {1, 1000}, 4, 2, 2, {}, {33}},
        {"effects 62 and 141 raise it to 30 %", troopFoot, orderMelee, 100, {3000}, 5, 2, 2, {62}, {141}},
        {"effects 89 and 61 halve both", troopFoot, orderMelee, 100, {0}, 2, 1, 2, {}, {89, 61}},
        {"effect 69 adds one", troopFoot, orderMelee, 100, {0}, 6, 2, 2, {69}},
        {"side tactic 57", troopFoot, orderMelee, 100, {0}, 5, 3, 5, {}, {}, -1, 0, 0, 57},
        {"a third-class tactic's morale damage", troopCavalry, orderTactic, 100, {0}, 8, 2, 2 + 3, {}, {}, 2, 4, 3},
        {"archers' third class tires the striker by 1", troopArchers, orderTactic, 100, {0}, 2, 2, 1, {}, {}, 2},
        {"rain tires the striker, effect 61 halves it", troopFoot, orderMelee, 100, {0}, 5, 2, 2, {61}, {}, -1, 0, 0,
         0, weatherRain},
        {"effect 61 still tires a shooter by 1", troopArchers, orderShooting, 100, {0}, 4, 1, 1, {61}},
        {"morale stops at 0, fatigue at 100", troopFoot, orderMelee, 100, {0}, 3, 1, 2, {}, {}, -1, 0, 0, 0,
         weatherClear, 3, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OfficerSlot& striker = Seat(1, 0, sideA, kCellA);
        OfficerSlot& struck = Seat(2, 0, sideB, kCellB);
        striker.troopType = c.troop;
        struck.morale = c.struckMorale;
        struck.fatigue = c.struckFatigue;
        warState.weather = c.weather;
        for (int e : c.strikerEffects) Give(striker.officer, e);
        for (int e : c.struckEffects) Give(struck.officer, e);
        SetSideTactic(sideA, c.sideEffect);
        int tactic = 0;
        if (c.tacticRanged >= 0) {
            tactic = kTacticSkill;
            MakeTactic().ranged = c.tacticRanged;
            effectDefs[kTacticSkill].moraleDamage = c.moraleDamage;
            skillDefs[kTacticSkill].fatigue = c.skillFatigue;
        }
        Fill();
        combatants[1].order = c.order;
        ScriptDraws(c.draws);
        ApplyMoraleAndFatigue(1, kFirstCombatantB, tactic, c.power);
        EXPECT_EQ(KitRand(), kLeftDraw);
        ApplyAttackerAfterEffects(1, tactic);
        EXPECT_EQ(c.struckMorale - struck.morale, c.moraleLost);
        EXPECT_EQ(struck.fatigue - c.struckFatigue, c.fatigueGained);
        EXPECT_EQ(striker.fatigue, c.strikerFatigue);
    }
}

// Confusion (x 5 in 501) and the critical strike (x 7 in 701) between two
// equal officers: valor 60 against leadership 60, training 100, morale 90
// for confusion (both sides at 190) and 100 for the critical roll (x = 0).
TEST_F(EngagementRulesTest, ConfusionAndCriticalChances) {
    struct Case {
        const char* what;
        bool critical;
        int hits, misses;  // the highest draw that succeeds, the lowest that fails (-1: none)
        int valor = 60, troop = troopFoot, order = orderMelee;
        std::vector<int> strikerEffects = {};
        std::vector<int> struckEffects = {};
        std::vector<int> struckLeaderEffects = {};
        int accuracyBonus = 0, criticalBonus = 0, tacticCategory = 0;
        int struckSideEffect = 0, strikerMorale = -1, strikerFatigue = 0;
    };
    const std::vector<Case> cases = {
        {"confusion: equal forces never", false, -1, 0},
        {"confusion: held to 30", false, 149, 150, 200},
        {"cavalry in melee + 10", false, 49, 50, 60, troopCavalry},
        {"guns shooting + 20", false, 99, 100, 60, troopGuns, orderShooting},
        {"effect 46 + 30", false, 149, 150, 60, troopFoot, orderMelee, {46}},
        // The tactic's accuracy adds after the cap: 30 + 20.
        {"a tactic's accuracy beyond the cap", false, 249, 250, 200, troopFoot, orderTactic, {}, {}, {}, 20},
        // Effect 32 on the slot: resistance + 40 and the accuracy 20 - 20 adds nothing.
        {"effect 32 cancels the accuracy", false, -1, 0, 60, troopFoot, orderTactic, {}, {32}, {}, 20},
        {"the leader's effect 32", false, -1, 0, 80, troopFoot, orderMelee, {}, {}, {32}},
        // Side tactic 58 resists 20, 40 against a second-category tactic.
        {"side tactic 58", false, 49, 50, 90, troopFoot, orderMelee, {}, {}, {}, 0, 0, 0, 58},
        {"side tactic 58 against category 4", false, -1, 0, 90, troopFoot, orderTactic, {}, {}, {}, 0, 0,
         categorySecondTactic, 58},
        {"critical: equal forces never", true, -1, 0},
        {"critical: held to 30", true, 209, 210, 200},
        {"effect 2 beyond the cap", true, 314, 315, 200, troopFoot, orderMelee, {2}},
        {"effect 81", true, 69, 70, 60, troopFoot, orderMelee, {81}},
        {"effect 136 at morale 145 is certain", true, 700, -1, 60, troopFoot, orderMelee, {136}, {}, {}, 0, 0, 0, 0,
         145},
        {"effect 136 at morale 144 is not", true, 209, 210, 200, troopFoot, orderMelee, {136}, {}, {}, 0, 0, 0, 0,
         144},
        // Fatigue 50 costs 50; the skill's bonus of 60 leaves 10.
        {"fatigue and the skill's bonus", true, 69, 70, 60, troopFoot, orderTactic, {}, {}, {}, 0, 60, 0, 0, -1, 50},
        {"effects 99 and 100 on the struck", true, 69, 70, 200, troopFoot, orderMelee, {}, {99, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int draw : {c.hits, c.misses}) {
            if (draw < 0) continue;
            SCOPED_TRACE(draw);
            SetUp();
            OfficerSlot& striker = Seat(1, 0, sideA, kCellA);
            OfficerSlot& struck = Seat(2, 0, sideB, kCellB);
            persons[striker.officer].valor = c.valor;
            persons[struck.officer].leadership = 60;
            striker.troopType = c.troop;
            const int morale = c.critical ? 100 : 90;
            striker.morale = c.strikerMorale >= 0 ? c.strikerMorale : morale;
            struck.morale = morale;
            striker.fatigue = c.strikerFatigue;
            for (int e : c.strikerEffects) Give(striker.officer, e);
            for (int e : c.struckEffects) Give(struck.officer, e);
            if (!c.struckLeaderEffects.empty()) {
                OfficerSlot& member = Seat(2, 1, sideB, kCellB);
                persons[member.officer].leadership = 60;
                member.morale = morale;
                for (int e : c.struckLeaderEffects) Give(struck.officer, e);
            }
            SetSideTactic(sideB, c.struckSideEffect);
            int tactic = 0;
            if (c.order == orderTactic) {
                tactic = kTacticSkill;
                EffectDef& e = MakeTactic();
                e.accuracyBonus = c.accuracyBonus;
                e.category = c.tacticCategory;
                skillDefs[kTacticSkill].criticalBonus = c.criticalBonus;
            }
            Fill();
            combatants[1].order = c.order;
            const int struckK = c.struckLeaderEffects.empty() ? kFirstCombatantB : kFirstCombatantB + 1;
            KitScriptRand(&draw, 1);
            const int result = c.critical ? RollCriticalStrike(1, struckK, tactic) : RollConfusion(1, struckK, tactic);
            EXPECT_EQ(result, draw == c.hits ? 1 : 0);
        }
    }
}

// Nothing to roll against an already confused slot: no draw is taken.
TEST_F(EngagementRulesTest, NoConfusionOfTheConfused) {
    Seat(1, 0, sideA, kCellA);
    Seat(2, 0, sideB, kCellB).confusionDays = 1;
    persons[battleUnits[1].slot[0].officer].valor = 300;
    Fill();
    ScriptDraws({});
    EXPECT_EQ(RollConfusion(1, kFirstCombatantB, 0), 0);
    EXPECT_EQ(KitRand(), kLeftDraw);
}

// A tactic's cost: 80 % with effect 67, half for a side's leader paying
// another tactic than his side's special one; nothing paid when short.
TEST_F(EngagementRulesTest, TacticCost) {
    struct Case {
        const char* what;
        int unit, slot, points, discount;
        int sideTactic;  // of the paying unit's side
        bool effect67;
        int paid, left;
    };
    const int kSkill = 150, kSpecial = 151;
    const std::vector<Case> cases = {
        {"full cost", 1, 0, 30, 1, 0, false, 1, 0},
        {"one point short", 1, 0, 29, 1, 0, false, 0, 29},
        {"24 is short without effect 67", 1, 1, 24, 1, 0, false, 0, 24},
        {"effect 67 pays 24", 1, 1, 24, 1, 0, true, 1, 0},
        {"side A's leader pays half", 1, 0, 15, 1, kSpecial, false, 1, 0},
        {"side B's leader pays half", 2, 0, 20, 1, kSpecial, false, 1, 5},
        {"no discount asked", 1, 0, 15, 0, kSpecial, false, 0, 15},
        {"the special tactic itself costs in full", 1, 0, 29, 1, kSkill, false, 0, 29},
        {"a member pays in full", 1, 1, 29, 1, kSpecial, false, 0, 29},
        {"effect 67 and half: 12", 2, 0, 12, 1, kSpecial, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Seat(1, 0, sideA, kCellA);
        Seat(1, 1, sideA, kCellA);
        Seat(2, 0, sideB, kCellB);
        skillDefs[kSkill].cost = 30;
        OfficerSlot& payer = battleUnits[c.unit].slot[c.slot];
        payer.strategyPoints = c.points;
        if (c.effect67) Give(payer.officer, 67);
        (c.unit == 1 ? engagementContext.sideTacticA : engagementContext.sideTacticB) = c.sideTactic;
        Fill();
        EXPECT_EQ(PayTacticCost(c.unit, c.slot, kSkill, c.discount), c.paid);
        EXPECT_EQ(payer.strategyPoints, c.left);
    }
}

// The four neighbours are the cells one before and after and one row up and
// down, as everywhere on the battle map: across a row's end too, and a
// number off the map reads cell 0.
TEST_F(EngagementRulesTest, HostileNeighboursAreTheBattleMapsNeighbours) {
    struct Case {
        const char* what;
        int cell;
        std::vector<int> hostile;
        int expected;
    };
    const std::vector<Case> cases = {
        {"surrounded", 24, {23, 25, 1, 47}, 4},
        {"across the row's start", 23, {22}, 1},
        {"across the row's end", 22, {23}, 1},
        // Off the top row the cell above reads as cell 0 again.
        {"top row beside cell 0", 1, {0}, 2},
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

// The death roll of an officer whose stamina is gone, by the death rule. The
// roll is made under every rule and whatever his effects (one draw), and the
// rule or effect 31 then overrides it.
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
        {"normal, but effect 31", rateNormal, {31}, 0, slotRouted},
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
        ScriptDraws({c.draw});
        uiState.currentUnit = 1;
        EXPECT_EQ(ResolveFallenMembers(), 1);
        EXPECT_EQ(member.status, c.status);
        EXPECT_EQ(KitRand(), kLeftDraw) << "one draw, no more, no less";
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

// A leader's rout swings every unit whose leader's status is not 0 (empty)
// or 3 (marching), those whose leader has fallen too; in such a unit every
// slot but the empty, the killed and the marching ones; his own side's slots
// lose 4 (and 2 of the ceiling), the enemy's gain 4. A member's rout reaches
// only his own unit, whatever the others' status.
TEST_F(EngagementRulesTest, TheMoraleSwingReachesUnitsAndSlotsByStatus) {
    struct Case {
        int side, leaderStatus, memberStatus, fallenSlot, morale, moraleCap;
    };
    const Case cases[] = {
        {sideA, slotOnField, slotOnField, 0, 96, 148},   {sideA, slotInBase, slotOnField, 0, 96, 148},
        {sideA, slotSplitOff, slotOnField, 0, 96, 148},  {sideA, slotRouted, slotOnField, 0, 96, 148},
        {sideA, slotGone, slotOnField, 0, 96, 148},      {sideA, slotEmpty, slotOnField, 0, 100, 150},
        {sideA, slotMarching, slotOnField, 0, 100, 150}, {sideA, slotOnField, slotEmpty, 0, 100, 150},
        {sideA, slotOnField, slotGone, 0, 100, 150},     {sideA, slotOnField, slotMarching, 0, 100, 150},
        {sideA, slotOnField, slotInBase, 0, 96, 148},    {sideA, slotOnField, slotSplitOff, 0, 96, 148},
        {sideA, slotOnField, slotRouted, 0, 96, 148},    {sideB, slotOnField, slotOnField, 0, 104, 150},
        {sideB, slotRouted, slotRouted, 0, 104, 150},    {sideA, slotOnField, slotOnField, 1, 100, 150},
        {sideB, slotOnField, slotOnField, 1, 100, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.leaderStatus << " " << c.memberStatus << " "
                                        << c.fallenSlot);
        SetUp();
        Seat(1, 0, sideA, kCellA);
        Seat(1, 1, sideA, kCellA);
        Seat(2, 0, sideB, kCellB);
        OfficerSlot& leader = Seat(3, 0, c.side, 200);
        OfficerSlot& member = Seat(3, 1, c.side, 200);
        leader.status = c.leaderStatus;
        member.status = c.memberStatus;
        RoutOfficer(1, c.fallenSlot);
        EXPECT_EQ(member.morale, c.morale);
        EXPECT_EQ(member.moraleCap, c.moraleCap);
    }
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

// The passes over the units go on only when the last unit looked at changed:
// a member that a later unit's fall leaves at morale 0 stays for the day's
// upkeep to rout when that unit is not the last.
TEST_F(EngagementRulesTest, AnotherPassOnlyWhenTheLastUnitChanged) {
    for (bool lastChanged : {false, true}) {
        SCOPED_TRACE(lastChanged);
        SetUp();
        Seat(1, 0, sideA, kCellA);
        OfficerSlot& shaky = Seat(1, 1, sideA, kCellA);
        shaky.morale = 4;
        Seat(2, 0, sideB, kCellB);
        OfficerSlot& fallen = Seat(3, 0, sideA, 200);
        fallen.soldiers = 0;
        if (!lastChanged) Seat(4, 0, sideB, 300);
        ResolveAllFallenMembers();
        EXPECT_EQ(fallen.status, slotRouted);
        EXPECT_EQ(shaky.morale, 0);
        EXPECT_EQ(shaky.status, lastChanged ? slotRouted : slotOnField);
    }
}

// Five officers a side fight one unseen automatic engagement with a fixed seed.
TEST_F(EngagementRulesTest, AutomaticEngagementKeepsEveryValueInBounds) {
    SeatFiveASide();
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

// The best usable tactic in list order: a higher target mode wins, and on
// the same mode the value percent x 3 + power, the later row on a tie.
TEST_F(EngagementRulesTest, PickUsableTacticPrefersReachThenValue) {
    struct Row {
        int targetMode, percent, power, cost;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int chosen;  // index into rows, -1 for none
    };
    const std::vector<Case> cases = {
        {"a tie goes to the later row", {{0, 10, 0, 0}, {0, 0, 30, 0}}, 1},
        {"a better earlier row stays", {{0, 10, 1, 0}, {0, 0, 30, 0}}, 0},
        {"a wider reach wins at lower value", {{0, 20, 0, 0}, {1, 0, 1, 0}}, 1},
        {"a narrower reach never replaces", {{2, 0, 1, 0}, {1, 50, 0, 0}, {0, 90, 0, 0}}, 0},
        {"an unaffordable row is passed over", {{0, 0, 10, 0}, {2, 0, 99, 41}}, 0},
        {"nothing usable", {{1, 0, 10, 41}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OfficerSlot& o = Seat(1, 0, sideA, kCellA);
        o.strategyPoints = 40;
        Seat(2, 0, sideB, kCellB);
        for (size_t r = 0; r < c.rows.size(); ++r) {
            const int skill = 150 + static_cast<int>(r);
            skillDefs[skill].effect1 = skill;
            skillDefs[skill].category = categoryTactic;
            skillDefs[skill].cost = c.rows[r].cost;
            effectDefs[skill].usableWhere = 1;
            effectDefs[skill].targetMode = c.rows[r].targetMode;
            effectDefs[skill].percent = c.rows[r].percent;
            effectDefs[skill].power = c.rows[r].power;
            personSkills[o.officer].tactic[r] = skill;
        }
        Fill();
        EXPECT_EQ(PickUsableTactic(1, 0, 0), c.chosen < 0 ? 0 : 150 + c.chosen);
    }
}

// A leader without a usable special tactic facing one who has one answers
// with skill 63 at (leadership x 8 + 101) in 1001; else, outnumbered, he
// takes skill 62 at 1001 in 2001. Skill 201 is the enemy's special tactic:
// it costs 60 and the own leader holds 55 points.
TEST_F(EngagementRulesTest, CounterTacticChance) {
    struct Case {
        const char* what;
        std::vector<int> draws;
        int chosen;
        int leadership = 50, ownPoints = 55, enemyFatigue = 0, counterCost = 0;
        bool beginner = false;
        int target = kFirstCombatantB;
    };
    const std::vector<Case> cases = {
        {"500 answers at leadership 50", {500}, kSkillCounterTactic},
        {"501 misses, no fallback at 999", {501, 999}, 0},
        {"501 misses, the fallback at 1000", {501, 1000}, kSkillFallbackTactic},
        {"900 answers at leadership 100", {900}, kSkillCounterTactic, 100},
        {"an own special tactic is used instead", {0}, 201, 50, 60},
        {"a tired enemy is not answered", {1000}, kSkillFallbackTactic, 50, 55, 50},
        {"too few points for skill 63", {1000}, kSkillFallbackTactic, 50, 55, 0, 56},
        {"a beginner's computer drops it at 250", {500, 250}, 0, 50, 55, 0, 0, true},
        {"a beginner's computer keeps it at 249", {500, 249}, kSkillCounterTactic, 50, 55, 0, 0, true},
        // The player's "自動" with the leader's target cleared: no target unit to answer.
        {"no target: no answer, only the fallback", {1000}, kSkillFallbackTactic, 50, 55, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OfficerSlot& own = Seat(1, 0, sideA, kCellA);
        OfficerSlot& enemy = Seat(2, 0, sideB, kCellB);
        persons[own.officer].leadership = c.leadership;
        own.strategyPoints = c.ownPoints;
        enemy.strategyPoints = 60;
        enemy.fatigue = c.enemyFatigue;
        for (int skill : {201, 202, 203}) skillDefs[skill].cost = 999;
        skillDefs[201].cost = 60;
        skillDefs[kSkillCounterTactic].cost = c.counterCost;
        if (c.beginner) gameHeader.difficulty = difficultyBeginner;
        Fill();
        combatants[1].target = c.target;
        uiState.actingCombatant = 1;
        const int sums[2] = {1000, 1000};
        ScriptDraws(c.draws);
        ChooseCombatantOrders(sideA, sums);
        EXPECT_EQ(KitRand(), c.chosen == 201 ? c.draws[0] : kLeftDraw);
        EXPECT_EQ(engagementContext.sideTacticA, c.chosen);
    }
}

// The beginner's computer rolls to drop a special tactic for each officer it
// orders, a member too, although a member never holds one: the roll moves
// every later draw of the fight on.
TEST_F(EngagementRulesTest, BeginnersDropRollForEveryOfficer) {
    Seat(1, 0, sideA, kCellA);
    OfficerSlot& member = Seat(1, 1, sideA, kCellA);
    Seat(2, 0, sideB, kCellB);
    member.strategyPoints = 100;
    gameHeader.difficulty = difficultyBeginner;
    Fill();
    uiState.actingCombatant = 2;
    const int sums[2] = {2000, 1000};
    ScriptDraws({250});
    ChooseCombatantOrders(sideA, sums);
    EXPECT_EQ(KitRand(), kLeftDraw);
    EXPECT_EQ(engagementContext.sideTacticA, 0);
    EXPECT_EQ(combatants[2].order, orderMelee);
}

// The scored target: defence x (100 + 10 per live enemy around) / 100, all
// enemies for a leader, the own row for a member. The enemies fight on foot
// without aptitude, so their defence is their leadership.
TEST_F(EngagementRulesTest, AttackTargetScores) {
    struct Enemy {
        int leadership, soldiers, backRow;
        bool confused = false;
    };
    struct Case {
        const char* what;
        std::vector<Enemy> enemies;  // combatants 6, 7, ...
        int target;
        std::vector<int> draws = {};
        bool beginner = false;
    };
    const std::vector<Case> cases = {
        // 50 x 130 % = 65 for the leader, 52 x 120 % = 62 in front, 40 x 110 % in the back.
        {"the leader goes last", {{50, 1000, 0}, {52, 1000, 0}, {40, 1000, 1}}, 7},
        {"the front row before the back row", {{50, 1000, 1}, {90, 1000, 0}}, 7},
        {"the back row never before the front", {{90, 1000, 0}, {10, 1000, 1}}, 6},
        {"100 more soldiers are passed over", {{200, 1000, 0}, {50, 1000, 0}, {50, 1100, 0}}, 7},
        {"99 more soldiers are not", {{200, 1000, 0}, {50, 1000, 0}, {50, 1099, 0}}, 8},
        {"a twin of the best is passed over", {{200, 1000, 0}, {50, 1000, 0}, {50, 1000, 0}}, 7},
        // Confused at 100 % - 50 %: defence 50, kept over an unconfused 40.
        {"a confused best is kept", {{200, 1000, 0}, {100, 1000, 0, true}, {40, 1000, 0}}, 7},
        {"unless the other is confused too", {{200, 1000, 0}, {100, 1000, 0, true}, {40, 1000, 0, true}}, 8},
        {"the beginner's random pick", {{50, 1000, 0}, {90, 1000, 0}}, 7, {10}, true},
        // Ten picks of the empty combatant 10, then the scored choice.
        {"the beginner's ten misses", {{50, 1000, 0}, {90, 1000, 0}}, 6,
         {45, 45, 45, 45, 45, 45, 45, 45, 45, 45}, true},
        {"nobody left", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Seat(1, 0, sideA, kCellA);
        OfficerSlot& leader = Seat(2, 0, sideB, kCellB);
        for (int s = 1; s < static_cast<int>(c.enemies.size()); ++s) Seat(2, s, sideB, kCellB);
        for (int s = 0; s < static_cast<int>(c.enemies.size()); ++s) {
            OfficerSlot& o = battleUnits[2].slot[s];
            persons[o.officer].leadership = c.enemies[s].leadership;
            persons[o.officer].aptitude[0] = 0;
            o.soldiers = c.enemies[s].soldiers;
            o.confusionDays = c.enemies[s].confused ? 1 : 0;
        }
        for (FormationSlot& place : formationDefs[1].slots) place.defenceBonus = 8;
        if (c.beginner) gameHeader.difficulty = difficultyBeginner;
        Fill();
        for (int s = 0; s < static_cast<int>(c.enemies.size()); ++s) {
            combatants[kFirstCombatantB + s].backRow = c.enemies[s].backRow;
        }
        if (c.enemies.empty()) combatants[kFirstCombatantB].out = 1;
        (void)leader;
        ScriptDraws(c.draws);
        EXPECT_EQ(ChooseAttackTarget(1), c.target);
        EXPECT_EQ(KitRand(), kLeftDraw);
    }
}

// A target chosen for the player's own side never draws, even at the
// beginner level.
TEST_F(EngagementRulesTest, PlayersSideChoosesWithoutDrawing) {
    OfficerSlot& own = Seat(1, 0, sideA, kCellA);
    Seat(2, 0, sideB, kCellB);
    gameHeader.difficulty = difficultyBeginner;
    gameHeader.playerPerson = own.officer;
    Fill();
    ScriptDraws({});
    EXPECT_EQ(ChooseAttackTarget(1), kFirstCombatantB);
    EXPECT_EQ(KitRand(), kLeftDraw);
}

// The round's steps: special tactics first (a counter-tactic of either
// side before the rest, side A before side B), then the highest initiative,
// the lower index on a tie; a fallen leader ends the round for everybody.
TEST_F(EngagementRulesTest, SpecialTacticsFireFirstInPrecedence) {
    struct Case {
        const char* what;
        int tacticA, tacticB;
        std::vector<int> leaders;  // in firing order
    };
    const int kOwn = 150, kOther = 151;
    const std::vector<Case> cases = {
        {"both counter-tactics: A first", kSkillCounterTactic, kSkillCounterTactic, {1, kFirstCombatantB}},
        {"B's counter-tactic before A's", kOwn, kSkillCounterTactic, {kFirstCombatantB, 1}},
        {"A's counter-tactic before B's", kSkillCounterTactic, kOther, {1, kFirstCombatantB}},
        {"two others: A first", kOwn, kOther, {1, kFirstCombatantB}},
        {"B's alone", 0, kOther, {kFirstCombatantB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Seat(1, 0, sideA, kCellA);
        Seat(2, 0, sideB, kCellB);
        // Tactics without power: each is paid and fires, and nothing is struck.
        Fill();
        engagementContext.sideTacticA = c.tacticA;
        engagementContext.sideTacticB = c.tacticB;
        for (int k : {1, kFirstCombatantB}) combatants[k].order = orderDefend;
        std::vector<int> fired;
        for (int step = 0; step < 4; ++step) {
            const int stateA = engagementContext.sideTacticStateA, stateB = engagementContext.sideTacticStateB;
            RunEngagementRound();
            if (stateA == 0 && engagementContext.sideTacticStateA != 0) fired.push_back(1);
            if (stateB == 0 && engagementContext.sideTacticStateB != 0) fired.push_back(kFirstCombatantB);
        }
        EXPECT_EQ(fired, c.leaders);
        EXPECT_EQ(AreEngagementEffectsDone(), 1);
    }
}

TEST_F(EngagementRulesTest, RoundActorByInitiative) {
    struct Case {
        const char* what;
        std::vector<int> initiative;  // combatants 1, 2, 3 (side A) and 6, 7, 8 (side B)
        int actor;
        int defendOrConfused = 0;  // a combatant that cannot act: < 0 confused
    };
    const std::vector<Case> cases = {
        {"the highest", {50, 60, 70, 80, 90, 40}, 7},
        {"equal: the lower index", {50, 90, 50, 60, 90, 90}, 2},
        {"equal across sides: side A", {90, 50, 50, 90, 50, 50}, 1},
        {"a defender never acts", {50, 90, 50, 60, 90, 50}, 7, 2},
        {"a confused officer never acts", {50, 90, 50, 60, 70, 50}, 7, -2},
    };
    const int ks[6] = {1, 2, 3, kFirstCombatantB, kFirstCombatantB + 1, kFirstCombatantB + 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int s = 0; s < 3; ++s) {
            Seat(1, s, sideA, kCellA);
            Seat(2, s, sideB, kCellB);
        }
        if (c.defendOrConfused < 0) battleUnits[1].slot[-c.defendOrConfused - 1].confusionDays = 1;
        Fill();
        for (int n = 0; n < 6; ++n) combatants[ks[n]].initiative = c.initiative[n];
        if (c.defendOrConfused > 0) combatants[c.defendOrConfused].order = orderDefend;
        KitSrand(5);
        RunEngagementRound();
        EXPECT_EQ(uiState.actingCombatant, c.actor);
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(combatants[ks[n]].actState, ks[n] == c.actor || ks[n] == c.defendOrConfused ||
                                                          ks[n] == -c.defendOrConfused ? 2 : 0);
        }
    }
}

// An ally whose joined strike is over gets his own turn back in the frame's
// scan before a later officer who is still acting ends the step; one after
// that officer waits for the next frame.
TEST_F(EngagementRulesTest, JoinedAllyBeforeTheActorGetsHisTurnBackAtOnce) {
    engagementContext.mode = engagementScene;
    ClearSceneObjects();
    for (int s = 0; s < 4; ++s) {
        Seat(1, s, sideA, kCellA);
        Seat(2, s, sideB, kCellB);
    }
    Fill();
    for (int k : {2, 4}) {
        combatants[k].savedOrder = orderShooting;
        combatants[k].savedActState = 0;
        combatants[k].joiningAttack = 1;
        combatants[k].actState = 2;
    }
    combatants[3].actState = 1;
    RunEngagementRound();
    EXPECT_EQ(combatants[2].joiningAttack, 0);
    EXPECT_EQ(combatants[2].actState, 0);
    EXPECT_EQ(combatants[2].order, orderShooting);
    EXPECT_EQ(combatants[4].joiningAttack, 1);
    EXPECT_EQ(combatants[4].actState, 2);
    EXPECT_EQ(combatants[3].actState, 1);
}

// In the animated engagement a fallen leader of either side ends the round:
// everybody is done, whoever has not acted yet. The automatic engagement
// lets the rest act: here the fallen leader's member, the only one who
// does not defend, still strikes.
TEST_F(EngagementRulesTest, AFallenLeaderEndsOnlyTheAnimatedRound) {
    for (int mode : {engagementScene, engagementAuto}) {
        for (int fallen : {1, kFirstCombatantB}) {
            SCOPED_TRACE(mode * 10 + fallen);
            SetUp();
            engagementContext.mode = mode;
            ClearSceneObjects();
            for (int s = 0; s < 2; ++s) {
                Seat(1, s, sideA, kCellA);
                Seat(2, s, sideB, kCellB);
            }
            Fill();
            for (int k : {1, 2, kFirstCombatantB, kFirstCombatantB + 1}) {
                combatants[k].initiative = 50;
                combatants[k].order = k == fallen + 1 ? orderMelee : orderDefend;
            }
            CombatantSlot(fallen).stamina = 0;
            CheckFallenCombatants();
            EXPECT_EQ(AreEngagementEffectsDone(), 0);
            KitSrand(8);
            if (mode == engagementScene) {
                RunEngagementRound();
            } else {
                RunAutoEngagementLoop();
            }
            EXPECT_EQ(AreEngagementEffectsDone(), 1);
            for (int k : {1, 2, kFirstCombatantB, kFirstCombatantB + 1}) EXPECT_EQ(combatants[k].actState, 2);
            const int enemy = fallen == 1 ? 2 : 1;
            const int enemyLeft = battleUnits[enemy].slot[0].soldiers + battleUnits[enemy].slot[1].soldiers;
            if (mode == engagementScene) {
                EXPECT_EQ(enemyLeft, 2000);
            } else {
                EXPECT_LT(enemyLeft, 2000);
            }
        }
    }
}

// Units with officers only in slots 0 and 3 (side A) and 0 and 2 (side B):
// in either engagement the empty places are marked done and never act (their
// records stay blank, nobody's target, their slots untouched), every officer
// acts once, and the round ends. A place is empty when its slot lacks either
// soldiers or a status: side A's slot 1 holds an officer without soldiers and
// side B's slot 3 soldiers without a status, and both count as no place.
TEST_F(EngagementRulesTest, EmptyPlacesNeverActInEitherEngagement) {
    for (int mode : {engagementScene, engagementAuto}) {
        SCOPED_TRACE(mode);
        SetUp();
        engagementContext.mode = mode;
        ClearSceneObjects();
        for (int s : {0, 3}) Seat(1, s, sideA, kCellA);
        for (int s : {0, 2}) Seat(2, s, sideB, kCellB);
        Seat(1, 1, sideA, kCellA).soldiers = 0;
        Seat(2, 3, sideB, kCellB).status = slotEmpty;
        const BattleUnit emptyA = battleUnits[1], emptyB = battleUnits[2];
        SetUpEngagementCombatants();
        ComputeAllInitiatives();
        KitSrand(9);
        const int occupied[4] = {1, 4, kFirstCombatantB, kFirstCombatantB + 2};
        std::vector<int> acted;
        if (mode == engagementAuto) {
            RunAutoEngagementLoop();
        } else {
            for (int frame = 0; frame < 2000 && !AreEngagementEffectsDone(); ++frame) {
                int before[kLastCombatant + 1];
                for (int k = 1; k <= kLastCombatant; ++k) before[k] = combatants[k].actState;
                RunEngagementRound();
                for (int k = 1; k <= kLastCombatant; ++k) {
                    if (before[k] != 1 && combatants[k].actState == 1) acted.push_back(k);
                }
                RunEffectLayer(layerControl);
                RunEffectLayer(layerBack);
                RunOrderedEffectLayer(layerGround);
                RunEffectLayer(layerFront);
                CheckFallenCombatants();
            }
            EXPECT_EQ(acted.size(), 4u) << "each officer once";
        }
        EXPECT_EQ(AreEngagementEffectsDone(), 1);
        for (int k : occupied) EXPECT_EQ(combatants[k].actState, 2) << k;
        for (int k : {2, 3, 5, kFirstCombatantB + 1, kFirstCombatantB + 3, kFirstCombatantB + 4}) {
            EngagementCombatant blank{};
            blank.actState = 2;
            EXPECT_EQ(std::memcmp(&combatants[k], &blank, sizeof blank), 0) << k;
            for (int a : acted) EXPECT_NE(a, k);
            for (int o : occupied) EXPECT_NE(combatants[o].target, k);
        }
        for (int s : {1, 2, 4}) {
            EXPECT_EQ(std::memcmp(&battleUnits[1].slot[s], &emptyA.slot[s], sizeof(OfficerSlot)), 0) << s;
        }
        for (int s : {1, 3, 4}) {
            EXPECT_EQ(std::memcmp(&battleUnits[2].slot[s], &emptyB.slot[s], sizeof(OfficerSlot)), 0) << s;
        }
    }
}

// In the automatic engagement an officer whose enemies have all fallen still
// swings at nobody: the blow tires him, and a fellow officer may join it.
TEST_F(EngagementRulesTest, AnActionWithNoEnemyLeftStillTiresAndDrawsAllies) {
    OfficerSlot& actor = Seat(1, 0, sideA, kCellA);
    OfficerSlot& ally = Seat(1, 1, sideA, kCellA);
    ally.officer = 0;
    ally.morale = 200;  // a nameless officer joins with (200 - 100) / 2 = 50 chances in 100
    Seat(2, 0, sideB, kCellB);
    Fill();
    combatants[kFirstCombatantB].out = 1;
    combatants[1].target = kFirstCombatantB;
    ScriptDraws({49});
    uiState.actingCombatant = 1;
    uiState.currentSkill = 0;
    PerformCombatantAction();
    EXPECT_EQ(combatants[1].target, 0);
    EXPECT_EQ(actor.fatigue, 2);
    EXPECT_EQ(ally.fatigue, 2) << "the ally joined the blow";
    EXPECT_EQ(KitRand(), kLeftDraw);
}

// Side A's special tactic (cost 20, power 50) in the automatic engagement,
// against a defending enemy leader.
TEST_F(EngagementRulesTest, AutomaticSideTacticWastedLostOrDropped) {
    struct Case {
        const char* what;
        int troop, order, points, confused, weather;
        int pointsLeft, orderAfter;
        bool enemyHurt;
    };
    const std::vector<Case> cases = {
        {"fired and struck", troopFoot, orderMelee, 30, 0, weatherClear, 10, orderMelee, true},
        {"a defending leader wastes it", troopFoot, orderDefend, 30, 0, weatherClear, 10, orderDefend, false},
        {"a confused leader loses it unpaid", troopFoot, orderMelee, 30, 1, weatherClear, 30, orderMelee, false},
        // Unaffordable: a plain attack, archers and guns shooting.
        {"dropped: foot close in", troopFoot, orderTactic, 10, 0, weatherClear, 10, orderMelee, true},
        {"dropped: guns shoot", troopGuns, orderTactic, 10, 0, weatherClear, 10, orderShooting, true},
        {"dropped: guns shoot in the rain too", troopGuns, orderTactic, 10, 0, weatherRain, 10, orderShooting, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OfficerSlot& leader = Seat(1, 0, sideA, kCellA);
        OfficerSlot& enemy = Seat(2, 0, sideB, kCellB);
        leader.troopType = c.troop;
        leader.strategyPoints = c.points;
        leader.confusionDays = c.confused;
        warState.weather = c.weather;
        MakeTactic().power = 50;
        skillDefs[kTacticSkill].cost = 20;
        skillDefs[kTacticSkill].category = categorySecondTactic;
        engagementContext.sideTacticA = kTacticSkill;
        Fill();
        combatants[1].order = c.order;
        combatants[1].target = kFirstCombatantB;
        combatants[kFirstCombatantB].order = orderDefend;
        KitSrand(12);
        RunAutoEngagementLoop();
        EXPECT_EQ(leader.strategyPoints, c.pointsLeft);
        EXPECT_EQ(combatants[1].order, c.orderAfter);
        EXPECT_EQ(enemy.soldiers < 1000, c.enemyHurt);
        EXPECT_EQ(AreEngagementEffectsDone(), 1);
    }
}

// A tactic the officer cannot pay for becomes a plain attack, in the scene's
// driver and in the automatic engagement alike: archers and guns shoot (in
// the rain too), every other troop type closes in (in the back row too).
TEST_F(EngagementRulesTest, DroppedTacticFallsBackByTroopType) {
    struct Case {
        int troop, backRow, weather, order;
    };
    const std::vector<Case> cases = {
        {troopArchers, 0, weatherClear, orderShooting}, {troopGuns, 0, weatherRain, orderShooting},
        {troopNaval, 1, weatherClear, orderMelee},      {troopMountedGuns, 1, weatherClear, orderMelee},
        {troopCavalry, 1, weatherClear, orderMelee},
    };
    for (const Case& c : cases) {
        for (bool automatic : {false, true}) {
            SCOPED_TRACE(c.troop * 10 + (automatic ? 1 : 0));
            SetUp();
            OfficerSlot& leader = Seat(1, 0, sideA, kCellA);
            Seat(2, 0, sideB, kCellB);
            leader.troopType = c.troop;
            leader.strategyPoints = 10;
            warState.weather = c.weather;
            MakeTactic().power = 50;
            skillDefs[kTacticSkill].cost = 20;
            Fill();
            combatants[1].backRow = c.backRow;
            combatants[1].order = orderTactic;
            combatants[1].tactic = kTacticSkill;
            combatants[1].target = kFirstCombatantB;
            uiState.actingCombatant = 1;
            uiState.currentSkill = kTacticSkill;
            KitSrand(12);
            if (automatic) {
                PerformCombatantAction();
            } else {
                QueueCombatantAction();
            }
            EXPECT_EQ(combatants[1].tactic, 0);
            EXPECT_EQ(combatants[1].order, c.order);
            EXPECT_EQ(leader.strategyPoints, 10);
        }
    }
}

// Starting an action points the cursors at it: the effect of the skill being
// started (a confused leader's special tactic too), and the unit and slot of
// the target, of a target chosen anew when the old one is out.
TEST_F(EngagementRulesTest, ActionStartLoadsTheCursors) {
    struct Case {
        const char* what;
        bool automatic, confused, oldTargetOut;
        int effect, targetSlot;
    };
    const std::vector<Case> cases = {
        {"a confused leader's special tactic", false, true, false, kSideSkill, 1},
        {"a target chosen anew", false, false, true, 0, 0},
        {"the automatic engagement's target", true, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OfficerSlot& leader = Seat(1, 0, sideA, kCellA);
        Seat(2, 0, sideB, kCellB);
        Seat(2, 1, sideB, kCellB);
        leader.confusionDays = c.confused ? 1 : 0;
        SetSideTactic(sideA, kSideSkill);
        Fill();
        combatants[1].target = kFirstCombatantB + 1;
        combatants[kFirstCombatantB + 1].out = c.oldTargetOut ? 1 : 0;
        uiState.actingCombatant = 1;
        uiState.currentSkill = c.confused ? kSideSkill : 0;
        uiState.currentEffect = -1;
        uiState.targetUnit = uiState.targetSlot = -1;
        KitSrand(12);
        if (c.automatic) {
            PerformCombatantAction();
        } else {
            QueueCombatantAction();
        }
        EXPECT_EQ(uiState.currentEffect, c.effect);
        EXPECT_EQ(uiState.targetUnit, 2);
        EXPECT_EQ(uiState.targetSlot, c.targetSlot);
    }
}

// Watching the fight changes nothing in it: one seed, the same units, on
// land and on water, where every officer fights as naval troops and gets
// his own troop type back, and in the rain, whose falling drops are drawn
// on every watched frame.
TEST_F(EngagementRulesTest, WatchedAndUnseenAutomaticEngagementsAgree) {
    HeadlessGame game;
    for (int naval : {0, 2})
    for (int rain : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "naval " << naval << " rain " << rain);
        BattleUnit seen[2][3];
        for (int watched : {0, 1}) {
            SetUp();
            SeatFiveASide();
            engagementContext.naval = naval;
            if (rain == 1) {
                warState.weather = weatherRain;
                // Every drop about to start falling again, which draws anew.
                for (int i = 0; i < kWeatherParticles; ++i) {
                    InitRainParticle(i);
                    weatherParticles[i].age = weatherParticles[i].lifetime - 1;
                }
            }
            warState.background = watched ? 0 : 1;
            settings.comBattleView = 0;
            KitSrand(31);
            uiState.mainState = GameState::autoEngagement;
            RunAutoEngagement();
            for (int u = 1; u <= 2; ++u) seen[watched][u] = battleUnits[u];
        }
        for (int u = 1; u <= 2; ++u) {
            SCOPED_TRACE(u);
            EXPECT_EQ(std::memcmp(&seen[0][u], &seen[1][u], sizeof(BattleUnit)), 0);
            for (int s = 0; s < kUnitOfficers; ++s) {
                const OfficerSlot& o = seen[0][u].slot[s];
                EXPECT_EQ(o.troopType, o.launchTroopType);
            }
        }
        int lost = 0;
        for (int s = 0; s < kUnitOfficers; ++s) lost += 2 * (300 + 150 * s) - seen[0][1].slot[s].soldiers - seen[0][2].slot[s].soldiers;
        EXPECT_GT(lost, 0);
    }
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
