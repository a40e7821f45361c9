#include "combat/engagement_scene.h"

// Not yet built: draws the whole engagement scene to the back screen.
void DrawEngagementScene() {}

// Not yet built: holds the engagement scene on screen for n frames, with its scene keys.
void WaitEngagementFrames(int) {}
