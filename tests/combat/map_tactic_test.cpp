// Map tactics and skill use on a castle, worked by hand with scripted draws:
// the effect of every tactic on an officer, the resistance roll, the
// turn-back, the volleys, the strength of a unit and the castle's damage.
#include "combat/map_tactic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/skill_use.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/combat/officer_seat.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace map_tactic_test {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

// kCellA and kCellB are the cells of the two facing units that SeatTwoUnits seats; kCastleCell is
// a separate cell that the castle, repair and volley tests set up as the target.
const int kCellA = 100;
const int kCellB = 101;
const int kCastleCell = 200;
// The skill id that MakeTactic binds to the effect under test; Give numbers its own skills from 1
// upward, so in these tests they stay below this id.
const int kTacticSkill = 150;
// A sentinel appended after every script. If the code under test took exactly the scripted draws,
// the next KitRand returns this value, which ExpectDrawsUsed checks; too few or too many draws
// make that check fail.
const int kLeftDraw = 4242;

class MapTacticTest : public ::testing::Test {
public:
    // Resets every global the map-tactic code reads. Tests that loop over cases call SetUp again
    // at the top of each case so every case starts from the same world. Background 1 is the
    // default most tests rely on; the animation tests set it to 0 to have frames drawn.
    void SetUp() override {
        world_ = TestWorld();
        std::memset(battleUnits, 0, sizeof battleUnits);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        std::memset(&engagementContext, 0, sizeof engagementContext);
        std::memset(combatants, 0, sizeof combatants);
        ClearSceneObjects();
        warState = WarState{};
        warState.background = 1;
        warState.attackerBaseCell = 5;
        warState.defenderBaseCell = 500;
        settings.skipMapAnimations = 0;
        MakeOpenFieldMap(0);
        own_ = world_.AddHouse("鷺沼");
        rival_ = world_.AddHouse("榊原");
        ownCastle_ = world_.AddCastle(own_);
        rivalCastle_ = world_.AddCastle(rival_);
        nextSkill_ = 1;
        // Drops any script left over from a previous case.
        KitScriptRand(nullptr, 0);
    }
    // Clears the script even when a test ends with scripted draws unused, so no later test
    // inherits them.
    void TearDown() override { KitScriptRand(nullptr, 0); }

    // An officer with leadership and intellect 50, valor 40.
    OfficerSlot& Seat(int unit, int slot, int side, int cell) {
        const bool a = side == sideA;
        const int p = world_.AddPerson(a ? own_ : rival_, a ? ownCastle_ : rivalCastle_, statusRetainer);
        persons[p].leadership = 50;
        persons[p].intellect = 50;
        persons[p].valor = 40;
        // Zeroing every aptitude lets a test raise just one, as the strength and volley tests do
        // with aptitude[0] and aptitude[3].
        for (int& apt : persons[p].aptitude) apt = 0;
        // Side A officers belong to the own house and castle, side B officers to the rival's. The
        // 1000 is the slot's starting soldier count that later tests measure against (1000 → 950
        // lost, 1000 → 1200 restored, 1000 untouched).
        return testing_support::SeatOfficer(unit, slot, p, side, a ? own_ : rival_, cell, 1000);
    }
    // Gives a person a special skill carrying the effect: a fresh skill id points at the effect,
    // and that id goes into the first free word of the person's skill list. If no word is free,
    // the tables change but the person gains nothing.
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
    // Makes the effect the current tactic: kTacticSkill points at it, and both the engagement
    // context and the UI state name the skill and the effect. Returns the effect's definition so
    // the caller can tune power, percent, animKind or targetSide.
    EffectDef& MakeTactic(int effect) {
        skillDefs[kTacticSkill].effect1 = effect;
        engagementContext.skill = kTacticSkill;
        uiState.currentSkill = kTacticSkill;
        uiState.currentEffect = effect;
        return effectDefs[effect];
    }
    // Queues the draws, then the kLeftDraw sentinel, in the order the code under test takes them.
    void ScriptDraws(const std::vector<int>& draws) {
        script_ = draws;
        script_.push_back(kLeftDraw);
        KitScriptRand(script_.data(), static_cast<int>(script_.size()));
    }
    void ExpectDrawsUsed() { EXPECT_EQ(KitRand(), kLeftDraw); }
    // Units 1 (side A) and 2 (side B, two officers) next to each other.
    void SeatTwoUnits() {
        Seat(1, 0, sideA, kCellA);
        Seat(2, 0, sideB, kCellB);
        Seat(2, 1, sideB, kCellB);
        // The context names unit 1 as the user, unit 2 as the target and kCellB as the aimed cell;
        // most tests then change only part of this.
        engagementContext.attackerUnit = 1;
        engagementContext.defenderUnit = 2;
        engagementContext.targetCell = kCellB;
    }

    TestWorld world_;
    int own_ = 0, rival_ = 0, ownCastle_ = 0, rivalCastle_ = 0, nextSkill_ = 1;
    std::vector<int> script_;
};

// One row per tactic case. It holds the effect, the officer it lands on and his starting morale
// and confusion, and the scripted draw. It then holds the expected morale, the attack, defence and
// move modifier days, the confusion and provoked days, and the status marker left in the context.
struct EffectCase {
    int effect, unit, slot, morale, confusion, draw;  // draw -1: no roll
    int morale2, attack, defence, move, confusion2, provoked, marker;
};

