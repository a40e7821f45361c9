#include "world/scene_object.h"

#include <cstring>

#include "shell/draw.h"
#include "shell/ui_state.h"

SceneObject sceneObjects[kSceneObjectSlots];

static_assert(kSceneObjectClearedWords * sizeof(int32_t) <= sizeof(SceneObject),
              "the cleared words lie inside the record");

namespace {

void ClearSceneObject(SceneObject& object) {
    std::memset(&object, 0, kSceneObjectClearedWords * sizeof(int32_t));
}

bool IsInLayer(const SceneObject& object, int layer) {
    return object.kind > 0 && object.layer == layer;
}

}  // namespace

int AllocSceneObject(int fromBack) {
    const int first = fromBack == 1 ? kSceneObjectSlots - 1 : 0;
    const int last = fromBack == 1 ? 1 : kSceneObjectSlots - 1;
    const int step = fromBack == 1 ? -1 : 1;
    for (int i = first; i != last + step; i += step) {
        if (sceneObjects[i].kind != 0) continue;
        ClearSceneObject(sceneObjects[i]);
        return i;
    }
    // A search from the back never reaches entry 0, so the pool counts as
    // full and the title says so; but while entry 0 is free the bubble or
    // cry takes it, cleared like any other entry taken.
    SetWindowTitleText("efeover");
    if (fromBack == 1 && sceneObjects[0].kind == 0) {
        ClearSceneObject(sceneObjects[0]);
        return 0;
    }
    // A full pool only costs a scene some visuals.
    return kNoSceneObject;
}

void ClearSceneObjects() {
    for (SceneObject& object : sceneObjects) ClearSceneObject(object);
}

void RunSceneObjectPlainPass(int layer, SceneObjectHandler run) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (!IsInLayer(sceneObjects[i], layer)) continue;
        uiState.currentObject = i;
        run(i);
        // Also when the handler has just freed its object: the slot is
        // cleared again by whoever takes it next.
        sceneObjects[i].handled = 1;
    }
}

void RunSceneObjectOrderedPass(int layer, SceneObjectHandler run) {
    for (int runs = 0; runs < kSceneObjectSlots; ++runs) {
        // The next in the painter's order is the first of the highest: the
        // one IsNextOrderedEffect would name, found in one scan of the pool.
        int next = kNoSceneObject;
        int32_t nextY = 0;
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            const SceneObject& object = sceneObjects[i];
            if (!IsInLayer(object, layer) || object.handled != 0) continue;
            if (next == kNoSceneObject || object.y < nextY) {
                next = i;
                nextY = object.y;
            }
        }
        if (next == kNoSceneObject) break;
        uiState.currentObject = next;
        run(next);
        sceneObjects[next].handled = 1;
    }
    if (layer == 0) {
        // Most entries are free and already clear: writing only the marked
        // ones spares the pool a store per entry every frame.
        for (SceneObject& object : sceneObjects) {
            if (object.handled != 0) object.handled = 0;
        }
    }
}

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
