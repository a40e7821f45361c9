// Map tactics: a unit's tactic on another unit, on its own house's units or
// on a castle cell, played on the battle map without an engagement.
#pragma once

// --- map_tactic.cpp ----------------------------------------------------------
// Main state 11: plays, applies and rewards the tactic in engagementContext,
// then clears it and hands the turn back (state 9, or 12 when the battle ends).
void RunMapTactic();
// Plays the queued battle-map records until none is live or the player skips.
void PlayMapTacticAnimation();
// The frame loop both map animations share: centred on the acting unit and
// veiled when asked for a tactic, back layer under the map for a skill use.
void RunMapAnimationFrames(int skillUseOrder);
// One frame of that loop, drawn and presented: the map, the weather, the veil
// (taken down once drawn) and the three record layers, each layer moving its
// records on by a frame.
void DrawMapAnimationFrame(int skillUseOrder);
// Applies the current tactic (uiState.currentEffect) from the acting unit.
void ApplyMapTactic();
// The turn-back check, then the effect on each present officer of the unit.
void ApplyTacticToUnit(int unit, int power);
// The current effect on one officer slot.
void ApplyTacticEffect(int unit, int slot, int power);
// The gun volley on a unit or on a castle cell and its garrison.
void ApplyVolleyTactic();
int ComputeUnitTacticPower(int unit, int skill);
int ComputePersonTacticScore(int person, int effect);
int ComputeUnitGunTacticValue(int unit);
// 1 when the officer fails to resist (resistance type 0 confusion, 1 the
// lowering tactics, 2 morale, 3 provocation), else 0.
int ComputeTacticSuccessValue(int unit, int slot, int power, int resistanceType);
// Bad input: nothing applied, the context cleared, the unit's turn goes on.
void RefuseMapAction();
// The engagement aftermath on the action's two units, the context cleared,
// the forces counted and the battle's end tested.
void FinishMapAction(int attacker, int defender);
// 1 when the context names units, cell and skill the rules can index.
int IsMapActionContextValid(int needsSkill);
