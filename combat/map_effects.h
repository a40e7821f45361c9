// The battle map's animations of map tactics and skill uses: records of the
// scene-object pool whose kind is a map effect kind (1-40), run layer by
// layer in pool order.
#pragma once

#include "world/scene_object.h"

const int kMapEffectKinds = 40;  // kinds 1..40

typedef void (*MapEffectHandler)(SceneObject& record);

// --- map_effects.cpp ---------------------------------------------------------
// Runs every live record of one layer (EffectLayer key) of the battle map's
// animations in pool order, each with its owner and target units and their
// cells loaded as the current and target unit and cell.
void RunMapEffectLayer(int key);
// 1 when the map effect kind has a handler.
int HasMapEffectHandler(int kind);
