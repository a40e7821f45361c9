// The engine that runs the engagement's scene objects layer by layer.
#pragma once

#include "combat/effect_kinds.h"

// effect_engine.cpp
// Runs every live record of one layer (EffectLayer key) of an engagement or
// personal-combat scene.
void RunEffectLayer(int key);
// Runs the live records of the ground layer in order of ascending y.
void RunOrderedEffectLayer(int key);
void ResetFiguresAfterRound();
