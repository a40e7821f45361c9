// The start of an attack and the outcome of a war written back into the
// world: capture, repulse, a castle given up or unowned, a house's last
// castle, a won field battle, the retreat castle and the captives.
#include "battle/war_outcome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/captives.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

using testing_support::CheckWarTablesCleared;
using testing_support::CheckWorldInvariants;
using testing_support::RecountWorld;
using testing_support::SeedNextDraw;
using testing_support::TestWorld;

// 鷲尾 marches from 白鷺城 on 葛城's 黒岩城; 葛城 still holds 青葉城 to fall back on.
class WarOutcomeTest : public ::testing::Test {
public:
    void SetUp() override {
        // Fixed seed, so the ranged troop results below come from the same random draws on every
        // run.
        KitSrand(11);
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        // rateNone takes no captive (CaptureTest's "never" case), so capture does not disturb the
        // outcome tests.
        gameHeader.captureRate = rateNone;
        attacker_ = world_.AddHouse("鷲尾");
        defender_ = world_.AddHouse("葛城");
        origin_ = world_.AddCastle(attacker_, scaleLarge, 0, 0, "白鷺城");
        target_ = world_.AddCastle(defender_, scaleMedium, 100, 0, "黒岩城");
        retreat_ = world_.AddCastle(defender_, scaleMedium, 200, 0, "青葉城");
        // Unit 1 holds the attacker's daimyo. Unit 2 holds the defending daimyo in slot 0 and his
        // retainer in slot 1. Unit 3 holds the garrison under person 0.
        general_ = world_.AddPerson(attacker_, origin_, statusDaimyo);
        foe_ = world_.AddPerson(defender_, target_, statusDaimyo);
        aide_ = world_.AddPerson(defender_, target_, statusRetainer, {.superior = foe_});
        castles[target_].troops = 2000;
        uiState.actingPerson = general_;
        uiState.mainState = GameState::warOutcome;
        warState.battleCastle = target_;
        warState.attackerHouse = attacker_;
        warState.defenderHouse = defender_;
        warState.retreatCastle = retreat_;
        warState.background = 1;
        warState.attackerCommanderUnit = Seat(1, 0, sideAttacker, general_);
        warState.defenderCommanderUnit = Seat(2, 0, sideDefender, foe_);
        Seat(2, 1, sideDefender, aide_);
        Seat(3, 0, sideDefender, 0);  // the garrison's nameless officer
        // The provisions each side carries. The tests expect them to return to the side's castle:
        // 500 to 白鷺城, 700 to 青葉城.
        warState.attackerProvisions = 500;
        warState.defenderProvisions = 700;
        // Run after the world is built and again whenever a test adds castles or persons, before
        // the code under test and before Sound.
        RecountWorld();
    }
    // Every seated slot gets 300 soldiers and 100 wounded. So a full return is 400, and the ranged
    // checks span 300 x 90% + 100 x 80% = 350 to 300 x 95% + 100 x 90% = 375. Side picks house and
    // origin castle. The unit is returned so it can be stored as a commander unit.
    int Seat(int unit, int slot, int side, int officer, int status = slotOnField) {
        OfficerSlot& s = battleUnits[unit].slot[slot];
        s.officer = officer;
        s.side = side;
        s.house = side == sideAttacker ? attacker_ : defender_;
        s.originCastle = side == sideAttacker ? origin_ : target_;
        s.soldiers = 300;
        s.wounded = 100;
        s.training = 80;
        s.status = status;
        s.morale = 40;
        s.moraleCap = 40;
        return unit;
    }
    // Joins both checks' messages; "" means the world and the war tables both passed.
    static std::string Sound() { return CheckWorldInvariants() + CheckWarTablesCleared(); }

protected:
    TestWorld world_;
    int attacker_ = 0, defender_ = 0, origin_ = 0, target_ = 0, retreat_ = 0;
    int general_ = 0, foe_ = 0, aide_ = 0;
};

