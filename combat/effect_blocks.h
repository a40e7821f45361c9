// The pieces the engagement's action timelines are built from: whole groups
// of launch, impact and mover records for a combatant's figures, the small
// spawners of sparks, stars, streaks, auras and afterimages, and the short
// kinds one figure or one spot plays (a slash, a shot, a cannonball, an
// explosion, a ghost).
#pragma once

#include <cstdint>

#include "world/scene_object.h"

// A point of the scene, in scene pixels.
struct EffectPoint {
    int32_t x, y;
};

// --- effect_blocks.cpp -------------------------------------------------------
// The spot of a figure where marks, auras and sparks are centred: a little
// left of and above its feet, lower on a ship. An index that is no figure of
// the pool gives (0, 0).
EffectPoint SetFigureAnchorPoint(int figure);
// The opening glow of an officer's tactic: the camera turns to the acting
// combatant and two glow particles of the tint preset open at his own figure.
void SpawnParticleAtFigure(int tint);
// A mover (kind 16) for one figure toward (x, y): mode 0 relative to the
// figure (toward the enemy), 1 keeping the formation around the officer, 2 a
// fixed velocity for speed frames. Returns the mover, kNoSceneObject when none.
int SpawnFigureMover(int figure, int x, int y, int speed, int mode);
// A mover for every standing figure of combatant c in pool order; returns
// the mover of c's own figure, -1 when his own figure does not stand (a wait
// on it then ends at once). extra changes nothing.
int MoveCombatantFigures(int c, int x, int y, int speed, int mode, int extra);
// Each standing figure of combatant c (its own figure too when includeOwn)
// plays kind (0: the officer's launch kind) repeats times, duration frames
// each, duration + 1 frames apart with a start jitter of 0-3 frames.
void QueueFigureLaunches(int c, int kind, int duration, int repeats, int includeOwn, int param2);
// Repeats impact records of kind (0: the acting officer's impact kind)
// scattered around combatant c's own figure, duration frames each.
void QueueTargetImpacts(int c, int kind, int repeats, int duration);
// QueueFigureLaunches for every able member of the acting side.
void QueueSideLaunches(int kind, int duration, int repeats, int includeOwn, int param2);
// Every struck combatant flinches and takes impacts; sparks 1 adds two
// sparks. member changes nothing.
void QueueImpactsOnTargets(int member, int kind, int duration, int repeats, int sparks);
// QueueImpactsOnTargets once per able member of the acting side.
void QueueSideImpacts(int kind, int duration, int repeats, int sparks);
// 1 when the running tactic strikes combatant c: an enemy with troops, not
// out, picked by the tactic's target mode.
int IsHitByCurrentTactic(int c);
// 1 when combatant m can take part in the running tactic: in the fight, on
// the acting side, with troops that can use the tactic.
int IsAbleMember(int m);
// count sparks over combatant c's own figure, one frame apart.
void SpawnHitSparks(int c, int count);
// A star flaring at (x, y), scale per cent, tint preset; returns it or
// kNoSceneObject.
int SpawnImpactStar(int x, int y, int scale, int tint);
// Three streaks racing across the screen toward the enemy.
void SpawnSpeedLines(int tint, int mirrored, int speed);
// Rising rings over every standing figure of combatant c.
void SpawnFigureAura(int c, int tint);
// An afterimage (kind 51) of every standing figure of combatant c, in pose
// (0: the figure's own pose).
void SpawnFigureGhosts(int c, int tint, int pose);

// A flame's size this frame, 1.0 its natural size (small as it opens and as
// it dies, larger in its flicker phase 1), and the alphas of its untinted and
// tinted passes, a quarter in its last frame.
struct FlameLook {
    double scale;
    int32_t plain, tinted;
};
FlameLook ComputeFlameLook(const SceneObject& flame);

// The handlers of the building-block kinds, run by the battle effect dispatcher.
void RunEffectKind16(SceneObject& mover);    // figure mover
void RunEffectKind17(SceneObject& strike);   // melee strike of one figure
void RunEffectKind18(SceneObject& arc);      // slash arc, 6 frames
void RunEffectKind19(SceneObject& flash);    // thrust flash
void RunEffectKind20(SceneObject& shot);     // gun shot of one figure
void RunEffectKind21(SceneObject& flash);    // muzzle flash
void RunEffectKind22(SceneObject& burst);    // shot burst, one pass
void RunEffectKind24(SceneObject& lunge);    // naval lunge
void RunEffectKind26(SceneObject& cannon);   // cannon
void RunEffectKind27(SceneObject& ball);     // cannonball
void RunEffectKind28(SceneObject& blast);    // explosion, 3 passes
void RunEffectKind35(SceneObject& walker);   // figure walker
void RunEffectKind37(SceneObject& ray);      // ray
void RunEffectKind43(SceneObject& aura);     // commander aura
void RunEffectKind51(SceneObject& ghost);    // figure ghost
void RunEffectKind55(SceneObject& missile);  // thrown missile, 10 frames
void RunEffectKind56(SceneObject& bloom);    // impact bloom
