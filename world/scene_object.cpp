#include "world/scene_object.h"

SceneObject sceneObjects[kSceneObjectSlots];
