// Officers going over to the enemy: who may be tempted and when, the draw,
// and what changes sides when a leader or a member turns.
#include "battle/betrayal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "battle/battle_end.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_beats.h"
#include "tests/driver/test_sounds.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

using testing_support::CheckWorldInvariantsMidTurn;
using testing_support::TestWorld;

// 鷲尾 (one castle) attacks 葛城 (21 castles) with a tenth of its soldiers.
// Unit 3 is led by a tempted retainer of the attacking lord: ambitious, of
// little fidelity and no affinity to his master, thinking of his house's
// prospects, so that his score runs far past the cap of 50.
class BetrayalTest : public ::testing::Test {
public:
    void SetUp() override {
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        warState.background = 1;
        MakeOpenFieldMap(0);
        own_ = world_.AddHouse("鷲尾");
        rival_ = world_.AddHouse("葛城");
        home_ = world_.AddCastle(own_, scaleLarge, 800, 200);
        target_ = world_.AddCastle(rival_, scaleLarge, 200, 200);
        houses[own_].castleCount = 1;
        houses[rival_].castleCount = 21;
        lord_ = world_.AddPerson(own_, home_, statusDaimyo);
        rivalLord_ = world_.AddPerson(rival_, target_, statusDaimyo);
        warState.attackerLord = lord_;
        warState.defenderLord = rivalLord_;
        warState.daysElapsed = 3;
        warState.attackerSoldiers = 100;
        warState.defenderSoldiers = 1000;
        warState.attackerCommanderUnit = Unit(1, sideAttacker, lord_, 30);
        warState.defenderCommanderUnit = Unit(2, sideDefender, rivalLord_, 40);
        traitor_ = Tempted(lord_);
        Unit(3, sideAttacker, traitor_, 100);
    }
    int Tempted(int master) {
        const int p = world_.AddPerson(own_, home_, statusRetainer, {.superior = master, .politics = 80});
        persons[p].ambition = 10;
        persons[p].fidelity = 1;
        persons[p].rewardBias = 1;
        affinity[p][master] = 0;
        return p;
    }
    int Unit(int unit, int side, int officer, int cell) {
        Seat(unit, 0, side, officer, slotOnField);
        battleUnits[unit].slot[0].cell = cell;
        battleMap[cell].occupant = unit;
        return unit;
    }
    void Seat(int unit, int slot, int side, int officer, int status) {
        OfficerSlot& s = battleUnits[unit].slot[slot];
        s.officer = officer;
        s.side = side;
        s.house = side == sideAttacker ? own_ : rival_;
        s.originCastle = side == sideAttacker ? home_ : target_;
        s.soldiers = 100;
        s.status = status;
        s.cell = battleUnits[unit].slot[0].cell;
    }
    // A child of the parent, kin to him and to the parent's own kin.
    int ChildOf(int parent, int birthYear) {
        const int c = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_, .birthYear = birthYear});
        persons[c].father = parent;
        for (int k : {parent, lord_}) kinship[c][k] = kinship[k][c] = 1;
        return c;
    }
    TestWorld world_;
    int own_ = 0, rival_ = 0, home_ = 0, target_ = 0, lord_ = 0, rivalLord_ = 0, traitor_ = 0;
};