TEST_F(MapTacticTest, EachTacticEffectChangesOneOfficer) {
    const EffectCase cases[] = {
        {18, 2, 1, 90, 0, -1, 110, 0, 0, 0, 0, 0, 0},
        {19, 2, 1, 100, 0, -1, 110, 0, 0, 0, 0, 0, 0},
        {39, 2, 1, 100, 0, -1, 100, 5, 0, 0, 0, 0, 0},
        {41, 2, 1, 100, 0, -1, 100, 0, 5, 0, 0, 0, 0},
        {59, 2, 1, 100, 0, -1, 100, 0, 0, 5, 0, 0, 0},
        {60, 2, 1, 95, 2, -1, 100, 0, 0, 0, 0, 0, 0},
        {60, 2, 1, 120, 2, -1, 120, 0, 0, 0, 0, 0, 0},
        {79, 2, 1, 100, 0, -1, 100, 2, 2, 2, 0, 0, 0},
        {79, 1, 0, 100, 0, -1, 100, 3, 3, 3, 0, 0, 0},
        {80, 2, 1, 100, 0, 0, 100, 0, 0, 0, 2, 0, 1},
        {80, 2, 1, 100, 0, 99, 100, 0, 0, 0, 0, 0, 0},
        {83, 2, 1, 100, 0, 0, 100, -5, 0, 0, 0, 0, 2},
        {84, 2, 1, 100, 0, 0, 100, 0, -5, 0, 0, 0, 3},
        {84, 2, 1, 100, 0, 99, 100, 0, 0, 0, 0, 0, 0},
        {85, 2, 0, 100, 0, 0, 100, 0, 0, -5, 0, 0, 4},
        {85, 2, 1, 100, 0, -1, 100, 0, 0, 0, 0, 0, 0},
        {92, 2, 1, 100, 0, 0, 85, 0, 0, 0, 0, 0, 5},
        {92, 2, 1, 100, 0, 99, 97, 0, 0, 0, 0, 0, 5},
        {107, 2, 0, 100, 0, 0, 100, 0, 0, 0, 0, 4, 6},
        {107, 2, 1, 100, 0, -1, 100, 0, 0, 0, 0, 0, 0},
        {124, 2, 1, 90, 0, -1, 120, 0, 0, 0, 0, 0, 0},
        {124, 2, 1, 100, 0, -1, 120, 0, 0, 0, 0, 0, 0},
        {137, 2, 1, 100, 0, -1, 100, 0, 0, 0, 0, 0, 0},
    };
    // The rows come in pairs that show the limits. Effect 92 costs 15 morale (100 → 85) when draw
    // 0 succeeds and 3 (→ 97) when draw 99 fails, and leaves marker 5 either way. Effect 60 lifts
    // morale 95 to 100 but leaves 120 alone, and clears two confusion days in both.
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " unit " << c.unit << " slot " << c.slot);
        SetUp();
        SeatTwoUnits();
        MakeTactic(c.effect);
        // Unit 1 acts. Effect 79 shows why this matters: on unit 1 it sets the three modifiers to
        // 3 days, on unit 2 to 2. Effect 107 records unit 1 as provokedBy.
        uiState.currentUnit = 1;
        // In these rows effects 85 and 107 act only on slot 0; on slot 1 they change nothing and
        // take no draw.
        OfficerSlot& o = battleUnits[c.unit].slot[c.slot];
        o.morale = c.morale;
        o.confusionDays = c.confusion;
        ScriptDraws(c.draw >= 0 ? std::vector<int>{c.draw} : std::vector<int>{});
        // Resistance 125 against power 200: the draw 0 succeeds, 99 fails.
        ApplyTacticEffect(c.unit, c.slot, 200);
        ExpectDrawsUsed();
        EXPECT_EQ(o.morale, c.morale2);
        EXPECT_EQ(o.attackModDays, c.attack);
        EXPECT_EQ(o.defenceModDays, c.defence);
        EXPECT_EQ(o.moveModDays, c.move);
        EXPECT_EQ(o.confusionDays, c.confusion2);
        EXPECT_EQ(o.provokedDays, c.provoked);
        EXPECT_EQ(o.provokedBy, c.provoked > 0 ? 1 : 0);
        EXPECT_EQ(engagementContext.statusMarker, c.marker);
        // Every effect leaves the morale cap at 150 except 124, which raises it to 155 and raises
        // morale to 120.
        EXPECT_EQ(o.moraleCap, c.effect == 124 ? 155 : 150);
    }
}

TEST_F(MapTacticTest, CastleRepairRaisesTheHeldCellOncePerOfficerUpToItsMaximum) {
    SeatTwoUnits();
    MakeTactic(87);
    // Both officers stand on the castle cell, so each call repairs that cell: 10 + 30 + 30 = 70.
    for (int s = 0; s < 2; ++s) battleUnits[2].slot[s].cell = kCastleCell;
    battleMap[kCastleCell].castleDefence = 10;
    battleMap[kCastleCell].castleDefenceMax = 200;
    ApplyTacticEffect(2, 0, 1);
    ApplyTacticEffect(2, 1, 1);
    EXPECT_EQ(battleMap[kCastleCell].castleDefence, 70);
    // From 180, one more repair of 30 would reach 210; the cell's maximum holds it at 200.
    battleMap[kCastleCell].castleDefence = 180;
    ApplyTacticEffect(2, 0, 1);
    EXPECT_EQ(battleMap[kCastleCell].castleDefence, 200);
    // The slot's own stale cell word is not where the unit stands now.
    battleUnits[2].slot[1].cell = kCellA;
    battleMap[kCellA].castleDefence = 0;
    ApplyTacticEffect(2, 1, 1);
    EXPECT_EQ(battleMap[kCellA].castleDefence, 0);
}

TEST_F(MapTacticTest, RestoringTroopsTakesNoMoreThanTheWoundedAndRejoinsOnlyAtMorale50) {
    SeatTwoUnits();
    MakeTactic(88);
    // Both passes start from the same slot values and differ only in morale, so the status check
    // isolates the morale-50 threshold.
    for (int morale : {49, 50}) {
        OfficerSlot& o = battleUnits[2].slot[1];
        o.soldiers = 10;
        o.wounded = 120;
        o.fatigue = 30;
        o.status = slotRouted;
        o.morale = morale;
        // With draw 0 all 120 wounded return (10 + 120 = 130) and no more, and fatigue drops by
        // 10.
        ScriptDraws({0});
        ApplyTacticEffect(2, 1, 1);
        ExpectDrawsUsed();
        EXPECT_EQ(o.soldiers, 130);
        EXPECT_EQ(o.wounded, 0);
        EXPECT_EQ(o.fatigue, 20);
        EXPECT_EQ(o.status, morale >= 50 ? slotOnField : slotRouted);
    }
    OfficerSlot& o = battleUnits[2].slot[0];
    o.wounded = 900;
    // With draw 100 only 200 of the 900 wounded return: soldiers go 1000 → 1200 and wounded 900 →
    // 700.
    ScriptDraws({100});
    ApplyTacticEffect(2, 0, 1);
    EXPECT_EQ(o.soldiers, 1200);
    EXPECT_EQ(o.wounded, 700);
}

