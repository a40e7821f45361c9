// The engagement scene's camera as the effect timelines turn it.
#pragma once

// --- scene_camera.cpp --------------------------------------------------------
// Turns the scene's scroll to combatant k (a side as a whole for k of 100 and
// more); nothing while personal combat runs.
void FocusCameraOnCombatant(int k);