TEST_F(BetrayalTest, WhoMayBeTemptedAndHowFar) {
    struct Case {
        const char* what;
        std::function<void(BetrayalTest&)> set;
        int bonus;
        bool betrays;
    };
    const std::vector<Case> cases = {
        {"tempted past the cap", [](BetrayalTest&) {}, 0, true},
        {"day 2 of the battle", [](BetrayalTest&) { warState.daysElapsed = 2; }, 0, false},
        {"a castle lord", [](BetrayalTest& t) { persons[t.traitor_].status = statusCastleLord; }, 30, false},
        {"the player's person", [](BetrayalTest& t) { gameHeader.playerPerson = t.traitor_; }, 0, false},
        {"fidelity 10, affinity 50, no bonus",
         [](BetrayalTest& t) { persons[t.traitor_].fidelity = 10; affinity[t.traitor_][t.lord_] = 50; }, 0, false},
        {"fidelity 10, affinity 50, the garrison skill's bonus",
         [](BetrayalTest& t) { persons[t.traitor_].fidelity = 10; affinity[t.traitor_][t.lord_] = 50; }, 30, true},
        {"cold to the enemy's head", [](BetrayalTest& t) { affinity[t.traitor_][t.rivalLord_] = 29; }, 0, false},
        {"the enemy holds no castle", [](BetrayalTest& t) { houses[t.rival_].castleCount = 0; }, 0, false},
        // The heirs of his master never go over.
        {"the master's only son",
         [](BetrayalTest& t) {
             persons[t.traitor_].father = t.lord_;
             kinship[t.traitor_][t.lord_] = kinship[t.lord_][t.traitor_] = 1;
         },
         0, false},
        {"a younger son",
         [](BetrayalTest& t) {
             t.ChildOf(t.lord_, 1520);
             persons[t.traitor_].father = t.lord_;
             kinship[t.traitor_][t.lord_] = kinship[t.lord_][t.traitor_] = 1;
         },
         0, true},
        {"the son of the master's dead heir",
         [](BetrayalTest& t) {
             const int heir = t.ChildOf(t.lord_, 1510);
             persons[heir].injury = injuryDead;
             persons[t.traitor_].father = heir;
             for (int k : {heir, t.lord_}) kinship[t.traitor_][k] = kinship[k][t.traitor_] = 1;
         },
         0, false},
        {"the son of the master's younger son",
         [](BetrayalTest& t) {
             t.ChildOf(t.lord_, 1500);
             const int younger = t.ChildOf(t.lord_, 1510);
             persons[t.traitor_].father = younger;
             for (int k : {younger, t.lord_}) kinship[t.traitor_][k] = kinship[k][t.traitor_] = 1;
         },
         0, true},
    };
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        c.set(*this);
        const int score = ComputeBetrayalScore(3, 0, c.bonus);
        if (c.betrays) {
            EXPECT_GT(score, 0) << c.what;
            EXPECT_LE(score, 50) << c.what;
        } else {
            EXPECT_EQ(score, 0) << c.what;
        }
    }
    world_ = TestWorld();
    SetUp();
    EXPECT_EQ(ComputeBetrayalScore(3, 0, 0), 50) << "capped";
}

TEST_F(BetrayalTest, TheSeededDrawDecidesOneInTwoAtTheCap) {
    int turned = 0, stayed = 0;
    for (int seed = 977; seed <= 24 * 977; seed += 977) {
        world_ = TestWorld();
        SetUp();
        KitSrand(seed);
        const bool expected = KitRand() % 2001 < 20 * ComputeBetrayalScore(3, 0, 0);
        KitSrand(seed);
        CheckBetrayal(3, 0, 0);
        const bool went = battleUnits[3].slot[0].side == sideDefender;
        EXPECT_EQ(went, expected) << "seed " << seed;
        EXPECT_EQ(persons[traitor_].house, went ? rival_ : own_) << "seed " << seed;
        (went ? turned : stayed) += 1;
    }
    EXPECT_GT(turned, 0);
    EXPECT_GT(stayed, 0);
    // Before the third day no seed tempts him, nor a commander unit's leader.
    for (int seed = 1; seed <= 24; ++seed) {
        world_ = TestWorld();
        SetUp();
        warState.daysElapsed = 2;
        KitSrand(seed);
        CheckUnitBetrayals(3);
        warState.daysElapsed = 3;
        battleUnits[1].slot[1] = battleUnits[3].slot[0];
        KitSrand(seed);
        CheckUnitBetrayals(1);
        EXPECT_EQ(battleUnits[3].slot[0].side, sideAttacker) << "seed " << seed;
        EXPECT_EQ(battleUnits[1].slot[1].side, sideAttacker) << "seed " << seed;
    }
}