// type picks the resistance formula. leaderEffect is a skill given to the target's unit leader (0
// means none). confused and provoked are the days set on the target and on his leader. expected is
// the success value the draw should give.
struct SuccessCase {
    int type, leaderEffect, confused, provoked, power, draw, expected;
};

TEST_F(MapTacticTest, ResistanceByTypeSkillsAndStateWithAFivePercentFloor) {
    // Officer: leadership 40, intellect 30, valor 20; leader: leadership 60, valor 80.
    const SuccessCase cases[] = {
        {0, 0, 0, 0, 160, 59, 1}, {0, 0, 0, 0, 160, 60, 0},   // r 100
        {0, 32, 0, 0, 160, 29, 1}, {0, 32, 0, 0, 160, 30, 0}, // r 130
        {1, 32, 0, 0, 160, 59, 1}, {3, 32, 0, 0, 160, 59, 1}, // 32 guards only against confusion
        {2, 0, 0, 0, 160, 59, 1}, {2, 0, 0, 0, 160, 60, 0},   // r 40 + 20 + 40
        {2, 33, 0, 0, 160, 29, 1}, {2, 33, 0, 0, 160, 30, 0},
        {1, 91, 0, 0, 160, 39, 1}, {1, 91, 0, 0, 160, 40, 0}, // r 120
        {0, 0, 1, 0, 100, 49, 1}, {0, 0, 1, 0, 100, 50, 0},   // halved to 50
        {1, 0, 0, 1, 100, 49, 1}, {1, 0, 0, 1, 100, 50, 0},
        {0, 0, 0, 0, 60, 4, 1}, {0, 0, 0, 0, 60, 5, 0},       // at least 5 %
    };
    // Each pair brackets the threshold, where the chance is power minus resistance: at r 100 and
    // power 160, draw 59 succeeds and 60 fails. Halved resistance (100 → 50) at power 100 gives
    // 50. Power 60 against r 100 would give −40, but the floor raises it to 5.
    for (const SuccessCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " effect " << c.leaderEffect << " draw " << c.draw);
        SetUp();
        SeatTwoUnits();
        Person& leader = persons[battleUnits[2].slot[0].officer];
        Person& o = persons[battleUnits[2].slot[1].officer];
        leader.leadership = 60;
        leader.valor = 80;
        o.leadership = 40;
        o.intellect = 30;
        o.valor = 20;
        // Only the leader in slot 0 receives the skill, yet the rows show it changes the
        // resistance of the officer in slot 1.
        if (c.leaderEffect != 0) Give(battleUnits[2].slot[0].officer, c.leaderEffect);
        // Confusion is set on the target officer, but provocation is set on his leader; in the
        // rows that use them, either one halves the resistance.
        battleUnits[2].slot[1].confusionDays = c.confused;
        battleUnits[2].slot[0].provokedDays = c.provoked;
        ScriptDraws({c.draw});
        // The function takes exactly one draw per call, which ExpectDrawsUsed confirms.
        EXPECT_EQ(ComputeTacticSuccessValue(2, 1, c.power, c.type), c.expected);
        ExpectDrawsUsed();
    }
}

TEST_F(MapTacticTest, AWaryOfficerTurnsTheTacticBackOnItsUser) {
    struct TurnCase { int intellect, draw, turned; };
    // The tactic is turned when the draw is at most the wary officer's intellect: 150/150, 0/0 and
    // 80/80 turn, while 0/1 and 80/81 do not.
    const TurnCase cases[] = {{150, 150, 1}, {0, 0, 1}, {0, 1, 0}, {80, 80, 1}, {80, 81, 0}};
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "intellect " << c.intellect << " draw " << c.draw);
        SetUp();
        SeatTwoUnits();
        MakeTactic(80);
        const int wary = battleUnits[2].slot[1].officer;
        // The skill goes to the officer in slot 1, not the leader, so a turn-back can come from a
        // non-leader.
        Give(wary, 30);
        persons[wary].intellect = c.intellect;
        // Turned back, the user's leader is struck at power 80 (resistance 125: the 5 % floor).
        ScriptDraws(c.turned ? std::vector<int>{c.draw, 4} : std::vector<int>{c.draw, 0, 0});
        // When turned, ApplyMapTactic takes only the turn roll; the draw 4 is left for the
        // ApplyTacticToUnit call below. When not turned, it takes the turn roll and then one roll
        // per officer of unit 2.
        ApplyMapTactic();
        if (c.turned) {
            EXPECT_EQ(engagementContext.rolesSwapped, 1);
            EXPECT_EQ(battleUnits[2].slot[1].confusionDays, 0);
            // Unit 2 acts here, as after the swap, so the blow lands on unit 1.
            uiState.currentUnit = 2;
            ApplyTacticToUnit(1, 80);
            EXPECT_EQ(battleUnits[1].slot[0].confusionDays, 2);
        } else {
            EXPECT_EQ(engagementContext.rolesSwapped, 0);
            EXPECT_EQ(battleUnits[2].slot[0].confusionDays, 2);
            EXPECT_EQ(battleUnits[2].slot[1].confusionDays, 2);
        }
        ExpectDrawsUsed();
    }
}

