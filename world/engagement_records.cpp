/*
 * Defines the storage for the combatant table and the running engagement's context.
 */
#include "world/engagement_records.h"

EngagementCombatant combatants[kCombatantSlots];
EngagementContext engagementContext;
