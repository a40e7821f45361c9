/*
 * Fights one engagement with no player input. RunAutoEngagement sets up the combatants, their
 * orders and initiatives, runs the action loop, then applies the aftermath and checks whether the
 * battle has ended. Before the rounds, each side's leader may fire the side's tactic. After that,
 * each pass of the loop picks the ready combatant with the highest initiative and has it act
 * through PerformCombatantAction. That method settles confusion, cost and target, then hands over
 * to CarryOutCombatantAction, which strikes and may draw in an ally. All these steps share the
 * combatants array and uiState's acting, target and skill cursors, so each action loads the
 * cursors before striking.
 */
#include "combat/auto_engagement.h"

#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "battle/weather.h"
#include "combat/engagement.h"
#include "combat/rout.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "widgets/unit_panels.h"
#include "world/growth.h"
#include "world/master_data.h"
#include "world/master_defs.h"

namespace {

const int kRoundPassLimit = 1000;
const int kEngagementSound = 3;

bool QuitRequested() { return uiState.quitFlag != 0; }

// A side's special tactic fires before anyone else acts.
void FireSideTactic(int side) {
    const int leader = side == sideA ? 1 : kFirstCombatantB;
    const int tactic = side == sideA ? engagementContext.sideTacticA : engagementContext.sideTacticB;
    int& state = side == sideA ? engagementContext.sideTacticStateA : engagementContext.sideTacticStateB;
    // The side's state moves from 0 to 1 before the action, so the tactic is not fired again while
    // that state stays nonzero. A leader with no unit, or one who is out, never fires it.
    if (tactic <= 0 || combatants[leader].unit <= 0 || combatants[leader].out != 0 || state != 0) return;
    uiState.actingCombatant = leader;
    uiState.currentSkill = tactic;
    state = 1;
    PerformCombatantAction();
}

void GiveLeaderTurnBack(int side) {
    const int leader = side == sideA ? 1 : kFirstCombatantB;
    int& state = side == sideA ? engagementContext.sideTacticStateA : engagementContext.sideTacticStateB;
    // A leader left at act state 2 after firing is set back to 0 so it can still act in the
    // rounds. The side's state 2 records that this was done.
    if (state == 1 && combatants[leader].actState == 2) {
        combatants[leader].actState = 0;
        state = 2;
    }
}

void LoadActorCursors(int k) {
    uiState.currentUnit = combatants[k].unit;
    uiState.currentSlot = combatants[k].slot;
}

void StrikeAndCheck(int actor, int target, int tactic) {
    ExecuteCombatAction(actor, target, tactic);
    // The animated engagement shows its own scene, never the map, between strikes.
    if (engagementContext.mode != engagementScene) WaitBattleMapFrames(1);
    // Fallen combatants are checked after every strike, so a joining ally and the next pass's pick
    // both see the result.
    CheckFallenCombatants();
}

}  // namespace

void WaitBattleMapFrames(int n) {
    if (!IsBattleWatched()) return;
    for (int drawn = 0; drawn < n; ++drawn) {
        // A nonzero result from the frame wait stops the drawing early, so fewer than n frames may
        // be shown.
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawBattleMap();
        DrawWeatherParticles();
        // At 120 the 510-wide panel ends inside the screen.
        DrawBattleUnitPanel(engagementContext.attackerUnit, 120, 5);
        DrawBattleUnitPanel(engagementContext.defenderUnit, 5, 330);
        DrawMouseCursor();
        PresentScreen();
    }
}