// The two leaders fall back to 青葉城 and the defending daimyo becomes its lord. The victor gets 200
// gold and his slot's 300 + 100 men.
TEST_F(WarOutcomeTest, ACapturedCastleChangesHandsAndItsPeopleFallBack) {
    warState.result = resultAttackerWon;
    const int goldBefore = persons[general_].gold;
    const int riceAtRetreat = castles[retreat_].provisions;
    const int riceAtHome = castles[origin_].provisions;

    ResolveWarOutcome();

    EXPECT_EQ(castles[target_].house, attacker_);
    EXPECT_EQ(castles[target_].lord, 0);
    EXPECT_EQ(castles[target_].corpsCommander, 0);
    EXPECT_EQ(persons[foe_].location, retreat_);
    EXPECT_EQ(persons[aide_].location, retreat_);
    EXPECT_EQ(castles[retreat_].lord, foe_);
    EXPECT_EQ(persons[general_].gold, goldBefore + 200);
    EXPECT_EQ(persons[general_].troops, 400);
    // The garrison's nameless officer lost some of his men and took the rest, and the provisions, away.
    EXPECT_GE(castles[retreat_].troops, 300 * 90 / 100 + 100 * 80 / 100);
    EXPECT_LE(castles[retreat_].troops, 300 * 95 / 100 + 100 * 90 / 100);
    EXPECT_EQ(castles[retreat_].provisions, riceAtRetreat + 700);
    // Each side's carried provisions go home whatever the result.
    EXPECT_EQ(castles[origin_].provisions, riceAtHome + 500);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(Sound(), "");
}

// Here the attacker's nameless officer loses a share of his men (350 to 375 reach 白鷺城), while the
// garrison's 400 return to 黒岩城 in full.
TEST_F(WarOutcomeTest, ARepulsedAttackSendsTheAttackersHome) {
    Seat(1, 1, sideAttacker, 0);
    const int troopsBefore = castles[origin_].troops;
    const int goldBefore = persons[foe_].gold;
    warState.result = resultDefenderWon;

    ResolveWarOutcome();

    EXPECT_EQ(castles[target_].house, defender_);
    EXPECT_EQ(persons[foe_].gold, goldBefore + 200);
    const int back = castles[origin_].troops - troopsBefore;
    EXPECT_GE(back, 300 * 90 / 100 + 100 * 80 / 100);
    EXPECT_LE(back, 300 * 95 / 100 + 100 * 90 / 100);
    EXPECT_EQ(castles[target_].troops, 2000 + 400);
    EXPECT_EQ(Sound(), "");
}

TEST_F(WarOutcomeTest, AnUnownedCastleFallsWithoutABattle) {
    // Unlike the other tests, the war is built from nothing: only unit 1 is seated and the target
    // belongs to house 0.
    std::memset(battleUnits, 0, sizeof battleUnits);
    const int empty = world_.AddCastle(0, scaleSmall, 50, 50);
    warState = WarState{};
    warState.battleCastle = empty;
    warState.attackerHouse = attacker_;
    warState.attackerCommanderUnit = Seat(1, 0, sideAttacker, general_);
    houses[attacker_].castleCount = 1;

    const HouseRelation towardsNoHouse = houseRelations[attacker_][0];
    // With no defending house, no battle is set up: the state jumps straight to the outcome as an
    // attacker win.
    BeginCastleAttack();
    EXPECT_EQ(uiState.mainState, GameState::warOutcome);
    EXPECT_EQ(warState.result, resultAttackerWon);
    // House 0 is no house: nobody's friendship with it changes.
    EXPECT_EQ(std::memcmp(&houseRelations[attacker_][0], &towardsNoHouse, sizeof towardsNoHouse), 0);
    ResolveWarOutcome();

    EXPECT_EQ(castles[empty].house, attacker_);
    // House 0's castle count stays 0 after it loses the castle.
    EXPECT_EQ(houses[0].castleCount, 0);
    EXPECT_EQ(Sound(), "");
}

