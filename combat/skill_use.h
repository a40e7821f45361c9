// Skill use on a castle: a unit batters an enemy castle or base cell, with a
// skill or without one.
#pragma once

// --- skill_use.cpp -----------------------------------------------------------
// Main state 14.
void RunSkillUse();
// Combatant 1 the attacker's strengths, combatant 6 the holder's.
void SetUpSkillUseCombatants();
// mode 0 attack, 1 defence; at least 0.
int EvaluateUnitStrength(int unit, int mode);
// The animation and every change to castle, cell and units.
void ResolveSkillOnCastle();
// type 0 strike, 1 counter-strike: the receiving combatant's unit suffers.
void ApplySkillCasualties(int from, int to, int type);
// receiving 0 the user, 1 the target: the wear of the action itself.
void ApplySkillMoraleLoss(int unit, int receiving);
// level 0 / 1 a share of merit, 2 the castle's defence was broken.
void AwardSkillUseMerit(int unit, int level);
void RunGarrisonBetrayalChecks(int unit);
void QueueSkillMapEffect();
void PlaySkillAnimation();
