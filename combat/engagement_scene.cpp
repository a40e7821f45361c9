#include "combat/engagement_scene.h"

// Not yet built: draws the whole engagement scene to the back screen.
void DrawEngagementScene() {}

// Not yet built: holds the engagement scene on screen for n frames, with its scene keys.
void WaitEngagementFrames(int) {}

// Not yet built: loads the scene's backdrop, land or water, and the weapon and horse cells.
void LoadEngagementBackground() {}

// Not yet built: loads each combatant's officer and troop sheets, or the ship sheet at sea.
void LoadCombatantSprites() {}

// Not yet built: the arrow keys scroll the scene, Home and End zoom, Z hides the panels.
void HandleSceneKeys() {}