// A loyal officer put to the test still uses up his draw; one never tested
// (before the third day) uses none, so the draws after it are unchanged.
TEST_F(BetrayalTest, EveryTestedOfficerDrawsOnceEvenWithNoChanceToTurn) {
    struct Case {
        const char* what;
        int daysElapsed, draws;
    };
    for (const Case& c : {Case{"tested, too loyal to turn", 3, 1}, Case{"not tested before day 3", 2, 0}}) {
        SCOPED_TRACE(c.what);
        world_ = TestWorld();
        SetUp();
        persons[traitor_].fidelity = 10;
        affinity[traitor_][lord_] = 50;
        warState.daysElapsed = c.daysElapsed;
        ASSERT_EQ(ComputeBetrayalScore(3, 0, 0), 0);
        KitSrand(4242);
        for (int k = 0; k < c.draws; ++k) KitRand();
        const int expected = KitRand();
        KitSrand(4242);
        CheckBetrayal(3, 0, 0);
        EXPECT_EQ(KitRand(), expected);
        EXPECT_EQ(battleUnits[3].slot[0].side, sideAttacker);
    }
}

// Unit 3: the traitor leads; slot 1 an auxiliary lent by the attacking lord;
// slot 2 fell, slot 3 fled; slot 4 a member of his own.
TEST_F(BetrayalTest, ALeaderTakesHisUnitOverButTheLoyalAuxiliaryAndTheFallenStay) {
    const int aux = world_.AddPerson(own_, home_, statusRetainer, {.superior = traitor_});
    persons[aux].dispatchingMaster = lord_;
    int fallen[2], member = 0;
    Seat(3, 1, sideAttacker, aux, slotOnField);
    for (int i = 0; i < 2; ++i) {
        fallen[i] = world_.AddPerson(own_, home_, statusRetainer, {.superior = traitor_});
        Seat(3, 2 + i, sideAttacker, fallen[i], i == 0 ? slotGone : slotRouted);
    }
    member = world_.AddPerson(own_, home_, statusRetainer, {.superior = traitor_});
    Seat(3, 4, sideAttacker, member, slotOnField);
    for (int p : {traitor_, member, aux, fallen[0]}) persons[p].duty = dutyGuard;
    DefectWholeUnit(3, 0);

    for (int slot : {0, 4}) {
        EXPECT_EQ(battleUnits[3].slot[slot].side, sideDefender) << slot;
        EXPECT_EQ(battleUnits[3].slot[slot].house, rival_) << slot;
        EXPECT_EQ(battleUnits[3].slot[slot].defected, 1) << slot;
    }
    EXPECT_EQ(persons[traitor_].house, rival_);
    EXPECT_EQ(persons[traitor_].superior, rivalLord_);
    EXPECT_EQ(persons[member].house, rival_);
    // The turncoats bring no magistrate duty into the house they go over to;
    // those who stay keep theirs.
    EXPECT_EQ(persons[traitor_].duty, dutyNone);
    EXPECT_EQ(persons[member].duty, dutyNone);
    EXPECT_EQ(persons[fallen[0]].duty, dutyGuard);
    EXPECT_EQ(persons[aux].duty, dutyGuard);
    for (int i = 0; i < 2; ++i) {
        const OfficerSlot& s = battleUnits[3].slot[2 + i];
        EXPECT_EQ(s.status, i == 0 ? slotGone : slotRouted) << i;
        EXPECT_EQ(s.side, sideAttacker) << i;
        EXPECT_EQ(s.house, own_) << i;
        EXPECT_EQ(s.defected, 0) << i;
        EXPECT_EQ(persons[fallen[i]].house, own_) << i;
    }
    // The auxiliary forms the first free unit on his old side, under his
    // own master again, next to the traitors.
    EXPECT_EQ(battleUnits[3].slot[1].status, slotEmpty);
    const OfficerSlot& split = battleUnits[4].slot[0];
    EXPECT_EQ(split.officer, aux);
    EXPECT_EQ(split.status, slotOnField);
    EXPECT_EQ(split.side, sideAttacker);
    EXPECT_EQ(persons[aux].house, own_);
    EXPECT_EQ(persons[aux].superior, lord_);
    EXPECT_EQ(persons[aux].dispatchingMaster, 0);
    EXPECT_EQ(battleMap[split.cell].occupant, 4);
    EXPECT_NE(split.cell, 100);
}