TEST_F(WarOutcomeTest, ACastleNobodyCanDefendIsGivenUpAndFriendshipSinks) {
    struct Case {
        int friendship, after;
    };
    // Friendship before and after: 45 becomes 35, 30 stays 30, 15 becomes 13, 200 becomes 40. Only
    // the attacker's side is set, yet both directions must end at the same value.
    for (const Case& c : {Case{45, 35}, Case{30, 30}, Case{15, 13}, Case{200, 40}}) {
        SCOPED_TRACE(c.friendship);
        // Restarts the world for each case; the loop body then empties every unit again.
        SetUp();
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState.attackerCommanderUnit = Seat(1, 0, sideAttacker, general_);
        warState.defenderCommanderUnit = 0;
        warState.result = resultRunning;
        // Nobody stands in the castle and it has no soldiers to send out.
        persons[foe_].location = persons[foe_].homeCastle = retreat_;
        persons[aide_].location = persons[aide_].homeCastle = retreat_;
        castles[target_].lord = 0;
        castles[retreat_].lord = foe_;
        castles[target_].troops = 0;
        // Public order 10 falls to 0 when the castle is given up.
        castles[target_].publicOrder = 10;
        houseRelations[attacker_][defender_].friendship = c.friendship;
        RecountWorld();

        BeginCastleAttack();

        EXPECT_EQ(houseRelations[attacker_][defender_].friendship, c.after);
        EXPECT_EQ(houseRelations[defender_][attacker_].friendship, c.after);
        EXPECT_EQ(castles[target_].publicOrder, 0);
        EXPECT_EQ(warState.result, resultAttackerWon);
        EXPECT_EQ(uiState.mainState, GameState::warOutcome);
        ResolveWarOutcome();
        EXPECT_EQ(castles[target_].house, attacker_);
        EXPECT_EQ(Sound(), "");
    }
}

// With no defender's unit seated and both defenders holding 500 troops, the computer defends in
// either kind of war. Only the house war meets the attacker in a field battle (fieldBattle 1); the
// uprising goes straight to a siege. Both end in battle setup with a defender commander unit
// chosen and the background kept at 1.
TEST_F(WarOutcomeTest, AComputerDefenceOfAHouseWarAlwaysInterceptsAndAnUprisingNever) {
    for (int kind : {int(warHouseWar), int(warUprising)}) {
        SCOPED_TRACE(kind);
        SetUp();
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState.attackerCommanderUnit = Seat(1, 0, sideAttacker, general_);
        warState.defenderCommanderUnit = 0;
        warState.warKind = kind;
        warState.result = resultRunning;
        persons[foe_].troops = persons[aide_].troops = 500;
        // Asks the interception question rather than skipping it.
        settings.noInterceptQuestion = 0;

        BeginCastleAttack();

        EXPECT_EQ(uiState.mainState, GameState::battleSetup);
        EXPECT_EQ(warState.fieldBattle, kind == warHouseWar ? 1 : 0);
        EXPECT_EQ(warState.background, 1);
        EXPECT_GT(warState.defenderCommanderUnit, 0);
    }
}

// An attack whose commander's unit is none never reaches the battle map:
// every battle set up has both sides' commander units.
TEST_F(WarOutcomeTest, AnAttackWithoutACommanderUnitGoesStraightToTheOutcome) {
    // 0 and one past the last unit are both out of range. The state still moves to the outcome,
    // but the result stays running.
    for (int unit : {0, kLastBattleUnit + 1}) {
        SCOPED_TRACE(unit);
        SetUp();
        warState.attackerCommanderUnit = unit;
        warState.result = resultRunning;
        uiState.mainState = GameState::enemyAttack;
        BeginCastleAttack();
        EXPECT_EQ(uiState.mainState, GameState::warOutcome);
        EXPECT_EQ(warState.result, resultRunning);
    }
}