TEST_F(MapTacticTest, TheWholeTacticRunsUnseenAndHandsTheTurnBack) {
    SeatTwoUnits();
    MakeTactic(80);
    // Here the leader holds the skill, and intellect 150 turns the tactic back at draw 150.
    Give(battleUnits[2].slot[0].officer, 30);
    persons[battleUnits[2].slot[0].officer].intellect = 150;
    uiState.mainState = GameState::mapTactic;
    // Draw 150 turns the tactic back; draw 0 then confuses unit 1's leader.
    ScriptDraws({150, 0});
    RunMapTactic();
    // The script is dropped rather than checked; this test checks only the outcome.
    KitScriptRand(nullptr, 0);
    EXPECT_EQ(battleUnits[1].slot[0].confusionDays, 2);
    EXPECT_EQ(battleUnits[2].slot[0].confusionDays, 0);
    // RunMapTactic clears the attacker and the skill in the context, and leaves the mapTactic
    // state when it is done.
    EXPECT_EQ(engagementContext.attackerUnit, 0);
    EXPECT_EQ(engagementContext.skill, 0);
    EXPECT_NE(uiState.mainState, GameState::mapTactic);
}

TEST_F(MapTacticTest, BadContextAppliesNothing) {
    struct BadCase { int attacker, defender, cell, effect; };
    // Each row breaks one input: attacker 0 or 150, defender 150, target cell 529 or −1, or effect
    // id kEffectSlots. Every row must leave the game in unitAction with nothing applied.
    const BadCase cases[] = {{0, 2, kCellB, 39}, {150, 2, kCellB, 39}, {1, 150, kCellB, 39},
                             {1, 2, 529, 39}, {1, 2, -1, 39}, {1, 2, kCellB, kEffectSlots}};
    for (const BadCase& c : cases) {
        SetUp();
        SeatTwoUnits();
        MakeTactic(39);
        // MakeTactic(39) set the UI effect; only the skill table's effect1 carries the bad id.
        skillDefs[kTacticSkill].effect1 = c.effect;
        engagementContext.attackerUnit = c.attacker;
        engagementContext.defenderUnit = c.defender;
        engagementContext.targetCell = c.cell;
        RunMapTactic();
        EXPECT_EQ(uiState.mainState, GameState::unitAction);
        EXPECT_EQ(engagementContext.skill, 0);
        EXPECT_EQ(battleUnits[2].slot[0].attackModDays, 0);
        // RunMapTactic cleared the context, so it is set again before the skill-use path is tried
        // with the same bad values.
        engagementContext.attackerUnit = c.attacker;
        engagementContext.defenderUnit = c.defender;
        engagementContext.targetCell = c.cell;
        engagementContext.skill = kTacticSkill;
        battleMap[kCellB].castleDefence = 100;
        RunSkillUse();
        EXPECT_EQ(uiState.mainState, GameState::unitAction);
        // Only the rows aimed at kCellB point at the cell whose defence the test set, so only
        // those check it.
        if (c.cell == kCellB) {
            EXPECT_EQ(battleMap[kCellB].castleDefence, 100);
        }
    }
}

TEST_F(MapTacticTest, TacticPowerIsTheBestClearHeadedOfficerWithTheBoostAndTheBasePower) {
    OfficerSlot& a = Seat(1, 0, sideA, kCellA);  // 50 + 50 × 130 / 100 = 115
    OfficerSlot& b = Seat(1, 1, sideA, kCellA);
    persons[b.officer].leadership = 80;
    persons[b.officer].intellect = 60;  // 80 + 78 = 158
    // A confused officer is passed over: b's 158 would beat a's 145, but it counts only once his
    // confusion clears.
    b.confusionDays = 1;
    Give(a.officer, 17);  // + 30
    Give(b.officer, 93);  // + 20 for the whole unit, confused or not
    EffectDef& e = MakeTactic(80);
    // The effect's own power is added on top: 145 + 20 + 25 = 190, then 158 + 20 + 25 = 203.
    e.power = 25;
    EXPECT_EQ(ComputeUnitTacticPower(1, kTacticSkill), 145 + 20 + 25);
    b.confusionDays = 0;
    EXPECT_EQ(ComputeUnitTacticPower(1, kTacticSkill), 158 + 20 + 25);
    // The shaking tactic weighs valor, martial arts and fame instead.
    persons[a.officer].valor = 90;
    persons[a.officer].martialArts = 70;
    persons[a.officer].fame = 1000;
    EXPECT_EQ(ComputePersonTacticScore(a.officer, 92), 117 + 35 + 5);
    // Skill effect 35 adds a flat 30 to the score for tactic 92.
    Give(a.officer, 35);
    EXPECT_EQ(ComputePersonTacticScore(a.officer, 92), 117 + 35 + 5 + 30);
    e.targetSide = 1;  // a tactic for one's own side needs no power
    EXPECT_EQ(ComputeUnitTacticPower(1, kTacticSkill), 1);
}

TEST_F(MapTacticTest, AVolleyOnAUnitTakesAtMostItsSoldiers) {
    SeatTwoUnits();
    MakeTactic(137);
    persons[battleUnits[1].slot[0].officer].aptitude[3] = 5;  // G = 30
    EXPECT_EQ(ComputeUnitGunTacticValue(1), 30);
    battleUnits[2].slot[0].soldiers = 30;
    battleUnits[2].slot[1].soldiers = 500;
    battleUnits[2].slot[1].wounded = 0;
    battleUnits[2].slot[0].wounded = 0;
    // All four draws must be used, as ExpectDrawsUsed checks; between them they set the losses of
    // both slots of unit 2.
    ScriptDraws({30, 0, 0, 30});
    ApplyVolleyTactic();
    ExpectDrawsUsed();
    // The 30-soldier slot ends at 0, not below, and 21 of the 30 it lost count as wounded. The
    // 500-soldier slot loses 24, all of them wounded, and ends with morale 95 and fatigue 5.
    EXPECT_EQ(battleUnits[2].slot[0].soldiers, 0);
    EXPECT_EQ(battleUnits[2].slot[0].wounded, 21);
    EXPECT_EQ(battleUnits[2].slot[1].soldiers, 476);
    EXPECT_EQ(battleUnits[2].slot[1].wounded, 24);
    EXPECT_EQ(battleUnits[2].slot[1].morale, 95);
    EXPECT_EQ(battleUnits[2].slot[1].fatigue, 5);
}