// An auxiliary, or a staff officer, lent by one who died or went masterless
// earlier in the turn has no master to stay loyal to: he turns with the man
// he serves, as that man's own followers do, and the leader needs no unit
// for him. One lent by a lender gone over to another house stays loyal and
// goes back to him, and so into that house when the posts are next settled.
// The player may be the auxiliary or the lender.
TEST_F(BetrayalTest, AnAuxiliaryWhoseLenderHasLeftTheHouseTurnsWithTheManHeServes) {
    enum Player { nobody, theAux, theLender };
    enum Turn { theLeader, aMember, theLeaderWithNoUnitFree };
    struct Case {
        const char* what;
        TestWorld::Departure how;
        Turn turn;
        Player player;
    };
    const Case cases[] = {
        {"the leader turns; the lender died", TestWorld::departDied, theLeader, nobody},
        {"the leader turns; the lender went masterless", TestWorld::departWentMasterless, theLeader, nobody},
        {"the leader turns; the player's lender went masterless", TestWorld::departWentMasterless, theLeader,
         theAux},
        {"the leader turns; the player lent him and went masterless", TestWorld::departWentMasterless,
         theLeader, theLender},
        {"the leader turns with no unit free; the lender died", TestWorld::departDied,
         theLeaderWithNoUnitFree, nobody},
        {"a member turns; his man's lender went masterless", TestWorld::departWentMasterless, aMember,
         nobody},
        {"a member turns; the player, his man, lent by one who died", TestWorld::departDied, aMember, theAux},
        {"the leader turns; the lender went over", TestWorld::departWentOver, theLeader, nobody},
        {"a member turns; his man's lender went over", TestWorld::departWentOver, aMember, nobody},
    };
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int third = world_.AddHouse("白鷺");
        const int thirdSeat = world_.AddCastle(third, scaleMedium, 500, 500);
        world_.AddPerson(third, thirdSeat, statusDaimyo);
        const int lender = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
        // A member turns with his own men; the leader with the whole unit.
        const int turncoat = c.turn == aMember ? Tempted(traitor_) : traitor_;
        if (c.turn == aMember) Seat(3, 1, sideAttacker, turncoat, slotOnField);
        // Cold to his master both ways, as the world check asks of a mirrored table.
        affinity[lord_][traitor_] = affinity[traitor_][lord_];
        affinity[traitor_][turncoat] = affinity[turncoat][traitor_];
        const int auxSlot = c.turn == aMember ? 2 : 1;
        const int aux = world_.AddPerson(own_, home_, statusRetainer, {.superior = turncoat});
        const int staff = world_.AddPerson(own_, home_, statusRetainer, {.superior = turncoat});
        Seat(3, auxSlot, sideAttacker, aux, slotOnField);
        battleUnits[3].slot[c.turn == aMember ? 1 : 0].staff1 = staff;
        for (int p : {aux, staff}) {
            persons[p].dispatchingMaster = lender;
            persons[p].duty = dutyGuard;
        }
        if (c.turn == theLeaderWithNoUnitFree) {
            for (int u = 4; u <= kLastBattleUnit; ++u) Seat(u, 0, sideDefender, 0, slotInBase);
        }
        world_.SetPlayer(c.player == theAux ? aux : c.player == theLender ? lender : 0);
        world_.Depart(lender, c.how, third, thirdSeat);

        if (c.turn == aMember) {
            DefectMember(3, 1);
        } else {
            DefectWholeUnit(3, 0);
        }

        const Person& a = persons[aux];
        // The turncoat leads the unit that turned: his own, or a new one.
        const int turnedUnit = c.turn == aMember ? 4 : 3;
        if (c.how != TestWorld::departWentOver) {
            const OfficerSlot& s = battleUnits[turnedUnit].slot[1];
            EXPECT_EQ(s.officer, aux) << c.what;
            EXPECT_EQ(s.side, sideDefender) << c.what;
            EXPECT_EQ(s.house, rival_) << c.what;
            EXPECT_EQ(s.defected, 1) << c.what;
            EXPECT_EQ(battleUnits[turnedUnit].slot[0].staff1, staff) << c.what << ": the staff officer stays";
            EXPECT_EQ(a.house, rival_) << c.what;
            EXPECT_EQ(a.superior, turncoat) << c.what;
            EXPECT_EQ(a.dispatchingMaster, 0) << c.what;
            EXPECT_EQ(a.duty, dutyNone) << c.what;
            if (c.turn != aMember) {
                EXPECT_EQ(battleUnits[4].slot[0].status, c.turn == theLeader ? slotEmpty : slotInBase)
                    << c.what << ": nobody splits off";
            }
        } else if (c.turn == theLeader) {
            const OfficerSlot& split = battleUnits[4].slot[0];
            EXPECT_EQ(split.officer, aux) << c.what;
            EXPECT_EQ(split.side, sideAttacker) << c.what;
            EXPECT_EQ(a.superior, lender) << c.what;
            EXPECT_EQ(a.dispatchingMaster, 0) << c.what;
            EXPECT_EQ(battleUnits[3].slot[0].staff1, 0) << c.what << ": the staff officer is dropped";
        } else {
            const OfficerSlot& stays = battleUnits[3].slot[auxSlot];
            EXPECT_EQ(stays.officer, aux) << c.what;
            EXPECT_EQ(stays.side, sideAttacker) << c.what;
            EXPECT_EQ(a.house, own_) << c.what;
        }
        EXPECT_EQ(battleUnits[3].slot[0].side, c.turn == aMember ? sideAttacker : sideDefender) << c.what;
        const int house = c.how == TestWorld::departWentOver ? third : rival_;
        EXPECT_EQ(CheckWorldInvariantsMidTurn(), "") << c.what;
        EXPECT_EQ(a.house, house) << c.what << " after the month end";
        EXPECT_EQ(a.superior, c.how == TestWorld::departWentOver ? lender : turncoat)
            << c.what << " after the month end";
    }
}

