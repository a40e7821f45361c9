// The engine under every animated fight: the layers of scene objects that
// the engagement, personal combat and the battle-map animations run each
// frame.
#pragma once

// --- effect_engine.cpp -------------------------------------------------------
// 1 when no other live, unhandled object of the layer stands strictly higher
// (smaller y) than uiState.currentObject, so it is the one to run next in the
// painter's order; else 0, and 0 when the current object is outside the pool.
// The conversation scenes order their theatre with it too.
int IsNextOrderedEffect(int layer);
