#include "combat/effect_blocks.h"

// Not yet built: the anchor point of a figure.
EffectPoint SetFigureAnchorPoint(int) { return EffectPoint{0, 0}; }
// Not yet built: the opening glow at the acting officer's own figure.
void SpawnParticleAtFigure(int) {}
// Not yet built: a mover for one figure.
int SpawnFigureMover(int, int, int, int, int) { return kNoSceneObject; }
// Not yet built: movers for every standing figure of a combatant.
int MoveCombatantFigures(int, int, int, int, int, int) { return kNoSceneObject; }
// Not yet built: each standing figure of the combatant swings, shoots or lunges, repeats times in turn.
void QueueFigureLaunches(int, int, int, int, int, int) {}
// Not yet built: impact bursts scattered over the struck combatant's troops.
void QueueTargetImpacts(int, int, int, int) {}
// Not yet built: launches of every able member of the acting side.
void QueueSideLaunches(int, int, int, int, int) {}
// Not yet built: flinches and impacts on every struck combatant.
void QueueImpactsOnTargets(int, int, int, int, int) {}
// Not yet built: the struck side's reactions once per able member.
void QueueSideImpacts(int, int, int, int) {}
// Not yet built: whether the running tactic strikes a combatant.
int IsHitByCurrentTactic(int) { return 0; }
// Not yet built: whether a combatant takes part in the running tactic.
int IsAbleMember(int) { return 0; }
// Not yet built: sparks over a combatant's own figure.
void SpawnHitSparks(int, int) {}
// Not yet built: a flaring star.
int SpawnImpactStar(int, int, int, int) { return kNoSceneObject; }
// Not yet built: streaks racing across the screen.
void SpawnSpeedLines(int, int, int) {}
// Not yet built: rising rings over a combatant's figures.
void SpawnFigureAura(int, int) {}
// Not yet built: afterimages of a combatant's figures.
void SpawnFigureGhosts(int, int, int) {}

// Not yet built: the building-block kinds.
void RunEffectKind16(SceneObject&) {}
void RunEffectKind17(SceneObject&) {}
void RunEffectKind18(SceneObject&) {}
void RunEffectKind19(SceneObject&) {}
void RunEffectKind20(SceneObject&) {}
void RunEffectKind21(SceneObject&) {}
void RunEffectKind22(SceneObject&) {}
void RunEffectKind24(SceneObject&) {}
void RunEffectKind26(SceneObject&) {}
void RunEffectKind27(SceneObject&) {}
void RunEffectKind28(SceneObject&) {}
void RunEffectKind35(SceneObject&) {}
void RunEffectKind37(SceneObject&) {}
void RunEffectKind43(SceneObject&) {}
void RunEffectKind51(SceneObject&) {}
void RunEffectKind55(SceneObject&) {}
void RunEffectKind56(SceneObject&) {}