TEST_F(BetrayalTest, WithNoFreeUnitTheOfficerStaysThisTime) {
    struct Case { const char* what; int slot; } cases[] = {
        {"a member who would lead a unit of his own", 1},
        {"a leader whose loyal auxiliary would need a unit", 0},
    };
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        const int member = world_.AddPerson(own_, home_, statusRetainer, {.superior = traitor_});
        Seat(3, 1, sideAttacker, member, slotOnField);
        if (c.slot == 0) persons[member].dispatchingMaster = lord_;
        for (int u = 4; u <= kLastBattleUnit; ++u) Seat(u, 0, sideDefender, 0, slotInBase);
        std::vector<BattleUnit> unitsBefore(battleUnits, battleUnits + kBattleUnitSlots);
        const Person traitorBefore = persons[traitor_], memberBefore = persons[member];
        if (c.slot == 0) {
            DefectWholeUnit(3, 0);
        } else {
            DefectMember(3, c.slot);
        }
        EXPECT_EQ(std::memcmp(unitsBefore.data(), battleUnits, sizeof battleUnits), 0) << c.what;
        EXPECT_EQ(std::memcmp(&traitorBefore, &persons[traitor_], sizeof(Person)), 0) << c.what;
        EXPECT_EQ(std::memcmp(&memberBefore, &persons[member], sizeof(Person)), 0) << c.what;
    }
}