TEST_F(MapTacticTest, AVolleyOnACastleWearsItsGarrison) {
    SeatTwoUnits();
    MakeTactic(137);
    persons[battleUnits[1].slot[0].officer].aptitude[3] = 5;
    // With no defender unit and fromMapCommand set, the volley goes at kCastleCell: defence falls
    // 100 → 76 and the garrison officer loses 6 morale, while unit 2 on kCellB keeps morale 100.
    engagementContext.defenderUnit = 0;
    engagementContext.fromMapCommand = 1;
    engagementContext.targetCell = kCastleCell;
    battleMap[kCastleCell].castleDefence = 100;
    OfficerSlot& g = Seat(3, 0, sideB, kCastleCell);
    // The garrison officer is in base, and his slot's own cell word is set to the castle cell as
    // well.
    g.status = slotInBase;
    g.cell = kCastleCell;
    ScriptDraws({0});
    ApplyVolleyTactic();
    ExpectDrawsUsed();
    EXPECT_EQ(battleMap[kCastleCell].castleDefence, 76);
    EXPECT_EQ(g.morale, 94);
    EXPECT_EQ(g.fatigue, 5);
    EXPECT_EQ(battleUnits[2].slot[0].morale, 100);
}

TEST_F(MapTacticTest, UnitStrengthSumsOfficersAndRisesWhenTheBaseIsSurrounded) {
    OfficerSlot& a = Seat(1, 0, sideA, kCellA);
    persons[a.officer].aptitude[0] = 5;  // foot × 8
    // 50 + 40 + 40 + 100 soldiers/10 + morale 100 - 100.
    EXPECT_EQ(EvaluateUnitStrength(1, 0), 230);
    // Passing 1 as the second argument gives 215 for the same officer, and the surrounding below
    // leaves that figure unchanged.
    EXPECT_EQ(EvaluateUnitStrength(1, 1), 215);
    OfficerSlot& b = Seat(1, 1, sideA, kCellA);
    persons[b.officer].aptitude[0] = 5;
    b.training = 50;
    b.fatigue = 50;
    // The second officer adds half of his reduced share: (230 − 50) × 50 / 100 / 2 = 45, so the
    // total is 275.
    EXPECT_EQ(EvaluateUnitStrength(1, 0), 230 + (230 - 50) * 50 / 100 / 2);
    // An empty slot drops out, so the unit is back to 230 for the surrounding checks.
    b.status = slotEmpty;
    const int base = 300;
    warState.defenderBaseCell = base;
    // These are the four orthogonal neighbours of the defender's base cell, one map row being
    // kMapColumns cells.
    const int around[4] = {base - 1, base + 1, base - kMapColumns, base + kMapColumns};
    // The strength stays 230 while any neighbour is free. Each side-A unit seated fills one
    // neighbour, and the strength rises only after all four are held.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(EvaluateUnitStrength(1, 0), 230) << i;
        Seat(10 + i, 0, sideA, around[i]);
    }
    // Once all four neighbours are held, 230 rises by a fifth to 276.
    EXPECT_EQ(EvaluateUnitStrength(1, 0), 276);
    EXPECT_EQ(EvaluateUnitStrength(1, 1), 215);
    a.morale = 0;
    a.soldiers = 0;
    a.training = 10;
    // Even with no soldiers and morale 0, the strength does not go negative.
    EXPECT_EQ(EvaluateUnitStrength(1, 0) >= 0, true);
}

// attack and defence go into combatants 1 and 6. holder says whether unit 2 holds the castle cell,
// and defenceCastle gives the castle the defence specialty. percent is the skill's percentage (0
// means no skill), and expected is the defence lost.
struct DamageCase {
    int attack, defence, holder, defenceCastle, percent, draw, expected;
};

TEST_F(MapTacticTest, CastleDamageFollowsTheStrengthGap) {
    const DamageCase cases[] = {
        {40, 0, 0, 0, 0, 0, 50},       // raised to 50 on an empty cell
        {400, 420, 1, 1, 0, 20, 5},    // 8, then 5, 3: raised to 5
        {400, 0, 0, 0, 0, 10, 66},
        {400, 0, 0, 0, 200, 10, 132},  // a skill at 200 % doubles it
        {400, 0, 0, 1, 200, 10, 92},
    };
    // Rows 3 and 4 show the percent at work: 66 doubles to 132 at 200 %. Row 5 shows the defence
    // specialty bringing the doubled figure down to 92.
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack " << c.attack << " percent " << c.percent);
        SetUp();
        SeatTwoUnits();
        engagementContext.targetCell = kCastleCell;
        engagementContext.defenderUnit = c.holder ? 2 : 0;
        battleMap[kCastleCell].castle = rivalCastle_;
        battleMap[kCastleCell].castleDefence = 500;
        castles[rivalCastle_].specialty = c.defenceCastle ? specialtyDefence : specialtyNone;
        castles[rivalCastle_].publicOrder = 100;
        engagementContext.skill = 0;
        // The skill is set only when a percent is tested, so the other rows run with skill 0.
        if (c.percent > 0) MakeTactic(60).percent = c.percent;
        combatants[1].attackPower = c.attack;
        combatants[6].defencePower = c.defence;
        combatants[1].unit = 1;
        combatants[6].unit = c.holder ? 2 : 0;
        // The first draw sets the damage and the second (3) sets the unrest, which takes public
        // order 100 → 96 in every row.
        ScriptDraws({c.draw, 3});
        ResolveSkillOnCastle();
        KitScriptRand(nullptr, 0);
        EXPECT_EQ(battleMap[kCastleCell].castleDefence, 500 - c.expected);
        EXPECT_EQ(castles[rivalCastle_].publicOrder, 96);
    }
}