// A taken castle's corps commander follows the acting person's status when
// he serves the winning house; a castle won while someone of another house
// acts (an uprising, a power's army) is ruled by its new house directly.
TEST_F(WarOutcomeTest, ATakenCastlesCorpsCommanderFollowsTheWinningActorsStatus) {
    struct Case {
        const char* what;
        bool ofWinners;
        int status;
        bool underCorps;  // his castle belongs to a corps
        int expected;     // 0 none, 1 the actor, 2 his castle's corps commander
    };
    const Case cases[] = {
        {"the winning daimyo rules it directly", true, statusDaimyo, false, 0},
        {"the winning corps commander takes it into his corps", true, statusCorpsCommander, false, 1},
        {"a winning castle lord: his castle's corps", true, statusCastleLord, true, 2},
        {"a winning retainer: his castle's corps", true, statusRetainer, true, 2},
        {"an outsider corps commander: ruled directly", false, statusCorpsCommander, false, 0},
        {"an outsider castle lord under a corps: ruled directly", false, statusCastleLord, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const int third = world_.AddHouse("三輪");
        const int house = c.ofWinners ? attacker_ : third;
        const int home = world_.AddCastle(house, scaleMedium, 300, 0, "月見城");
        const int actor = world_.AddPerson(house, home, c.status);
        const int commander = world_.AddPerson(house, home, statusCorpsCommander);
        // The actor's home castle belongs to the separate corps commander when underCorps is set.
        // Otherwise it belongs to the actor himself if he is a corps commander, or to no one.
        castles[home].corpsCommander = c.underCorps ? commander : (c.status == statusCorpsCommander ? actor : 0);
        ASSERT_EQ(persons[actor].status, c.status);
        uiState.actingPerson = actor;
        // For an outsider, an uprising takes the castle, so the actor is not of the winning house.
        if (!c.ofWinners) {
            warState.warKind = warUprising;
            warState.attackerHouse = kUprisingHouse;
        }
        warState.result = resultAttackerWon;

        CaptureCastle();

        const int expected[] = {0, actor, commander};
        EXPECT_EQ(castles[target_].house, c.ofWinners ? attacker_ : kUprisingHouse);
        EXPECT_EQ(castles[target_].corpsCommander, expected[c.expected]);
    }
}

// Giving 青葉城 to the attacker and clearing the retreat castle leaves the defender no castle once
// 黒岩城 falls. Every member of the house becomes houseless. The aide takes a grudge against the
// victor, while the admirer, with mutual affinity 100, takes none.
TEST_F(WarOutcomeTest, AHouseThatLosesItsLastCastleIsDestroyed) {
    castles[retreat_].house = attacker_;
    warState.retreatCastle = 0;
    const int admirer = world_.AddPerson(defender_, target_, statusRetainer, {.superior = foe_});
    affinity[admirer][general_] = affinity[general_][admirer] = 100;
    RecountWorld();
    warState.result = resultAttackerWon;

    ResolveWarOutcome();

    EXPECT_EQ(houses[defender_].head, 0);
    for (int p : {foe_, aide_, admirer}) EXPECT_EQ(persons[p].house, 0) << p;
    EXPECT_EQ(persons[aide_].grudgeTarget, general_);
    EXPECT_EQ(persons[admirer].grudgeTarget, 0);
    EXPECT_EQ(castles[target_].house, attacker_);
    EXPECT_EQ(Sound(), "");
}

TEST_F(WarOutcomeTest, AWonFieldBattleBecomesASiegeWithTheSameUnits) {
    // Slot 1 was routed and slot 2 is gone. Only the routed one comes back, with 300 + 100
    // soldiers, no wounded, no days to arrive, and morale and cap raised from 40 to 50.
    Seat(1, 1, sideAttacker, 0, slotRouted);
    Seat(1, 2, sideAttacker, 0, slotGone);
    battleUnits[1].slot[1].daysToArrive = 99;
    warState.fieldBattle = 1;
    warState.attackerBaseCell = 40;
    warState.result = resultFieldBattleWon;

    ResolveWarOutcome();

    const OfficerSlot& back = battleUnits[1].slot[1];
    EXPECT_EQ(back.status, slotOnField);
    EXPECT_EQ(back.soldiers, 400);
    EXPECT_EQ(back.wounded, 0);
    EXPECT_EQ(back.daysToArrive, 0);
    EXPECT_EQ(back.morale, 50);
    EXPECT_EQ(back.moraleCap, 50);
    EXPECT_EQ(battleUnits[1].slot[2].status, slotGone);
    EXPECT_EQ(battleUnits[2].slot[0].officer, foe_);
    EXPECT_EQ(warState.fieldBattle, 0);
    EXPECT_EQ(warState.attackerBaseCell, 0);
    EXPECT_EQ(warState.result, resultFieldBattleWon);  // the set-up keeps the battle's music for the siege
    EXPECT_EQ(uiState.mainState, GameState::battleSetup);
    // Only the world is checked: the war tables are meant to stay filled for the siege.
    EXPECT_EQ(CheckWorldInvariants(), "");
}

// Called directly, without resolving the war. The commander's gold rises by 400, while the
// captures above pay 200 through ResolveWarOutcome without staff. His staff gain merit, the foe
// regains his slot's 400 men, and the gone irregular of the uprising's unit dies.
TEST_F(WarOutcomeTest, TheWinningCommanderIsPaidForHisStaffAndAFallenIrregularDiesToo) {
    const int staff1 = world_.AddPerson(attacker_, origin_, statusRetainer, {.superior = general_});
    const int staff2 = world_.AddPerson(attacker_, origin_, statusRetainer, {.superior = general_});
    battleUnits[1].slot[0].staff1 = staff1;
    battleUnits[1].slot[0].staff2 = staff2;
    const int irregular = world_.AddPerson(0, target_, statusMasterless);
    Seat(4, 0, sideDefender, irregular, slotGone);
    battleUnits[4].slot[0].house = kUprisingHouse;
    const int goldBefore = persons[general_].gold;
    const int meritBefore = persons[staff1].merit;

    ApplyBattleCasualties(sideAttacker);

    EXPECT_EQ(persons[general_].gold, goldBefore + 400);
    EXPECT_GT(persons[staff1].merit, meritBefore);
    EXPECT_EQ(persons[irregular].state, personDead);
    EXPECT_EQ(persons[foe_].troops, 400);
}

TEST_F(WarOutcomeTest, AnOfficerInASlotNoLongerInUseStillTakesHisSoldiersBack) {
    const int idle = world_.AddPerson(defender_, target_, statusRetainer, {.superior = foe_});
    // Status slotEmpty, yet the seated officer still gets his 300 + 100 back and stays active.
    Seat(5, 0, sideDefender, idle, slotEmpty);
    const int troopsBefore = persons[idle].troops;

    ApplyBattleCasualties(sideAttacker);

    EXPECT_EQ(persons[idle].troops, troopsBefore + 400);
    EXPECT_EQ(persons[idle].state, personActive);
}

TEST_F(WarOutcomeTest, ACastleWhoseLordCameOverFollowsThePolicyOfTheVictorsCastle) {
    // 黒岩城's lord went over to 鷲尾 in the battle and brought his castle along.
    const int turncoat = world_.AddPerson(attacker_, target_, statusCastleLord, {.superior = general_});
    RecountWorld();
    castles[target_].lord = turncoat;
    castles[target_].house = attacker_;
    castles[target_].corpsCommander = 0;
    castles[origin_].corpsCommander = 0;
    // The taken castle's own policy is free and the victor's origin castle's is defend. Both
    // castles are ruled directly, so the policy is taken from the origin castle.
    castles[target_].policy = policyFree;
    castles[origin_].policy = policyDefend;
    warState.result = resultAttackerWon;

    CaptureCastle();

    EXPECT_EQ(warState.castleLordJoinedAttacker, 1);
    EXPECT_EQ(castles[target_].lord, turncoat);
    EXPECT_EQ(castles[target_].policy, policyDefend);
}

// An uprising takes 黒岩城 while a retainer of a third house is acting: the
// castle, ruled directly like his own, takes up his castle's policy.
TEST_F(WarOutcomeTest, ACastleTakenWhileAnOutsiderActsFollowsThePolicyOfHisCastle) {
    const int third = world_.AddHouse("三輪");
    const int home = world_.AddCastle(third, scaleMedium, 300, 0, "月見城");
    const int outsider = world_.AddPerson(third, home, statusRetainer);
    RecountWorld();
    castles[home].corpsCommander = 0;
    castles[home].policy = policyDefend;
    castles[target_].corpsCommander = 0;
    castles[target_].policy = policyFree;
    uiState.actingPerson = outsider;
    warState.warKind = warUprising;
    warState.attackerHouse = kUprisingHouse;
    warState.result = resultAttackerWon;

    CaptureCastle();

    EXPECT_EQ(castles[target_].house, kUprisingHouse);
    EXPECT_EQ(castles[target_].corpsCommander, 0);
    EXPECT_EQ(castles[target_].policy, policyDefend);
}

// Taken while nobody acts, the castle keeps its own policy.
TEST_F(WarOutcomeTest, ACastleTakenWhileNobodyActsKeepsItsPolicy) {
    // With no acting person, no castle lends its policy, so policyFree stays.
    castles[target_].corpsCommander = 0;
    castles[target_].policy = policyFree;
    uiState.actingPerson = 0;
    warState.warKind = warUprising;
    warState.attackerHouse = kUprisingHouse;
    warState.result = resultAttackerWon;

    CaptureCastle();

    EXPECT_EQ(castles[target_].house, kUprisingHouse);
    EXPECT_EQ(castles[target_].policy, policyFree);
}

// Both fames start at 1000. The same three pairs apply to whoever wins: +130/−50 between equals,
// +170/−80 when the smaller house wins, +100/−30 when the larger does. Sizes are counted after a
// capture and as they stand after a repulse. For example, in the repulse of the larger house the
// attacker holds 3 castles against 2, so the defender gains 170.
TEST_F(WarOutcomeTest, TheHousesFameMovesByTheWinnerAndTheRelativeSizes) {
    struct Case {
        const char* what;
        int result, attackerExtra, defenderExtra, attackerGain, defenderGain;
    };
    // 鷲尾 holds 1 castle and 葛城 2 before the battle; a capture counts 葛城 one castle less.
    const Case cases[] = {
        {"capture between equals", resultAttackerWon, 0, 0, 130, -50},
        {"capture by the smaller house", resultAttackerWon, 0, 1, 170, -80},
        {"capture by the larger house", resultAttackerWon, 2, 0, 100, -30},
        {"repulse of the larger house", resultDefenderWon, 2, 0, -80, 170},
        {"repulse of the smaller house", resultDefenderWon, 0, 0, -30, 100},
        {"repulse between equals", resultDefenderWon, 1, 0, -50, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int i = 0; i < c.attackerExtra; ++i) world_.AddCastle(attacker_, scaleSmall, 300 + 10 * i, 300);
        for (int i = 0; i < c.defenderExtra; ++i) world_.AddCastle(defender_, scaleSmall, 500 + 10 * i, 300);
        RecountWorld();
        houses[attacker_].fame = houses[defender_].fame = 1000;
        warState.result = c.result;
        // The fame change comes from CaptureCastle or RepelAttack alone, so each is called
        // directly.
        if (c.result == resultAttackerWon) {
            CaptureCastle();
        } else {
            RepelAttack();
        }
        EXPECT_EQ(houses[attacker_].fame, 1000 + c.attackerGain);
        EXPECT_EQ(houses[defender_].fame, 1000 + c.defenderGain);
    }
}

TEST_F(WarOutcomeTest, ThePlayerFallenWithoutHeirEndsTheGameAfterTheWar) {
    world_.SetPlayer(aide_);
    // Slot 1 of unit 2 is the aide's. With status gone he dies even though his side won, and as
    // the player without an heir he ends the game.
    battleUnits[2].slot[1].status = slotGone;
    warState.result = resultDefenderWon;

    ResolveWarOutcome();

    EXPECT_EQ(persons[aide_].state, personDead);
    EXPECT_EQ(uiState.mainState, GameState::playerDeathEnding);
}

TEST_F(WarOutcomeTest, TheRetreatPrefersADirectlyRuledCastleThenTheLowestLordThenTheNearest) {
    // The corps castle at x 110 is the nearest to 黒岩城, yet 青葉城 at 200 is chosen over it and over
    // the other directly ruled castle at 900. Once 青葉城 gets a castle lord, the lordless castle at
    // 900 wins despite its distance.
    const int corpsCastle = world_.AddCastle(defender_, scaleMedium, 110, 0);
    const int commander = world_.AddPerson(defender_, corpsCastle, statusCorpsCommander, {.superior = foe_});
    world_.AssignCorps(corpsCastle, commander);
    const int far = world_.AddCastle(defender_, scaleMedium, 900, 0);
    EXPECT_EQ(FindRetreatCastle(target_), retreat_);
    const int lordly = world_.AddPerson(defender_, retreat_, statusCastleLord, {.superior = foe_});
    (void)lordly;
    EXPECT_EQ(FindRetreatCastle(target_), far);
}

// Unit 2, led by the daimyo's aide, is beaten and faces the attacking daimyo who bears the
// officer a grudge: a captive is never won over here, so he dies.
class CaptureTest : public WarOutcomeTest {
public:
    // Without recruiting, and with the captor's grudge against the aide, a taken captive dies, so
    // death marks a capture. Slot 1 of unit 2 is emptied and the aide moves into slot 0 as the
    // unit's leader.
    void SetUp() override {
        WarOutcomeTest::SetUp();
        gameHeader.captiveRecruitRate = rateNone;
        persons[general_].grudgeTarget = aide_;
        warState.result = resultAttackerWon;
        battleUnits[2].slot[1] = OfficerSlot{};
        battleUnits[2].slot[0].officer = aide_;
    }
    // Fixes the next draw in 0..3999 to the given value before handling captives. The return is
    // true when the aide died, that is, was captured.
    bool Captured(int draw) {
        SeedNextDraw(4000, draw);
        HandleCapturedPersons();
        return persons[aide_].state == personDead;
    }
};

TEST_F(CaptureTest, EveryRuleAndRateHasItsChance) {
    struct Case {
        const char* what;
        int rate, martialArts, soldiers;
        bool ownHouse;
        int chance;  // in 4000
    };
    const Case cases[] = {
        {"always, 7000 soldiers", rateAlways, 50, 7000, false, 2999},
        {"normal, martial arts 200, 500 soldiers", rateNormal, 200, 500, false, 0},
        {"never", rateNone, 0, 0, false, 0},
        {"a turncoat of the captor's house", rateAlways, 50, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Draw chance − 1 must capture and draw chance must not. For a chance of 0, only draw 0 is
        // tried, and it must not capture.
        for (int draw : {c.chance - 1, c.chance}) {
            if (draw < 0) continue;
            SetUp();
            gameHeader.captureRate = c.rate;
            persons[aide_].martialArts = c.martialArts;
            battleUnits[2].slot[0].soldiers = c.soldiers;
            if (c.ownHouse) persons[aide_].house = attacker_;
            EXPECT_EQ(Captured(draw), draw < c.chance) << draw;
        }
    }
}

// Even at the lowest draw under the always rule she is not killed. The captor's affinity towards
// her rises by 15, and she comes to know him.
TEST_F(CaptureTest, AComputerCaptorNeverExecutesAWomanAndReleasesHerInstead) {
    gameHeader.captureRate = rateAlways;
    persons[aide_].sex = sexFemale;
    const int before = affinity[general_][aide_];
    EXPECT_FALSE(Captured(0));
    EXPECT_EQ(affinity[general_][aide_], before + 15);
    EXPECT_EQ(acquaintance[aide_][general_], 1);
}

TEST_F(CaptureTest, TheComputersExecutionChanceWeighsNotorietyFameAndAffinity) {
    struct Case {
        const char* what;
        int notoriety, fame, affinity, chance;  // in 1001
    };
    const Case cases[] = {
        {"liked well enough", 0, 0, 100, 0},
        {"disliked", 0, 0, 40, 100},  // 100 - 40 + (50 - 40) x 4
        {"notorious and liked", 5000, 0, 60, 240},  // 10000 / 50 - 60 + 100
        {"famous and disliked", 0, 2500, 0, 250},  // -2500 / 50 + 100 + 50 x 4
    };
    // With no grudge, the fate comes from the chance alone: draws below it die, the rest are
    // released.
    persons[general_].grudgeTarget = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int draw : {c.chance - 1, c.chance}) {
            if (draw < 0) continue;
            persons[aide_].state = personActive;
            persons[aide_].notoriety = c.notoriety;
            persons[aide_].fame = c.fame;
            affinity[general_][aide_] = affinity[aide_][general_] = c.affinity;
            SeedNextDraw(1001, draw);
            EXPECT_EQ(DecideCaptiveFateAi(general_, aide_), draw < c.chance ? captiveDies : captiveReleased) << draw;
        }
    }
}

