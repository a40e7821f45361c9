// The kinds of the engagement's scene objects, the numbers the battle effect
// dispatcher runs them by.
#pragma once

#include <cstdint>

enum EffectKind : int32_t {
    effectNone = 0,
    effectSoldierFigure = 1,   // one figure of a combatant's troops, or the officer's own
    effectPlainAttack = 2,     // a plain attack's timeline: strike at 15, allies at 30, 35 frames
    effectFigureSwing = 3,
    effectImpactPuff = 4,
    effectFigureJolt = 5,      // a struck figure shaken for a while
    effectImpactSpray = 6,
    effectFallingFigure = 7,   // a figure knocked away and fading out, 20 frames
    effectArcherShot = 8,
    effectArrowImpact = 10,
    effectMeleeStrike = 17,
    effectThrustFlash = 19,
    effectGunShot = 20,
    effectShotBurst = 22,
    effectNavalLunge = 24,
    effectCriticalMark = 29,
    effectConfusionMark = 30,
    effectDamageNumber = 31,   // the soldiers an action cost, rising over the struck troops
    effectLuckyBlockMark = 57,
    effectTacticNameWindow = 59,  // the tactic's name at the top of the scene, 40 frames
    effectAllyJoinCry = 92,
};
const int kEffectKindSlots = 100;  // kinds 1..99

// The engagement's drawing passes.
enum EffectLayer : int32_t {
    layerGround = 0,   // the figures, drawn in the painter's order
    layerControl = 1,  // the action timelines
    layerFront = 2,    // numbers and windows over the figures
    layerBack = 3,     // behind the figures
    layerOverlay = 4,  // personal combat: between the figures and the front
};
