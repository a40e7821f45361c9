#include "combat/scene_camera.h"

// Not yet built: scrolls the engagement scene so that the combatant stands in view.
void FocusCameraOnCombatant(int) {}