TEST_F(CaptureTest, UnderTheAlwaysRuleACaptiveIsWonOverUnlessHeIsHisLordsWife) {
    gameHeader.captiveRecruitRate = rateAlways;
    persons[general_].grudgeTarget = 0;
    // At affinity 60 under the always rule he is won over. Making him the foe's spouse in both
    // directions turns the same offer down.
    affinity[aide_][general_] = affinity[general_][aide_] = 60;
    EXPECT_EQ(PersuadeCaptive(general_, aide_), 1);
    persons[aide_].spouse = foe_;
    persons[foe_].spouse = aide_;
    EXPECT_EQ(PersuadeCaptive(general_, aide_), 0);
}

TEST_F(CaptureTest, ADaimyoIsNeverWonOverByASmallerHouse) {
    gameHeader.captiveRecruitRate = rateAlways;
    affinity[foe_][general_] = affinity[general_][foe_] = 60;
    // A captor with 1 castle against the daimyo's 2 fails. With 3 against 2 he succeeds.
    houses[attacker_].castleCount = 1;
    houses[defender_].castleCount = 2;
    EXPECT_EQ(PersuadeCaptive(general_, foe_), 0);
    houses[attacker_].castleCount = 3;
    EXPECT_EQ(PersuadeCaptive(general_, foe_), 1);
}

