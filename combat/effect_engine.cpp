#include "combat/effect_engine.h"

#include "shell/ui_state.h"
#include "world/scene_object.h"

int IsNextOrderedEffect(int layer) {
    const int current = uiState.currentObject;
    if (!IsValidSceneObjectId(current)) return 0;
    const int y = sceneObjects[current].y;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (i == current) continue;
        const SceneObject& other = sceneObjects[i];
        if (other.kind > 0 && other.layer == layer && other.handled == 0 && other.y < y) return 0;
    }
    return 1;
}
