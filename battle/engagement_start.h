// A unit on the battle map attacking a neighbouring unit: the engagement's
// context and the switch into the fight.
#pragma once

// engagement_start.cpp
// Fills the engagement context for uiState.currentUnit attacking
// uiState.targetUnit (both cells' defence; naval on water), stores the
// animated engagement's state and spends the acting unit's day.
void SetUpEngagementContext();
// The same, resolved without the scene.
void SetUpAutoEngagementContext();