// The tempted leader waits inside the attackers' base with an auxiliary the
// attacking lord lent him. The auxiliary stays loyal and forms his own unit
// on the nearest free cell, the base cell his side holds; the turncoats step
// out beside it, and the battle goes on.
TEST_F(BetrayalTest, TheLoyalAuxiliaryOfAUnitInsideTheBaseStandsOnTheBaseCell) {
    const int base = 150;
    battleMap[base].terrain = terrainBase;
    warState.attackerBaseCell = base;
    for (int u : {1, 2}) battleUnits[u].slot[0].moraleCap = 100;
    const int aux = world_.AddPerson(own_, home_, statusRetainer, {.superior = traitor_});
    persons[aux].dispatchingMaster = lord_;
    Seat(3, 1, sideAttacker, aux, slotOnField);
    battleMap[battleUnits[3].slot[0].cell].occupant = 0;
    for (OfficerSlot& s : battleUnits[3].slot) {
        if (s.status == slotEmpty) continue;
        s.status = slotInBase;
        s.cell = base;
    }
    ASSERT_GT(battleMap[base].moveCost, 0);

    DefectWholeUnit(3, 0);

    const OfficerSlot& split = battleUnits[4].slot[0];
    EXPECT_EQ(split.officer, aux);
    EXPECT_EQ(split.side, sideAttacker);
    EXPECT_EQ(split.cell, base);
    EXPECT_EQ(battleMap[base].occupant, 4);
    const int cell = battleUnits[3].slot[0].cell;
    EXPECT_EQ(battleUnits[3].slot[0].side, sideDefender);
    EXPECT_EQ(battleMap[cell].occupant, 3);
    EXPECT_EQ(ManhattanDistance(battleMap[cell].x, battleMap[cell].y, battleMap[base].x, battleMap[base].y),
              kCellPixels);
    uiState.mainState = GameState::battleSchedule;
    CheckBattleEnd();
    EXPECT_EQ(uiState.mainState, GameState::battleSchedule);
    EXPECT_EQ(warState.result, resultRunning);
}

// The attacking lord and the tempted retainer both wait inside the
// attackers' base. Whoever turns steps out beside the base: its cell stays
// free for the lord still inside, and the battle goes on.
TEST_F(BetrayalTest, TurncoatsInsideTheBaseStepOutBesideIt) {
    const int base = 150;
    struct Case { const char* what; int slot; } cases[] = {
        {"the leader turns with his unit", 0},
        {"a member turns with his own men", 1},
    };
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        battleMap[base].terrain = terrainBase;
        warState.attackerBaseCell = base;
        for (int u : {1, 2}) battleUnits[u].slot[0].moraleCap = 100;
        if (c.slot == 1) Seat(3, 1, sideAttacker, Tempted(traitor_), slotOnField);
        for (int u : {1, 3}) {
            battleMap[battleUnits[u].slot[0].cell].occupant = 0;
            for (OfficerSlot& s : battleUnits[u].slot) {
                if (s.status == slotEmpty) continue;
                s.status = slotInBase;
                s.cell = base;
            }
        }
        if (c.slot == 0) {
            DefectWholeUnit(3, 0);
        } else {
            DefectMember(3, 1);
        }
        int turned = 0;
        for (int u = 3; u <= kLastBattleUnit && turned == 0; ++u) {
            if (battleUnits[u].slot[0].side == sideDefender && battleUnits[u].slot[0].defected == 1) turned = u;
        }
        ASSERT_GT(turned, 0) << c.what;
        const int cell = battleUnits[turned].slot[0].cell;
        EXPECT_EQ(battleUnits[turned].slot[0].status, slotOnField) << c.what;
        EXPECT_EQ(battleMap[cell].occupant, turned) << c.what;
        EXPECT_EQ(ManhattanDistance(battleMap[cell].x, battleMap[cell].y, battleMap[base].x, battleMap[base].y),
                  kCellPixels)
            << c.what;
        EXPECT_EQ(battleMap[base].occupant, 0) << c.what;
        uiState.mainState = GameState::battleSchedule;
        CheckBattleEnd();
        EXPECT_EQ(uiState.mainState, GameState::battleSchedule) << c.what;
        EXPECT_EQ(warState.result, resultRunning) << c.what;
    }
}

