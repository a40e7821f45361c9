// The automatic engagement: one round between two units by the engagement's
// rules, both sides under the computer's orders and nothing animated.
#pragma once

// auto_engagement.cpp
void RunAutoEngagement();
void RunAutoEngagementLoop();
// The action of uiState.actingCombatant with uiState.currentSkill.
void PerformCombatantAction();
// n frames of the battle map with both units' panels; nothing while unseen.
void WaitBattleMapFrames(int n);
