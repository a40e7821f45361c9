/*
 * Keeps the engagement scene's scroll within 0..320 by 0..240 and its zoom within 100..150. It
 * moves them three ways: held arrow keys scroll 32 per frame, Home and End zoom by 10, a Z press
 * toggles the panels, and the focus calls aim the scroll at a combatant or a whole side. Each path
 * ends in ClampSceneView, so out-of-range values from keys or positions are cut back.
 */
#include "combat/scene_camera.h"

#include <algorithm>

#include "shell/frame.h"
#include "shell/ui_state.h"
#include "world/engagement_records.h"

namespace {

const int kMaxScrollX = 320;
const int kMaxScrollY = 240;
const int kZoomPlain = 100;
const int kZoomMost = 150;
const int kZoomStep = 10;
const int kScrollStep = 32;

}  // namespace

void ClampSceneView() {
    uiState.sceneScrollX = std::clamp(uiState.sceneScrollX, 0, kMaxScrollX);
    uiState.sceneScrollY = std::clamp(uiState.sceneScrollY, 0, kMaxScrollY);
    engagementContext.sceneZoom = std::clamp(engagementContext.sceneZoom, kZoomPlain, kZoomMost);
}

void HandleSceneKeys() {
    if (IsKeyPressed(keyLeft, kPressLevel)) uiState.sceneScrollX -= kScrollStep;
    if (IsKeyPressed(keyRight, kPressLevel)) uiState.sceneScrollX += kScrollStep;
    if (IsKeyPressed(keyUp, kPressLevel)) uiState.sceneScrollY -= kScrollStep;
    if (IsKeyPressed(keyDown, kPressLevel)) uiState.sceneScrollY += kScrollStep;
    if (IsKeyPressed(keyHome, kPressLevel)) engagementContext.sceneZoom += kZoomStep;
    if (IsKeyPressed(keyEnd, kPressLevel)) engagementContext.sceneZoom -= kZoomStep;
    if (IsKeyPressed(keyZ, kPressEdge)) engagementContext.panelsHidden = engagementContext.panelsHidden == 1 ? 0 : 1;
    ClampSceneView();
}

void FocusCameraOnCombatant(int k) {
    if (engagementContext.personalCombat == 1) return;
    if (k >= 100) {
        uiState.sceneScrollX = k > 105 ? 60 : 260;
        uiState.sceneScrollY = 220;
    } else {
        const EngagementCombatant& c = combatants[IsValidCombatantId(k) ? k : 0];
        // A combatant at x 600, y 400 scrolls to 240, 160 when facing normally, and to 360,
        // clamped to 320, when mirrored.
        uiState.sceneScrollX = c.x - 240 - (c.mirrored != 0 ? 0 : 120);
        uiState.sceneScrollY = c.y - 240;
    }
    ClampSceneView();
}

void FocusOrderCamera(int k) {
    FocusCameraOnCombatant(k);
    const EngagementCombatant& c = combatants[IsValidCombatantId(k) ? k : 0];
    uiState.sceneScrollX = c.x + (c.side == sideA ? 160 : 0) - 360;
    ClampSceneView();
}
