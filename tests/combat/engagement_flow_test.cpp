// An engagement started from a deployed battle and played through the main
// loop, animated (state 10) and automatic (state 15): one round fought, the
// losses on the units, the battle map back and the fight's records cleared.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/army_launch.h"
#include "battle/battle_map.h"
#include "battle/engagement_start.h"
#include "combat/auto_engagement.h"
#include "combat/engagement.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::LaunchFormFrom;
using testing_support::ScreenScript;
using testing_support::SetFormRow;
using testing_support::TestWorld;

// unitTurns counts calls of AttackOnce, and startFight is the case's setup call, set before the
// loop runs; the values after it record what the first turn saw, because the fight later zeroes
// engagementContext.
int unitTurns = 0;
void (*startFight)() = nullptr;
int startedState = 0, fighterA = 0, fighterB = 0, soldiersBefore = 0, movedBefore = 0;
// Declared ahead because AttackOnce, defined first, sums both units' soldiers before the fight.
int Soldiers(int unit);

// The first unit turn attacks; the turn after the fight ends the test.
void AttackOnce() {
    ++unitTurns;
    // The second unit turn can only come after the fight has ended, so quitFlag stops the test's
    // pass loop there.
    if (unitTurns > 1) {
        uiState.quitFlag = 1;
        return;
    }
    // The two sides' commander units are set as acting and target unit before startFight is
    // called.
    uiState.currentUnit = warState.attackerCommanderUnit;
    uiState.targetUnit = warState.defenderCommanderUnit;
    startFight();
    // The main state set by startFight shows which kind of fight began; the test compares it with
    // the case's state.
    startedState = uiState.mainState;
    fighterA = engagementContext.attackerUnit;
    fighterB = engagementContext.defenderUnit;
    soldiersBefore = Soldiers(fighterA) + Soldiers(fighterB);
    // Read after startFight, so the test's check of 1 shows the attacker's leading slot marked as
    // moved by starting the fight.
    movedBefore = battleUnits[fighterA].slot[0].movedToday;
}

int Soldiers(int unit) {
    int sum = 0;
    // A slot below zero adds nothing: slots of 400 and -5 sum to 400, not 395.
    for (const OfficerSlot& o : battleUnits[unit].slot) sum += o.soldiers > 0 ? o.soldiers : 0;
    return sum;
}

// Compares byte by byte, so any field left set in a cleared record fails the check.
bool AllZero(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        if (b[i] != 0) return false;
    }
    return true;
}

// Two large castles at x 800 and x 200, each house with a daimyo and one retainer of 400 troops,
// each side launched as one two-officer unit.
void DeployWar() {
    TestWorld world;
    const int own = world.AddHouse("鷲尾"), rival = world.AddHouse("葛城");
    const int home = world.AddCastle(own, scaleLarge, 800, 200, "鷲尾城");
    const int target = world.AddCastle(rival, scaleLarge, 200, 200, "葛城城");
    for (int c : {home, target}) {
        castles[c].troops = 5000;
        castles[c].provisions = 10000;
    }
    const int daimyo = world.AddPerson(own, home, statusDaimyo);
    const int aide = world.AddPerson(own, home, statusRetainer, {.superior = daimyo});
    const int rivalHead = world.AddPerson(rival, target, statusDaimyo);
    const int rivalAide = world.AddPerson(rival, target, statusRetainer, {.superior = rivalHead});
    for (int p : {daimyo, aide, rivalHead, rivalAide}) {
        persons[p].troops = 400;
        persons[p].actionPoints = 100;
    }
    world.SetPlayer(daimyo);
    FormationBlock attack{}, defence{};
    SetFormRow(attack, 0, 0, daimyo, 400);
    SetFormRow(attack, 0, 1, aide, 400);
    // Each launch must report 1; the attacking form targets the rival castle.
    ASSERT_EQ(LaunchFormFrom(attack, home, daimyo, sortieAttack, sideAttacker, own, target), 1);
    SetFormRow(defence, 0, 0, rivalHead, 400);
    SetFormRow(defence, 0, 1, rivalAide, 400);
    ASSERT_EQ(LaunchFormFrom(defence, target, rivalHead, sortieDefence, sideDefender, rival), 1);
    warState.fieldBattle = 1;
    warState.background = 0;
}