// A unit that turns, or forms on the field from a turning unit, takes its
// leader's own formation; a leader who knows none leads in the first, as
// every unit on the field does.
TEST_F(BetrayalTest, AUnitFormedOrTurnedInBattleTakesItsLeadersFormationOrTheFirst) {
    struct Case {
        const char* what;
        int slot;       // 0: the leader turns; 1: a member turns
        bool loyalAux;  // slot 1 is an auxiliary lent by the attacking lord
        int formation;  // the new unit's leader's own formation
        int expected;
    } cases[] = {
        {"the leader turns with his unit", 0, false, 7, 7},
        {"the leader turns, knowing no formation", 0, false, 0, 1},
        {"a member turns with his own men", 1, false, 9, 9},
        {"a member turns, knowing no formation", 1, false, 0, 1},
        {"the loyal auxiliary forms his own unit", 0, true, 5, 5},
        {"the loyal auxiliary forms his own unit, knowing no formation", 0, true, 0, 1},
    };
    for (const Case& c : cases) {
        world_ = TestWorld();
        SetUp();
        battleUnits[3].slot[0].formation = 3;
        const int member = world_.AddPerson(own_, home_, statusRetainer, {.superior = traitor_});
        Seat(3, 1, sideAttacker, member, slotOnField);
        int leader = traitor_, unit = 3;
        if (c.loyalAux) {
            persons[member].dispatchingMaster = lord_;
            leader = member;
            unit = 4;
        } else if (c.slot == 1) {
            leader = member;
            unit = 4;
        }
        persons[leader].formation = c.formation;
        if (c.slot == 0) {
            DefectWholeUnit(3, 0);
        } else {
            DefectMember(3, 1);
        }
        ASSERT_EQ(battleUnits[unit].slot[0].officer, leader) << c.what;
        EXPECT_EQ(battleUnits[unit].slot[0].formation, c.expected) << c.what;
    }
}

}  // namespace

namespace betrayal_test {

const int kMusicLevel = 1000;

// The left sample of the next mixed frame: what the player hears now.
int HeardLevel() {
    int16_t out[2] = {};
    kit::SoundMix(out, 1);
    return out[0];
}

// The battle is shown and the map music plays: the turncoat speaks his
// parting words over silence, and the music is back at full volume when his
// old comrade answers.
TEST_F(BetrayalTest, TheMusicFallsSilentForTheTurncoatsWordsAndReturnsForTheAnswer) {
    testing_support::HeadlessGame game;
    const testing_support::SoundBytes flat = testing_support::MakeWav(4410, [](int) { return kMusicLevel; });
    game.WriteFile("music/music03.mp3", flat.data(), flat.size());
    settings.musicOff = 0;
    PlayMusic(3, 0);
    StartMusic(0);
    ASSERT_EQ(HeardLevel(), kMusicLevel);
    warState.background = 0;

    // Each line is a styled message of 200 frames after one frame of the
    // centred map: frame 20 falls in the turncoat's line, frame 230 in the answer.
    int duringWords = -1, duringAnswer = -1;
    testing_support::ScreenScript script;
    script.Frames(20).Do([&] { duringWords = HeardLevel(); });
    script.Frames(210).Do([&] { duringAnswer = HeardLevel(); });
    testing_support::RunUnderScript(script, [&] { DefectWholeUnit(3, 0); });

    EXPECT_EQ(battleUnits[3].slot[0].side, sideDefender);
    EXPECT_EQ(duringWords, 0);
    EXPECT_EQ(duringAnswer, kMusicLevel);
    EXPECT_EQ(HeardLevel(), kMusicLevel);
}

// On a battle the player watches, the turncoat speaks over his unit and the
// leader he leaves answers over his own, each line said by its speaker.
TEST_F(BetrayalTest, TheTurncoatAndTheLeaderHeLeavesSpeakInTurn) {
    testing_support::HeadlessGame game;
    warState.background = 0;
    const int member = Tempted(traitor_);
    Seat(3, 1, sideAttacker, member, slotOnField);
    struct Case {
        const char* what;
        std::function<void()> defect;
        int turncoat, answering;
    };
    const Case cases[] = {
        {"a member goes over", [] { DefectMember(3, 1); }, member, traitor_},
        {"a leader takes his unit over", [] { DefectWholeUnit(3, 0); }, traitor_, lord_},
    };
    for (const Case& c : cases) {
        uiState.messageContext[contextHouse] = own_;
        uiState.messageContext[contextSecondHouse] = rival_;
        const std::string turns = testing_support::SpokenText(c.turncoat, 0, lineTurnCoat);
        const std::string cursed = testing_support::SpokenText(c.answering, c.turncoat, lineCurseTraitor);
        EXPECT_EQ(testing_support::ShownMessages(c.defect), (std::vector<std::string>{turns, cursed})) << c.what;
    }
}

}  // namespace betrayal_test