// A masterless captive's lord is no one: person 0, the nameless officer. His
// feeling towards him and that officer's fame and notoriety weigh on the
// resistance as a lord's would, with nowhere to escape to and with a castle
// to go back to.
TEST_F(CaptureTest, AMasterlessCaptiveWeighsHisLordNoOneLikeAnyLord) {
    struct Case {
        const char* what;
        int towardsNobody, fame, notoriety;
        int escape;  // the war's result: 0 nowhere to go, a repulse leaves his castle
        int extra;   // the resistance added over a feeling of 0 and no fame
    };
    const Case cases[] = {
        {"indifferent", 50, 0, 0, resultRunning, 50},
        {"indifferent, with a castle to go back to", 50, 0, 0, resultDefenderWon, 100},
        {"devoted: as much again, less the hundred for nowhere to go", 100, 0, 0, resultRunning, 0},
        {"a famous nobody", 0, 1000, 0, resultRunning, 10},
        {"a notorious nobody", 0, 0, 500, resultRunning, -10},
    };
    gameHeader.captiveRecruitRate = rateNormal;
    persons[general_].grudgeTarget = 0;
    const int captive = aide_;
    // With superior 0 and masterless status, person 0 stands as his lord.
    persons[captive].superior = 0;
    persons[captive].status = statusMasterless;
    affinity[captive][general_] = 60;
    affinity[general_][captive] = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warState.result = c.escape;
        // The least politics that wins him over with no feeling towards no
        // one (below 0 where the other terms are in the captor's favour).
        affinity[captive][0] = 0;
        persons[0].fame = persons[0].notoriety = 0;
        int least = -3000;
        while (least < 3000 && (persons[general_].politics = least, PersuadeCaptive(general_, captive)) == 0) ++least;
        ASSERT_GT(least, -3000);
        ASSERT_LT(least, 3000);
        affinity[captive][0] = c.towardsNobody;
        persons[0].fame = c.fame;
        persons[0].notoriety = c.notoriety;
        // One below the threshold plus the case's extra must fail, and the threshold plus extra
        // must succeed. This pins the added resistance exactly: for example, an indifferent 50
        // with a castle to return to needs 100 more politics.
        persons[general_].politics = least + c.extra - 1;
        EXPECT_EQ(PersuadeCaptive(general_, captive), 0);
        persons[general_].politics = least + c.extra;
        EXPECT_EQ(PersuadeCaptive(general_, captive), 1);
    }
}

}  // namespace
