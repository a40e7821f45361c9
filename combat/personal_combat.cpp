#include "combat/personal_combat.h"

// Not yet built: the whole fight.
int RunPersonalCombat() { return 0; }
// Not yet built: places every filled slot and creates its figure.
void SetUpPersonalCombatants() {}
// Not yet built: loads a fighter's sheet and creates his figure.
void LoadPersonalCombatantGraphics() {}
// Not yet built: the turns until the fight is decided.
int RunPersonalCombatRounds() { return 0; }
// Not yet built: the next fighter to act.
int PickNextPersonalCombatant() { return 0; }
// Not yet built: the outcome test.
int CheckPersonalCombatOutcome() { return 0; }
// Not yet built: queues a fighter's action.
void QueuePersonalCombatAction(int, int, int) {}
// Not yet built: plays the queued action's frames.
void PlayPersonalCombatEffects() {}
// Not yet built: draws one frame of the personal combat scene.
void DrawPersonalCombatScene() {}
// Not yet built: the fight window's background.
void DrawPersonalCombatBackground() {}
// Not yet built: the two status windows.
void DrawPersonalCombatStatus() {}
// Not yet built: gold and a dropped item after a win.
void GrantPersonalCombatSpoils() {}
