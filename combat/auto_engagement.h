// The automatic engagement: one round between two units by the engagement's
// rules, both sides under the computer's orders and nothing animated.
#pragma once

// auto_engagement.cpp
void RunAutoEngagement();
void RunAutoEngagementLoop();
// The action of uiState.actingCombatant with uiState.currentSkill.
void PerformCombatantAction();
// Its strike, and an ally's joined strike, once the actor, his target and
// uiState.currentSkill are settled and paid; the actor is left acting (1).
void CarryOutCombatantAction(int a);
// n frames of the battle map with both units' panels; nothing while unseen.
void WaitBattleMapFrames(int n);
