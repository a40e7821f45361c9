// The kinds of the engagement's scene objects, the numbers the battle effect
// dispatcher runs them by.
#pragma once

#include <cstdint>

enum EffectKind : int32_t {
    effectNone = 0,
    effectSoldierFigure = 1,
    effectPlainAttack = 2,
    effectFigureSwing = 3,
    effectImpactPuff = 4,
    effectFigureJolt = 5,
    effectImpactSpray = 6,
    effectFallingFigure = 7,
    effectCriticalMark = 29,
    effectConfusionMark = 30,
    effectDamageNumber = 31,
    effectLuckyBlockMark = 57,
    effectAllyJoinCry = 92,
    effectTacticNameWindow = 59,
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
