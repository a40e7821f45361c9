// The engine that runs the engagement's scene objects layer by layer: each
// live record's kind picks a handler that draws it, advances its timeline by
// one frame, may change the fight at fixed frames, spawn further records and
// free its own. Objects of a conversation scene opened over the fight
// (IsSceneLayerObject) are left to that scene in every pass and scan.
#pragma once

#include "combat/effect_kinds.h"

// Runs the record the engine hands it (the pool entry at uiState.currentObject).
struct SceneObject;
typedef void (*BattleEffectHandler)(SceneObject& record);

// --- effect_engine.cpp -------------------------------------------------------
// Runs every live record of one layer (EffectLayer key) of an engagement or
// personal-combat scene in pool order; a record spawned during the pass
// above the running one runs in the same pass. The front pass ends the
// frame's black veil (sceneTint), which lasts only while an effect keeps
// setting it.
void RunEffectLayer(int key);
// Runs the live records of the ground layer in order of ascending y, equal y
// by pool order, each once a frame.
void RunOrderedEffectLayer(int key);
// The record's context in the shared words that handlers read: the acting
// and target combatants (owner, target), their units, slots and officers
// (the persons in personal combat), the skill and its first effect.
void LoadEffectContext(int index);
// Runs the handler of the record at uiState.currentObject, resets the draw
// tint and marks the record handled. A record of a kind nothing plays is
// freed, so no action waits for it.
void DispatchBattleEffect();
// 1 when the kind has a handler.
int HasBattleEffectHandler(int kind);
// 1 for a kind that plays a whole action (the plain attack and the tactic
// timelines) and so ends its officer's turn; the building blocks and marks
// never do.
int IsActionTimelineKind(int kind);
// A spawned record takes the identity of the record it comes from: its
// mirror, owner, target and skill, with parent := from.
void CopyEffectPlacement(int from, int to);
// Every standing figure back at its home place in the walk cycle between
// two actions; an officer's own figure also moves his combatant's place.
void ResetFiguresAfterRound();
// 1 for a live record of the fight: not free and not a conversation scene's.
int IsLiveBattleEffect(int index);
