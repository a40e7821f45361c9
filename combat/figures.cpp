#include "combat/figures.h"

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "world/master_defs.h"
#include "world/scene_object.h"

namespace {

// The animation frame the current object shows, or nullptr when the object
// or its row and frame lie outside their tables.
const AnimFrame* CurrentFrame(int frame, const SceneObject** object) {
    const int current = uiState.currentObject;
    if (!IsValidSceneObjectId(current)) return nullptr;
    const SceneObject& figure = sceneObjects[current];
    if (!IsValidAnimFrameId(figure.anim, frame)) return nullptr;
    *object = &figure;
    return &animFrames[figure.anim][frame];
}

double ScaleOf(const SceneObject& figure) { return figure.scalePercent / 100.0; }

}  // namespace

void DrawFigureWeapon(int frame, int x, int y) {
    const SceneObject* figure = nullptr;
    const AnimFrame* f = CurrentFrame(frame, &figure);
    if (f == nullptr) return;
    if (f->weaponCell < 0 || f->weaponCell >= kWeaponSheetHandles) return;
    const int offsetX = figure->mirrored == 1 ? f->weaponXMirrored : f->weaponX;
    DrawSpriteRotated(figure->blendMode, x + offsetX, y + f->weaponY, figure->alpha,
                      weaponSheetHandles[f->weaponCell], figure->mirrored,
                      figure->angle + f->weaponAngle, ScaleOf(*figure));
}

void DrawFigureHorse(int frame, int x, int y) {
    const SceneObject* figure = nullptr;
    const AnimFrame* f = CurrentFrame(frame, &figure);
    if (f == nullptr) return;
    if (f->horseCell < 0 || f->horseCell >= kHorseSheetHandles) return;
    DrawSpriteRotated(figure->blendMode, x, y, figure->alpha, horseSheetHandles[f->horseCell],
                      figure->mirrored, 0, ScaleOf(*figure));
}

// Not yet built: the soldier figures of uiState.actingCombatant, one per 100 soldiers, spaced apart.
void CreateSoldierFigures() {}
