// The animated actions of personal combat: the plain attack, the secret
// arts' timelines that strike, heal, boost or drain at their impact frames,
// the counter and dodge, the knock-out, the signs of a critical or fatal
// blow, and the pictures the arts throw over the fight window. Also the
// engagement's cry of an ally who joins an attack.
#pragma once

#include "world/scene_object.h"

// --- personal_combat_effects.cpp ---------------------------------------------
// The length in frames of the timeline of a personal-combat kind (63-99);
// the picture kinds live for their own duration and give 0.
int PersonalCombatKindLength(int kind);
// A struck fighter's jolt: a kind 5 record on the combatant's figure for
// duration frames, spawned by the running record.
void QueueTargetRecoil(int combatant, int duration);

// The handlers of kinds 63-99, run by the battle effect dispatcher.
void RunEffectPersonalAttack(SceneObject& o);     // 63
void RunEffectArtStrike(SceneObject& o);          // 64
void RunEffectArtFlash(SceneObject& o);           // 65
void RunEffectHealArt(SceneObject& o);            // 66
void RunEffectBladeStorm(SceneObject& o);         // 67
void RunEffectCounterArt(SceneObject& o);         // 68
void RunEffectDarkStrike(SceneObject& o);         // 69
void RunEffectDodgeArt(SceneObject& o);           // 70
void RunEffectFallingBlades(SceneObject& o);      // 71
void RunEffectArtSlash(SceneObject& o);           // 72
void RunEffectThrownBlades(SceneObject& o);       // 73
void RunEffectSpinningBlade(SceneObject& o);      // 74
void RunEffectBurstVolley(SceneObject& o);        // 75
void RunEffectRapidFire(SceneObject& o);          // 76
void RunEffectChargedStrike(SceneObject& o);      // 77
void RunEffectCrossCut(SceneObject& o);           // 78
void RunEffectDashCut(SceneObject& o);            // 79
void RunEffectDashBurst(SceneObject& o);          // 80
void RunEffectKnockOut(SceneObject& o);           // 81
void RunEffectModifierBoost(SceneObject& o);      // 82-85
void RunEffectSpiritGift(SceneObject& o);         // 86
void RunEffectSweepingCut(SceneObject& o);        // 87
void RunEffectWhirlwind(SceneObject& o);          // 88
void RunEffectSpiritDrain(SceneObject& o);        // 89
void RunEffectBlindingStrike(SceneObject& o);     // 90
void RunEffectArmourBreak(SceneObject& o);        // 91
void RunEffectAllyJoinCry(SceneObject& o);        // 92
void RunEffectPersonalCriticalMark(SceneObject& o);  // 93
void RunEffectFatalBlowMark(SceneObject& o);      // 94
void RunEffectIdle(SceneObject& o);               // 95-99
