#include "combat/effect_engine.h"

// Not yet built: runs every live record of one scene layer through its kind's handler.
void RunEffectLayer(int) {}

// Not yet built: runs the ground layer's records from the top of the scene down.
void RunOrderedEffectLayer(int) {}

// Not yet built: puts every figure back at its home place before the next action.
void ResetFiguresAfterRound() {}
