// The engagement scene's pictures, figures, drawing and camera.
#pragma once

void DrawEngagementScene();
void DrawEngagementBackground();
void DrawCombatantLabels();
void DrawSceneZoom();
void WaitEngagementFrames(int n);
void LoadEngagementBackground();
void LoadCombatantSprites();
void HandleSceneKeys();
