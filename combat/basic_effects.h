// The plain attack of an engagement as a scene timeline, and the launch and
// impact kinds its figures play by the acting officer's troops.
#pragma once

#include <cstdint>

#include "world/scene_object.h"

// --- basic_effects.cpp -------------------------------------------------------
// Kind 2, 35 frames: the officer rears up at frame 0, the blow lands at
// frame 15 (the combat rules strike, the struck figures flinch), the
// knocked-down figures fall at 20, and at 30 the officer is done and an ally
// may join in. A start below 0 is a delay.
void RunEffectBasicAttack(SceneObject& attack);
// The kind each figure of the officer in the slot plays when it attacks, and
// the kind drawn on the struck troops, by his troop type and by melee
// (ranged 0) or ranged (1 or 2).
int PickLaunchKind(int unit, int slot, int ranged);
int PickImpactKind(int unit, int slot, int ranged);
// After an attack that may draw allies: the ally that joins (TryAllyJoinAttack)
// cries out and strikes the same target with a plain attack 8 frames later;
// with no room in the pool his strike lands at once. Returns the ally, 0 none.
int QueueAllyJoinAttack(int actor);

// Where and how long a burst particle plays; the caller fills it.
struct BurstParticleStart {
    int32_t x, y;      // the centre the burst leaves or reaches, scene pixels
    int32_t frame;     // start frame, below 0 a delay
    int32_t duration;  // frames drawn
    int32_t scalePercent, scaleYPercent;
};

// What a particle looks like in the frame it is at: its picture, scale and
// the alphas of its untinted and tinted passes. Pattern 15 is stretched to
// width x height pixels instead of scaled.
struct ParticleLook {
    int32_t pattern;        // the particle pattern drawn, -1 none
    double scale;           // 1.0 = natural size
    int32_t width, height;  // pattern 15 only
    int32_t alphaPlain, alphaTinted;
};

// The words a spawned particle starts with; every word not named is 0.
struct ParticleSpawn {
    int32_t pattern = 0, frame = 0, duration = 0;        // frame below 0 delays it
    int32_t alpha = 0, plainAlpha = 0, tint = 0;         // tinted pass, untinted pass, tint preset (0 none)
    int32_t angle = 0, scalePercent = 0, scaleStep = 0;  // degrees; per cent; per cent a frame
    int32_t scaleMode = 0, fadeMode = 0;
};

// --- basic_effects.cpp (figure swings, impacts, particles, cries) ------------
// The particle kinds and the short tactics of an officer's brandish and spark.
void RunEffectFigureSwing(SceneObject& swing);    // kind 3
void RunEffectImpactPuff(SceneObject& puff);      // kind 4
void RunEffectKind06(SceneObject& spray);         // impact spray, 10 frames
void RunEffectKind08(SceneObject& shot);          // archer shot
void RunEffectKind09(SceneObject& arrow);         // arrow flight
void RunEffectKind10(SceneObject& impact);        // arrow impact
void RunEffectKind11(SceneObject& tactic);        // brandish tactic, 60 frames
void RunEffectParticle(SceneObject& particle);    // kind 12
void RunEffectBattleCryBubble(SceneObject& cry);  // kind 13
void RunEffectKind14(SceneObject& tactic);        // spark tactic, 45 frames
// An additive particle (kind 12) at (x, y) in the layer, from the front of the
// pool or, fromBack 1, from its back; nullptr when the pool is full.
SceneObject* SpawnEffectParticle(int x, int y, int layer, const ParticleSpawn& look, int fromBack = 0);
// A record of kind that belongs to the running action (its identity copied
// from uiState.currentObject); nullptr when the pool is full.
SceneObject* SpawnLinkedEffect(int kind, int layer);
// An effect picture drawn untinted at plainAlpha, then, when tint > 0, in
// that tint preset at tintedAlpha.
void DrawEffectPictureTwice(int kind, int x, int y, int picture, int mirror, int angle, double scale,
                            int plainAlpha, int tint, int tintedAlpha);
// The look of a particle at its current frame; a pattern outside 0-19 gives
// pattern -1 (nothing drawn).
ParticleLook ComputeParticleLook(const SceneObject& particle);
// Draws the particle with its pattern's picture centred on (x, y), screen
// pixels, then advances it one frame (spin, drift, pulse). The caller frees it.
void DrawEffectParticle(SceneObject& particle, int x, int y);
// A kind 13 speech bubble over the combatant's own figure: his line for the
// situation spoken to listener, in window style, for duration frames.
// Returns it or kNoSceneObject.
int QueueBattleCry(int combatant, int listener, int situation, int style, int duration);
// The opening every tactic timeline plays from frame start: sounds, the
// officer rearing up, a glow, 60 burst particles and 8 rays in the tint
// preset. The running timeline calls it in every pass.
void PlayTacticLaunchBurst(int start, int tint);
// One burst particle: inward (1) it converges on the centre, arriving at its
// end; outward (0) it flies off from it. Returns it or kNoSceneObject.
int SpawnBurstParticle(int inward, int radius, const BurstParticleStart& start);
// 1 when the acting officer's archers shoot burning arrows: he has the fire
// arrow effect and the weather is clear or cloudy.
int ShootsBurningArrows();
// The angle (0-359) of a burst particle flying by (dx, dy) of length r.
int BurstAngle(int dx, int dy, int r);
