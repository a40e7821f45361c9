// The engagement between two battle units: the driver, the rules by which
// their officers hurt each other, and the computer's orders. The automatic
// engagement (auto_engagement.h) and the scene (engagement_scene.h) share
// them.
#pragma once

#include "world/battle_unit.h"
#include "world/engagement_records.h"

// --- engagement.cpp ----------------------------------------------------------
// The animated engagement, main state 10: set-up, both sides' orders, one
// round, the losses written back and the battle map again (state 9, or the
// battle's end).
void RunEngagement();
// A context without two fighting units has nothing to fight: it is cleared,
// the battle map takes over again (state 9) and the answer is 1.
int DropEngagementWithoutUnits();
// The round's frames until everybody is done; at once on quitting.
void RunEngagementRounds();
// One frame's step of the round: special tactics first, then the officer
// with the highest initiative.
void RunEngagementRound();
// Starts the action of uiState.actingCombatant with uiState.currentSkill:
// in the scene a timeline record that strikes at its impact frame (the
// actor acting until it is done), with the tactic's name over the scene; at
// once by the rules when nothing plays the action's kind yet, when the pool
// has no room, and in a fight that is not shown.
void QueueCombatantAction();
// Fills combatants 1-10 from the context's two units and gives each a first
// target; in the scene also their figures.
void SetUpEngagementCombatants();
// Combatants first..first + 4 from slots 0-4 of the unit.
void FillSideCombatants(int unit, int first);
// 1 when the round is over: no running effect is left (scene) and every
// occupied combatant is done.
int AreEngagementEffectsDone();
// Takes out combatants whose soldiers, stamina or morale are gone, and moves
// a side's back row forward once its front row is gone.
void CheckFallenCombatants();
void TakeCombatantOut(int k);
// The order an officer falls back to when no order or tactic is left to him:
// shooting for archers and guns (and naval troops and mounted guns in the
// back row), melee for the rest, and melee for guns in rain or snow unless
// the slot or its leader may shoot in the wet.
int DefaultCombatOrder(int unit, int slot, int backRow);
// The order of an officer who cannot pay for his tactic and strikes plainly
// instead: archers and guns shoot, whatever the weather or row; every other
// troop type closes in.
int DroppedTacticOrder(int unit, int slot);
// Clears the context and combatants 0-19: every engagement ends with this.
void ClearEngagementRecords();
// The target cursors (combatant, unit and slot) of the given target.
void LoadTargetCursors(int target);
// 1 for a combatant with a unit that is not out.
inline int IsCombatantLive(int k) {
    return IsValidCombatantId(k) && k > 0 && combatants[k].unit > 0 && combatants[k].out == 0 ? 1 : 0;
}
// The slot a combatant stands for; a combatant without a unit reads unit 0.
inline OfficerSlot& CombatantSlot(int k) {
    const EngagementCombatant& c = combatants[IsValidCombatantId(k) ? k : 0];
    const int unit = IsValidBattleUnitId(c.unit) ? c.unit : 0;
    const int slot = c.slot >= 0 && c.slot < kUnitOfficers ? c.slot : 0;
    return battleUnits[unit].slot[slot];
}

// --- engagement_rules.cpp ----------------------------------------------------
void ComputeAllInitiatives();
void ComputeCombatantInitiative(int k, int tactic);
void ComputeCombatantAttack(int k, int tactic);
void ComputeCombatantDefence(int k);
void ExecuteCombatAction(int actor, int target, int tactic);
// 1 when a tactic of targetMode (EffectDef) that striker aims at target
// strikes combatant k: a live enemy that is the target (mode 0), in the
// front row (1), anyone (2 and others) or in the target's row (3).
int IsInTacticReach(int striker, int target, int k, int targetMode);
void ResolveStrike(int striker, int target, int tactic, int power, int sameRow, int allies);
void ApplyStrikeDamage(int striker, int struck, int tactic, int power, int counter);
void ApplyMoraleAndFatigue(int striker, int struck, int tactic, int power);
void ApplyAttackerAfterEffects(int striker, int tactic);
// 1 paid, 0 when the slot cannot afford it (nothing paid).
int PayTacticCost(int unit, int slot, int skill, int leaderDiscount);
int RollConfusion(int striker, int struck, int tactic);
int RollCriticalStrike(int striker, int struck, int tactic);
// The ally that joins the actor's attack (1..10), 0 when nobody does. His
// order, tactic and turn are kept aside and he counts as acting; the caller
// plays the joined strike (in the scene QueueAllyJoinAttack, basic_effects.h)
// or carries it out at once.
int TryAllyJoinAttack(int actor);
// Gives the joined ally his own order, tactic and turn back.
void RestoreJoinedAlly(int k);
// Slots 0-4 with soldiers, not confused and on the field.
int CountActiveOfficers(int unit);
// The first effect of a skill, 0 for the plain attack or a skill outside the table.
int TacticEffectOf(int skill);
// The ranged class of an action, 0 melee, 1 ranged, 2 the third class.
int ActionRangedClass(int k, int tactic);

// --- engagement_orders_screen.cpp ---------------------------------------------
// The side's orders: the computer's for a side it commands or a provoked
// leader; the player's order screen otherwise.
void ChooseEngagementOrders(int side);
// The unit's special tactics in the tactic window: the skill chosen, 0 on a
// right click.
int ChooseSideTactic(int unit);
// The order menu of combatant k at the pointer: "白兵", "射撃" (for troops
// that can shoot now), "防御", or "戦術" and a tactic from k's own list; a
// right click leaves the order as it was.
void ChooseOfficerOrder(int k);
// k's own tactics in the tactic window: the skill chosen, 0 on a right click.
int ChooseOfficerTactic(int k);
// The enemy combatant k aims at, from a window of the other side's officers;
// 0 on a right click.
int ChooseOrderTarget(int k, int rangedClass);

// --- engagement_orders.cpp ---------------------------------------------------
// The side's special tactic: the skill, 0 none.
void SetSideTactic(int side, int skill);
// Combatant k's order (orderMelee, orderShooting, orderDefend, or
// orderTactic with its skill, the tactic 0 for the others); a defence aims at
// nobody.
void SetCombatantOrder(int k, int order, int tactic);
// The enemy combatant k aims at, 0 none.
void SetCombatantTarget(int k, int target);
// After the player's order menu, whatever he chose: the target is chosen
// again, and a tactic order left without its tactic is a melee one.
void SettleCombatantOrder(int k);
void AssignSideOrders(int side);
void ChooseCombatantOrders(int side, const int* soldierSums);
int PickUsableTactic(int unit, int slot, int sideMode);
int ChooseAttackTarget(int k);
