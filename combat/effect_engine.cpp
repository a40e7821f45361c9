#include "combat/effect_engine.h"

// Not yet built: puts every figure back at its home place before the next action.
void ResetFiguresAfterRound() {}
