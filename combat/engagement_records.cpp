/*
 * Defines the combatant table and the one shared engagement context.
 */
#include "combat/engagement_records.h"

EngagementCombatant combatants[kCombatantSlots];
EngagementContext engagementContext;
