// The engagement scene's camera: the scroll and zoom the player moves with
// the keys, and the turns the order screen and the effect timelines give it.
#pragma once

// --- scene_camera.cpp --------------------------------------------------------
// Turns the scene's scroll to combatant k (a side as a whole for k of 100 and
// more: side B's half above 105); nothing while personal combat runs.
void FocusCameraOnCombatant(int k);
// The camera where the order screen of k's side leaves the side in view.
void FocusOrderCamera(int k);
// Arrow keys scroll, Home and End zoom, Z hides or shows the panels.
void HandleSceneKeys();
// Scroll x 0..320, y 0..240, zoom 100..150.
void ClampSceneView();
