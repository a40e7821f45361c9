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
    effectArrowFlight = 9,
    effectArrowImpact = 10,
    effectBrandishTactic = 11,  // an officer raises his troops' weapons, 60 frames
    effectParticle = 12,        // a picture that swells, spins, drifts and fades
    effectBattleCryBubble = 13, // an officer's spoken line over his figure
    effectSparkTactic = 14,     // an officer's troops flare up, 45 frames
    effectFigureMover = 16,     // walks or rushes one figure somewhere
    effectMeleeStrike = 17,
    effectSlashArc = 18,
    effectThrustFlash = 19,
    effectGunShot = 20,
    effectMuzzleFlash = 21,
    effectShotBurst = 22,
    effectNavalLunge = 24,
    effectCannon = 26,
    effectCannonball = 27,
    effectExplosion = 28,
    effectCriticalMark = 29,
    effectConfusionMark = 30,
    effectDamageNumber = 31,   // the soldiers an action cost, rising over the struck troops
    effectFigureWalker = 35,
    effectRay = 37,
    effectCommanderAura = 43,
    effectFigureGhost = 51,
    effectThrownMissile = 55,
    effectImpactBloom = 56,
    effectLuckyBlockMark = 57,
    effectDeflectedMissile = 58,
    effectTacticNameWindow = 59,  // the tactic's name at the top of the scene, 40 frames
    // personal combat: the actions and what they spawn
    effectPersonalAttack = 63,
    effectArtStrike = 64,
    effectArtFlash = 65,
    effectHealArt = 66,
    effectBladeStorm = 67,
    effectCounterArt = 68,
    effectDarkStrike = 69,
    effectDodgeArt = 70,
    effectFallingBlades = 71,
    effectArtSlash = 72,
    effectThrownBlades = 73,
    effectSpinningBlade = 74,
    effectBurstVolley = 75,
    effectRapidFire = 76,
    effectChargedStrike = 77,
    effectCrossCut = 78,
    effectDashCut = 79,
    effectDashBurst = 80,
    effectKnockOut = 81,
    effectAttackBoost = 82,
    effectDefenceBoost = 83,
    effectAccuracyBoost = 84,
    effectEvasionBoost = 85,
    effectSpiritGift = 86,
    effectSweepingCut = 87,
    effectWhirlwind = 88,
    effectSpiritDrain = 89,
    effectBlindingStrike = 90,
    effectArmourBreak = 91,
    effectAllyJoinCry = 92,
    effectPersonalCriticalMark = 93,
    effectFatalBlowMark = 94,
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
