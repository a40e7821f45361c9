// The pieces the engagement's action timelines are built from: whole groups
// of launch and impact records for a combatant's figures.
#pragma once

// --- effect_blocks.cpp -------------------------------------------------------
// Each standing figure of combatant c (its own figure too when includeOwn)
// plays kind (0: the officer's launch kind) repeats times, duration frames
// each.
void QueueFigureLaunches(int c, int kind, int duration, int repeats, int includeOwn, int param2);
// Repeats impact records of kind (0: the acting officer's impact kind)
// scattered around combatant c's own figure, duration frames each.
void QueueTargetImpacts(int c, int kind, int repeats, int duration);
