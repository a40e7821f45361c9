// The computer's naming of magistrates at a castle: who is named, the
// budgets and the gold set aside for them, and the player named by his lord.
#include "ai/magistrate_assignment.h"

#include <gtest/gtest.h>

#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

const int kCommerce = 1, kDefence = 2, kGuard = 6, kIntelligence = 7;

// A computer lord's castle with gold, a developed town and room left, whose
// incomes ask for nothing early; the player serves elsewhere.
struct ComputerCastle {
    ComputerCastle() {
        house = world.AddHouse("鷲尾");
        castle = world.AddCastle(house, scaleMedium);
        Castle& c = castles[castle];
        c.gold = 30000;
        c.publicOrder = 160;
        c.defense = 2000;
        c.developmentRoom = 3000;
        c.agriculture = 2000;
        c.commerce = 500;
        castleIncome[castle].gold = 20000;
        lord = world.AddPerson(house, castle, statusDaimyo, {.intellect = 30, .politics = 30, .martialArts = 30});
        uiState.selectedCastle = castle;
        uiState.actingPerson = lord;
        gameHeader.difficulty = difficultyBeginner;
    }
    int Retainer(int politics, int martialArts = 30, int intellect = 30) {
        return world.AddPerson(house, castle, statusRetainer,
                               {.superior = lord, .intellect = intellect, .politics = politics,
                                .martialArts = martialArts});
    }
    TestWorld world;
    int house = 0, castle = 0, lord = 0;
};

TEST(MagistrateAssignment, ACastleUnder1000GoldKeepsItsMagistratesAndBudgets) {
    ComputerCastle s;
    const int a = s.Retainer(90);
    persons[a].duty = dutyAgriculture;
    castles[s.castle].gold = 999;
    castles[s.castle].magistrateBudget[0] = 1500;
    castles[s.castle].reservedGold = 400;
    AssignMagistrates();
    EXPECT_EQ(persons[a].duty, dutyAgriculture);
    EXPECT_EQ(castles[s.castle].magistrateBudget[0], 1500);
    EXPECT_EQ(castles[s.castle].reservedGold, 0);
    // No world check after this run: its castles are developed by hand past the room their clamp leaves.
}

TEST(MagistrateAssignment, BudgetsFollowTheGoldAndAreSetAside) {
    struct Case {
        int gold, publicOrder, task;
        int budget;
    };
    const Case cases[] = {
        {30000, 100, kCommerce, 2100}, {30000, 100, kGuard, 2000}, {30000, 150, kGuard, 1000},
        {19999, 100, kCommerce, 1000}, {19999, 100, kIntelligence, 1000},
        {200000, 100, kCommerce, 10000}, {200000, 100, kIntelligence, 2000},
    };
    for (const Case& k : cases) {
        ComputerCastle s;
        castles[s.castle].publicOrder = k.publicOrder;
        castles[s.castle].gold = k.gold;
        MagistrateTaskFlags flags{};
        const int32_t none[] = {0};
        ChooseMagistrateTask(k.task, flags, none, 0);
        EXPECT_EQ(castles[s.castle].magistrateBudget[k.task], k.budget) << k.gold << " task " << k.task;
        EXPECT_EQ(castles[s.castle].reservedGold, k.budget) << k.gold << " task " << k.task;
        EXPECT_EQ(castles[s.castle].gold, k.gold - k.budget) << k.gold << " task " << k.task;
        EXPECT_EQ(flags.decided[k.task], 1);
    }
    // No world check after this run: its castles are developed by hand past the room their clamp leaves.
}

TEST(MagistrateAssignment, EqualScoresNameTheLaterCandidateButNeverTheActingPersonOverAnother) {
    ComputerCastle s;
    persons[s.lord].politics = 80;
    const int first = s.Retainer(80);
    const int second = s.Retainer(80);
    const int32_t candidates[] = {first, second, s.lord, 0};
    MagistrateTaskFlags flags{};
    ChooseMagistrateTask(kCommerce, flags, candidates, 0);
    EXPECT_EQ(persons[second].duty, dutyCommerce);
    EXPECT_EQ(persons[first].duty, dutyCommerce);
    // The third place: only the lord is left, and nobody else is chosen.
    EXPECT_EQ(persons[s.lord].duty, dutyCommerce);

    ComputerCastle t;
    persons[t.lord].politics = 90;
    const int other = t.Retainer(60);
    const int32_t order[] = {other, t.lord, 0};
    MagistrateTaskFlags fresh{};
    ChooseMagistrateTask(kCommerce, fresh, order, 0);
    // The lord does not push the retainer out of the first place; he takes the second.
    EXPECT_EQ(persons[other].duty, dutyCommerce);
    EXPECT_EQ(persons[t.lord].duty, dutyCommerce);
    // No world check after this run: its castles are developed by hand past the room their clamp leaves.
}

TEST(MagistrateAssignment, ATaskAskedEarlyIsNotConsideredAgainAndDefenceNeedsLeadership) {
    ComputerCastle s;
    castles[s.castle].publicOrder = 100;
    castles[s.castle].defense = 500;
    const int fighter = s.Retainer(30, 120);
    const int soldier = s.world.AddPerson(s.house, s.castle, statusRetainer,
                                          {.superior = s.lord, .leadership = 60, .intellect = 30,
                                           .politics = 30, .martialArts = 30});
    AssignMagistrates();
    EXPECT_EQ(persons[fighter].duty, dutyGuard);
    EXPECT_EQ(persons[soldier].duty, dutyDefence);
    EXPECT_EQ(castles[s.castle].magistrateBudget[kGuard], 2000);
    // Guard and intelligence took 4000 of the 30000 first.
    EXPECT_EQ(castles[s.castle].magistrateBudget[kDefence], 1800);
    EXPECT_EQ(castles[s.castle].magistrateBudget[kIntelligence], 2000);
    // No world check after this run: its castles are developed by hand past the room their clamp leaves.
}

TEST(MagistrateAssignment, ATransportCastleGetsNoGuardFromTheFullList) {
    ComputerCastle s;
    castles[s.castle].policy = policyTransport;
    const int fighter = s.Retainer(30, 120);
    AssignMagistrates();
    EXPECT_EQ(persons[fighter].duty, dutyNone);
    EXPECT_EQ(castles[s.castle].magistrateBudget[kGuard], 0);
    EXPECT_GT(castles[s.castle].magistrateBudget[kCommerce], 0);
    // No world check after this run: its castles are developed by hand past the room their clamp leaves.
}

TEST(MagistrateAssignment, ThePlayerNamedByHisLordIsTold) {
    HeadlessGame game;
    ComputerCastle s;
    const int player = s.Retainer(120);
    s.world.SetPlayer(player);
    ScreenScript script;
    script.WaitText("城1の奉行を命じられました。").ClickAt(320, 240);
    RunUnderScript(script, [&] { AssignMagistrates(); });
    EXPECT_EQ(persons[player].duty, dutyCommerce);
    // No world check after this run: its castles are developed by hand past the room their clamp leaves.
}

}  // namespace
