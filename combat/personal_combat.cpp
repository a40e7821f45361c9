#include "combat/personal_combat.h"

// Not yet built: draws one frame of the personal combat scene.
void DrawPersonalCombatScene() {}