TEST_F(MapTacticTest, ACellWithoutACastleShakesNoPublicOrder) {
    SeatTwoUnits();
    engagementContext.defenderUnit = 0;
    engagementContext.targetCell = kCastleCell;
    // Castle 0 on the cell names no castle; castles[0].publicOrder is set so the test can show the
    // unrest roll leaves it alone.
    battleMap[kCastleCell].castle = 0;
    battleMap[kCastleCell].castleDefence = 100;
    castles[0].publicOrder = 77;
    combatants[1].attackPower = 40;
    ScriptDraws({0, 3});  // the castle damage, then the unrest roll
    ResolveSkillOnCastle();
    ExpectDrawsUsed();
    EXPECT_EQ(castles[0].publicOrder, 77);
    // Attack 40 alone would do less than 50 damage, so the damage is raised to 50, as in the first
    // damage row.
    EXPECT_EQ(battleMap[kCastleCell].castleDefence, 50);
    // The user's wear: foot 3 + 2, fatigue 3 + 3.
    EXPECT_EQ(battleUnits[1].slot[0].morale, 95);
    EXPECT_EQ(battleUnits[1].slot[0].fatigue, 6);
}

TEST_F(MapTacticTest, TheSkillUseRecordAimsAtTheCastleCellAndNamesNoTargetUnit) {
    SeatTwoUnits();
    engagementContext.targetCell = kCastleCell;
    // The cell's screen coordinates, which the queued record must copy.
    battleMap[kCastleCell].x = 330;
    battleMap[kCastleCell].y = 140;
    // The record's kind comes from the effect's animKind.
    MakeTactic(60).animKind = 18;
    QueueSkillMapEffect();
    int live = 0;
    // Only records with a positive kind count as live, and exactly one must be queued.
    for (const SceneObject& r : sceneObjects) {
        if (r.kind <= 0) continue;
        ++live;
        EXPECT_EQ(r.kind, 18);
        EXPECT_EQ(r.x, 330);
        EXPECT_EQ(r.y, 140);
        EXPECT_EQ(r.owner, 1);
        // The holder of the cell is struck by the blows, not cried at by the record.
        EXPECT_EQ(r.target, 0);
        EXPECT_EQ(r.layer, layerGround);
    }
    EXPECT_EQ(live, 1);
}

TEST_F(MapTacticTest, CasualtiesOfAStrikeAndACounterStrike) {
    SeatTwoUnits();
    // Slot 1 of each unit stands in the back row, which takes 70 % of the front row's figures: 50
    // lost becomes 35, and 30 wounded becomes 21.
    battleUnits[2].slot[1].backRow = 1;
    combatants[1].unit = 1;
    combatants[6].unit = 2;
    // Counter-strike at c = 50: morale base 5, fatigue base 4.
    combatants[6].attackPower = 250;
    combatants[1].defencePower = 0;
    // The user's unit gets its own back-row officer for the counter-strike to reach.
    Seat(1, 1, sideA, kCellA).backRow = 1;
    ScriptDraws({20, 0, 20, 0});
    // This call, with source 6, target 1 and flag 1, is the counter-strike.
    ApplySkillCasualties(6, 1, 1);
    ExpectDrawsUsed();
    EXPECT_EQ(battleUnits[1].slot[0].soldiers, 950);
    EXPECT_EQ(battleUnits[1].slot[0].wounded, 30);
    EXPECT_EQ(battleUnits[1].slot[1].soldiers, 965);  // the back row: 70 %
    EXPECT_EQ(battleUnits[1].slot[1].wounded, 21);
    EXPECT_EQ(battleUnits[1].slot[0].morale, 95);
    EXPECT_EQ(battleUnits[1].slot[0].fatigue, 4);
    // A strike at c = 50 (400 / 8): bases 4 and 3.
    combatants[1].attackPower = 400;
    combatants[6].defencePower = 0;
    ScriptDraws({20, 20, 20, 20});
    // The strike runs the other way, from combatant 1 to combatant 6, with flag 0.
    ApplySkillCasualties(1, 6, 0);
    ExpectDrawsUsed();
    EXPECT_EQ(battleUnits[2].slot[0].morale, 96);
    EXPECT_EQ(battleUnits[2].slot[0].fatigue, 3);
    EXPECT_EQ(battleUnits[2].slot[1].soldiers, 965);
    // Morale stops at 0, fatigue at 100.
    battleUnits[2].slot[0].morale = 2;
    battleUnits[2].slot[0].fatigue = 99;
    ApplySkillCasualties(1, 6, 0);
    EXPECT_EQ(battleUnits[2].slot[0].morale, 0);
    EXPECT_EQ(battleUnits[2].slot[0].fatigue, 100);
}

// --- the battle-map animations ----------------------------------------------

void PressRightOnThirdFrame(void* user) {
    // user points at the test's frame counter. On the third frame the right button is set held,
    // and it stays held until TearDown releases it.
    int& frames = *static_cast<int*>(user);
    if (++frames == 3) HeadlessSetButtons(kMouseRight);
}

class MapTacticAnimationTest : public MapTacticTest {
public:
    // Unhooks the frame callback and releases the buttons before the base TearDown, so no input
    // leaks into the next test.
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        HeadlessSetButtons(0);
        MapTacticTest::TearDown();
    }
    HeadlessGame game_;
};

TEST_F(MapTacticAnimationTest, ARightClickSkipsTheAnimationAndTheTacticStillApplies) {
    SeatTwoUnits();
    // targetSide 1 with defender unit 1 aims the tactic at the user's own unit; effect 39 then
    // sets its attack modifier to 5 days, as in the effect table.
    MakeTactic(39).animKind = 1;
    engagementContext.defenderUnit = 1;
    effectDefs[39].targetSide = 1;
    // Background 0 makes the animation play, so frames are drawn and the hook fires.
    warState.background = 0;
    int frames = 0;
    HeadlessSetFrameHook(PressRightOnThirdFrame, &frames);
    const int before = HeadlessFrameCount();
    RunMapTactic();
    // At least three frames run before the right click. The modifier is applied anyway, and every
    // scene object is cleared afterwards.
    EXPECT_GE(HeadlessFrameCount() - before, 3);
    EXPECT_EQ(battleUnits[1].slot[0].attackModDays, 5);
    for (const SceneObject& r : sceneObjects) EXPECT_EQ(r.kind, 0);
}