void PerformCombatantAction() {
    const int a = uiState.actingCombatant;
    EngagementCombatant& actor = combatants[a];
    LoadActorCursors(a);
    const int skill = uiState.currentSkill;
    uiState.currentEffect = TacticEffectOf(skill);
    LoadTargetCursors(actor.target);
    // A confused combatant loses its action: act state 2 keeps it out of the picks without
    // striking.
    if (CombatantSlot(a).confusionDays > 0) {
        actor.actState = 2;
        return;
    }
    // If the tactic's cost cannot be paid, the combatant falls back to a plain attack (skill and
    // effect both 0), under the order DroppedTacticOrder returns.
    if (skill > 0 && PayTacticCost(actor.unit, actor.slot, skill, 1) == 0) {
        uiState.currentSkill = 0;
        uiState.currentEffect = 0;
        actor.tactic = 0;
        actor.order = DroppedTacticOrder(actor.unit, actor.slot);
    }
    if (!IsCombatantLive(actor.target)) actor.target = ChooseAttackTarget(a);
    const EffectDef& e = effectDefs[uiState.currentEffect];
    if (uiState.currentSkill > 0 && (e.targetMode == 1 || e.targetMode == 2)) {
        // Here the target becomes the opposing side's first combatant: kFirstCombatantB when the
        // actor is on side A, 1 when it is on side B.
        actor.target = actor.side == sideA ? kFirstCombatantB : 1;
    }
    uiState.targetCombatant = actor.target;
    CarryOutCombatantAction(a);
}

void CarryOutCombatantAction(int a) {
    EngagementCombatant& actor = combatants[a];
    const EffectDef& e = effectDefs[TacticEffectOf(uiState.currentSkill)];
    // Act state 1 is set before the early returns, so a defender or a zero-power tactic still
    // counts as having acted.
    actor.actState = 1;
    if (actor.order == orderDefend) return;
    if (uiState.currentSkill > 0 && e.power == 0) return;
    const int tactic = uiState.currentSkill;
    const int target = actor.target;
    StrikeAndCheck(a, target, tactic);
    // Only a plain attack, or an effect with target mode 0 and category 1, can bring in an ally.
    // The ally strikes the same target with the same tactic, and then the acting cursor returns to
    // a.
    const bool drawsAllies = tactic == 0 || (e.targetMode == 0 && e.category == 1);
    if (!drawsAllies) return;
    const int ally = TryAllyJoinAttack(a);
    if (ally == 0) return;
    uiState.actingCombatant = ally;
    LoadActorCursors(ally);
    StrikeAndCheck(ally, target, tactic);
    RestoreJoinedAlly(ally);
    uiState.actingCombatant = a;
}

void RunAutoEngagementLoop() {
    FireSideTactic(sideA);
    if (AreEngagementEffectsDone()) return;
    FireSideTactic(sideB);
    if (AreEngagementEffectsDone()) return;
    GiveLeaderTurnBack(sideA);
    GiveLeaderTurnBack(sideB);
    // Each pass lets one combatant act, and acting leaves its act state nonzero. Passes therefore
    // end once nobody is ready, or when the pass limit or the quit flag stops them.
    for (int pass = 0; pass < kRoundPassLimit && !QuitRequested(); ++pass) {
        int winner = 0;
        for (int k = 1; k <= kLastCombatant; ++k) {
            EngagementCombatant& c = combatants[k];
            if (c.unit <= 0 || c.actState != 0 || c.out != 0 || c.order == orderDefend) {
                c.actState = 2;
                continue;
            }
            LoadActorCursors(k);
            // Only a strictly higher initiative wins, so ties go to the lower index: with
            // initiative 5 at combatant 2 and 5 at combatant 7, combatant 2 acts first.
            if (winner == 0 || c.initiative > combatants[winner].initiative) winner = k;
        }
        if (winner == 0 || AreEngagementEffectsDone()) return;
        uiState.actingCombatant = winner;
        uiState.currentSkill = combatants[winner].tactic;
        PerformCombatantAction();
        if (AreEngagementEffectsDone()) return;
    }
}

void RunAutoEngagement() {
    if (DropEngagementWithoutUnits()) return;
    if (warState.background == 0) PlaySoundEffect(kEngagementSound, settings.soundEffectsOff);
    SetNamelessCommanderAbilities();
    SetUpEngagementCombatants();
    CheckFallenCombatants();
    AssignSideOrders(sideA);
    AssignSideOrders(sideB);
    ComputeAllInitiatives();
    RunAutoEngagementLoop();
    WaitBattleMapFrames(10);
    // On a quit, the aftermath, the experience and the battle-end check are all skipped.
    if (QuitRequested()) return;
    uiState.mainState = GameState::unitAction;
    ApplyEngagementAftermath();
    CountBattleForces();
    AwardEngagementExperience();
    ClearEngagementRecords();
    CheckBattleEnd();
}