// While a computed fight runs over the shown map, both units' panels stand
// whole on the screen, the attacker's at the top right included.
TEST(EngagementFlow, TheMapFramesOfAComputedFightShowBothPanelsWhole) {
    HeadlessGame game;
    DeployWar();
    settings.comBattleView = 0;
    engagementContext.attackerUnit = warState.attackerCommanderUnit;
    engagementContext.defenderUnit = warState.defenderCommanderUnit;
    WaitBattleMapFrames(1);
    // Each unit panel draws one "位置" label, so columns counts panels and rightmost keeps the
    // furthest right edge: x 560 with width 80 gives 640, still within the bound.
    int rightmost = 0, columns = 0;
    for (const DrawnText& t : testing_support::LastFrame()) {
        if (std::strcmp(t.text, "位置") != 0) continue;
        ++columns;
        if (t.x + t.width > rightmost) rightmost = t.x + t.width;
    }
    // Reset here so the two units set above do not stay in the shared context.
    engagementContext = EngagementContext{};
    EXPECT_EQ(columns, 2);
    EXPECT_LE(rightmost, 640);
}

struct FlowCase {
    const char* name;
    void (*start)();
    int state;
};

TEST(EngagementFlow, BothKindsFightOneRoundAndGiveTheMapBack) {
    // Each case pairs a fight setup with the main state it must leave the loop in.
    const FlowCase cases[] = {{"scene", SetUpEngagementContext, GameState::engagement},
                              {"auto", SetUpAutoEngagementContext, GameState::autoEngagement}};
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game;
        game.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        DeployWar();
        // A fixed seed makes the fight's draws, and so its losses, the same each run.
        KitSrand(7);
        unitTurns = 0;
        startFight = c.start;
        SetStateHandler(GameState::unitAction, AttackOnce);
        SetStateHandler(GameState::engagement, RunEngagement);
        SetStateHandler(GameState::autoEngagement, RunAutoEngagement);
        uiState.mainState = GameState::battleSetup;
        startedState = 0;
        // The player commands the attacking side: he accepts its orders.
        ScreenScript script;
        // Only the scene shows the player's order screen; the automatic fight asks nothing.
        if (c.state == GameState::engagement) script.WaitText("決定").Click("決定");
        script.Start();
        // At most 300 passes, so a fight that never hands back the map fails instead of hanging.
        for (int pass = 0; pass < 300 && uiState.quitFlag == 0; ++pass) RunMainLoopPass();
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        // Cleared so the next case's loop can run.
        uiState.quitFlag = 0;
        // Copied before the checks, since the next case overwrites these globals.
        const int a = fighterA, b = fighterB, before = soldiersBefore;
        ASSERT_EQ(startedState, c.state);
        EXPECT_EQ(movedBefore, 1);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        EXPECT_EQ(unitTurns, 2);
        EXPECT_LT(Soldiers(a) + Soldiers(b), before);
        EXPECT_EQ(uiState.sceneKind, kSceneBattleMap);
        EXPECT_NE(mapTileSheet, 0);
        EXPECT_TRUE(AllZero(&engagementContext, sizeof engagementContext));
        EXPECT_TRUE(AllZero(combatants, sizeof(EngagementCombatant) * 20));
        // The fight ran as naval troops nowhere: every slot has its launch type.
        for (int u : {a, b}) {
            for (const OfficerSlot& o : battleUnits[u].slot) EXPECT_EQ(o.troopType, o.launchTroopType);
        }
    }
    // The world is checked once, after both cases have fought.
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "");
}

}  // namespace