TEST_F(MapTacticAnimationTest, UnseenOrSwitchedOffAnimationsApplyTheSameWithNoFrame) {
    // Pass 1 runs in the background; pass 0 runs seen but with animations switched off in the
    // settings. Neither pass may draw a frame.
    for (int unseen : {1, 0}) {
        SetUp();
        SeatTwoUnits();
        MakeTactic(39).animKind = 1;
        engagementContext.defenderUnit = 1;
        effectDefs[39].targetSide = 1;
        warState.background = unseen;
        settings.skipMapAnimations = 1 - unseen;
        const int before = HeadlessFrameCount();
        RunMapTactic();
        EXPECT_EQ(HeadlessFrameCount(), before);
        EXPECT_EQ(battleUnits[1].slot[0].attackModDays, 5);
        // RunMapTactic cleared the context's attacker, so it is set again before the castle skill
        // use.
        engagementContext.attackerUnit = 1;
        engagementContext.targetCell = kCastleCell;
        battleMap[kCastleCell].castleDefence = 300;
        RunSkillUse();
        EXPECT_EQ(HeadlessFrameCount(), before);
        EXPECT_LT(battleMap[kCastleCell].castleDefence, 300);
    }
    // The last pass leaves the switch at 1; it is put back to 0 here.
    settings.skipMapAnimations = 0;
}

// Counts frames and records whether the status word was ever found on screen.
struct StatusWatch {
    int frames = 0;
    int wordSeen = 0;
};

// RETURN held on the second frame skips the tactic's own animation; the
// status word that follows then plays to its end.
void HoldReturnOnceAndWatchTheWord(void* user) {
    StatusWatch& w = *static_cast<StatusWatch*>(user);
    ++w.frames;
    // The key is pressed on frame 2 and released on every other frame, so the game sees a single
    // press.
    HeadlessSetKey(0x1C, w.frames == 2 ? 1 : 0);
    // Once the word is found, wordSeen stays 1 for the rest of the run.
    if (HeadlessFindText("混乱") != nullptr) w.wordSeen = 1;
}

TEST_F(MapTacticAnimationTest, ReturnSkipsTheTacticAndTheStatusWordShowsOverTheTarget) {
    SeatTwoUnits();
    EffectDef& confuse = MakeTactic(80);
    confuse.animKind = 1;
    confuse.power = 1000;  // beyond any resistance: every roll succeeds
    warState.background = 0;
    StatusWatch watch;
    HeadlessSetFrameHook(HoldReturnOnceAndWatchTheWord, &watch);
    RunMapTactic();
    // Releases the key in case the run ended on the frame that pressed it.
    HeadlessSetKey(0x1C, 0);
    EXPECT_EQ(battleUnits[2].slot[0].confusionDays, 2);
    EXPECT_EQ(battleUnits[2].slot[1].confusionDays, 2);
    EXPECT_EQ(watch.wordSeen, 1);
    // More than three frames show that the word played on after the skip on frame 2.
    EXPECT_GT(watch.frames, 3);
}

TEST_F(MapTacticAnimationTest, AFullPoolPlaysNothingButTheTacticApplies) {
    SeatTwoUnits();
    MakeTactic(39).animKind = 1;
    engagementContext.defenderUnit = 1;
    effectDefs[39].targetSide = 1;
    warState.background = 0;
    // Kind 999 marks every record as in use, leaving no free record for the animation.
    for (SceneObject& r : sceneObjects) r.kind = 999;
    const int before = HeadlessFrameCount();
    RunMapTactic();
    EXPECT_EQ(HeadlessFrameCount(), before);
    EXPECT_EQ(battleUnits[1].slot[0].attackModDays, 5);
}

