#include "combat/engagement_scene.h"

// Not yet built: draws the whole engagement scene to the back screen.
void DrawEngagementScene() {}