// A tactic aimed at a castle and a skill use on a cell no unit holds name
// target unit 0, the record that stands for no unit: it is never struck,
// turned back by or rewarded (it stays blank, as in every game), the
// castle takes the skill use's damage and unrest, and the user alone wears
// and pays. Its empty places name the nameless officer: given the skill of
// seeing through tactics he still holds no effect (none is looked up for
// person 0), so nothing there turns the confusion back on its user.
TEST_F(MapTacticTest, NoUnitOnTheTargetCellLeavesTheNoUnitRecordAlone) {
    struct Case {
        const char* what;
        bool skillUse;
        int effect;
    };
    const Case cases[] = {{"confusion at a castle", false, 80}, {"skill use on an empty castle cell", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Seat(1, 0, sideA, kCellA);
        Seat(2, 0, sideB, kCellB);  // a unit elsewhere, which nothing reaches
        // The user starts with 50 points, so the tactic's cost of 10 shows as 40 afterwards.
        battleUnits[1].slot[0].strategyPoints = 50;
        engagementContext.attackerUnit = 1;
        engagementContext.defenderUnit = 0;
        engagementContext.targetCell = kCastleCell;
        engagementContext.fromMapCommand = 1;
        battleMap[kCastleCell].castle = rivalCastle_;
        battleMap[kCastleCell].castleDefence = 500;
        castles[rivalCastle_].publicOrder = 100;
        if (c.effect > 0) {
            MakeTactic(c.effect);
            skillDefs[kTacticSkill].cost = 10;
        } else {
            engagementContext.skill = 0;
        }
        Give(kNamelessPerson, 30);
        persons[kNamelessPerson].intellect = 150;  // he would turn it back at every draw
        // The no-unit person's merit before the run, kept to show that no reward reaches him.
        const int nameless = persons[0].merit;
        ScriptDraws({0, 3});  // the skill use's castle damage, then its unrest
        if (c.skillUse) {
            RunSkillUse();
        } else {
            RunMapTactic();
        }
        KitScriptRand(nullptr, 0);
        // A blank unit to compare record 0 against byte for byte, showing it was never written.
        const BattleUnit none{};
        EXPECT_EQ(std::memcmp(&battleUnits[0], &none, sizeof none), 0);
        EXPECT_EQ(persons[0].merit, nameless);
        const OfficerSlot& user = battleUnits[1].slot[0];
        const OfficerSlot& other = battleUnits[2].slot[0];
        EXPECT_EQ(other.morale, 100);
        EXPECT_EQ(other.soldiers, 1000);
        if (c.skillUse) {
            // Draw 0 against an unheld cell costs 50 defence (500 → 450), and the unrest draw 3
            // takes order 100 → 96, as in the castle damage rows.
            EXPECT_EQ(battleMap[kCastleCell].castleDefence, 450);
            EXPECT_EQ(castles[rivalCastle_].publicOrder, 96);
            EXPECT_EQ(user.morale, 95);  // the user's wear: foot 3 + 2
        } else {
            // The tactic leaves the castle alone and costs the user only its 10 points.
            EXPECT_EQ(battleMap[kCastleCell].castleDefence, 500);
            EXPECT_EQ(user.strategyPoints, 40);
            EXPECT_EQ(user.morale, 100);
            EXPECT_EQ(user.confusionDays, 0) << "not turned back";
        }
    }
}

TEST_F(MapTacticTest, TheAftermathReachesTheTwoUnitsOfTheTactic) {
    SeatTwoUnits();
    MakeTactic(39);
    for (int unit : {1, 2}) {
        // Both units are switched to guns with cavalry as their launch type; the aftermath must
        // bring both back to cavalry.
        battleUnits[unit].slot[0].troopType = troopGuns;
        battleUnits[unit].slot[0].launchTroopType = troopCavalry;
    }
    RunMapTactic();
    EXPECT_EQ(battleUnits[1].slot[0].troopType, troopCavalry);
    EXPECT_EQ(battleUnits[2].slot[0].troopType, troopCavalry);
    // RunMapTactic cleared the context, so the units and the context are seated again for the
    // skill use.
    SeatTwoUnits();
    engagementContext.skill = 0;
    engagementContext.targetCell = kCastleCell;
    battleUnits[2].slot[0].troopType = troopGuns;
    RunSkillUse();
    EXPECT_EQ(battleUnits[2].slot[0].troopType, troopCavalry);
    // The skill use likewise clears the attacker and both combatants' units.
    EXPECT_EQ(engagementContext.attackerUnit, 0);
    EXPECT_EQ(combatants[1].unit, 0);
    EXPECT_EQ(combatants[6].unit, 0);
}

TEST_F(MapTacticTest, BreakingTheDefencePaysTheOfficersAndTheirStaffMore) {
    SeatTwoUnits();
    OfficerSlot& leader = battleUnits[1].slot[0];
    const int staff = world_.AddPerson(own_, ownCastle_, statusRetainer);
    leader.staff1 = staff;
    // Twins of the officer and his staff officer, paid as the levels say.
    const int twin = world_.AddPerson(own_, ownCastle_, statusRetainer);
    const int staffTwin = world_.AddPerson(own_, ownCastle_, statusRetainer);
    // All four people start from zero, so each comparison matches the award path against a direct
    // AwardMeritAndFame call.
    for (int p : {leader.officer, staff, twin, staffTwin}) persons[p].merit = persons[p].fame = 0;
    // Level 0 pays the leader as AwardMeritAndFame(1, 1, 0) would, and gives the staff officer
    // nothing.
    AwardSkillUseMerit(1, 0);
    AwardMeritAndFame(twin, 1, 1, 0);
    EXPECT_EQ(persons[leader.officer].merit, persons[twin].merit);
    EXPECT_EQ(persons[staff].merit, 0);
    // Level 2 pays the leader as (5, 5, 0) and the staff officer as (3, 2, 1). Both twins received
    // the same earlier awards, so the running totals still match.
    AwardSkillUseMerit(1, 2);
    AwardMeritAndFame(twin, 5, 5, 0);
    AwardMeritAndFame(staffTwin, 3, 2, 1);
    EXPECT_EQ(persons[leader.officer].merit, persons[twin].merit);
    EXPECT_EQ(persons[leader.officer].fame, persons[twin].fame);
    EXPECT_EQ(persons[staff].merit, persons[staffTwin].merit);
    EXPECT_GT(persons[staff].merit, 0);
}

// Every slot that holds an officer shares the unit's merit, one who has
// fallen in this battle too; a nameless officer's slot holds none, so his
// staff get nothing for the broken defence.
TEST_F(MapTacticTest, SkillUseMeritGoesToEverySlotWithAnOfficer) {
    SeatTwoUnits();
    OfficerSlot& fallen = Seat(1, 1, sideA, kCellA);
    // A fallen officer still takes his share.
    fallen.status = slotGone;
    OfficerSlot& nameless = Seat(1, 2, sideA, kCellA);
    // Officer 0 sits in this slot, so the staff officer attached to it must get nothing, even at
    // level 2.
    nameless.officer = 0;
    const int staff = world_.AddPerson(own_, ownCastle_, statusRetainer);
    nameless.staff1 = staff;
    const int twin = world_.AddPerson(own_, ownCastle_, statusRetainer);
    for (int p : {fallen.officer, staff, twin}) persons[p].merit = persons[p].fame = 0;
    AwardSkillUseMerit(1, 0);
    AwardMeritAndFame(twin, 1, 1, 0);
    EXPECT_EQ(persons[fallen.officer].merit, persons[twin].merit);
    EXPECT_GT(persons[fallen.officer].merit, 0);
    AwardSkillUseMerit(1, 2);
    EXPECT_EQ(persons[staff].merit, 0);
    EXPECT_EQ(persons[staff].fame, 0);
}

TEST_F(MapTacticAnimationTest, ASeenCastleAttackPlaysItsBlowsAndLowersTheDefence) {
    SeatTwoUnits();
    engagementContext.defenderUnit = 0;
    engagementContext.targetCell = kCastleCell;
    battleMap[kCastleCell].castleDefence = 300;
    warState.background = 0;
    const int before = HeadlessFrameCount();
    RunSkillUse();
    // A seen castle attack draws at least 20 frames and takes at least 50 defence. It ends in
    // unitAction or battleEnd, with every scene object cleared again.
    EXPECT_GE(HeadlessFrameCount() - before, 20);
    EXPECT_LE(battleMap[kCastleCell].castleDefence, 250);
    EXPECT_EQ(uiState.mainState == GameState::unitAction || uiState.mainState == GameState::battleEnd, true);
    for (const SceneObject& r : sceneObjects) EXPECT_EQ(r.kind, 0);
}

}  // namespace map_tactic_test
