#include "combat/personal_combat.h"

// Not yet built: the command window (attack, secret art, defend, item) of a player-run fighter.
void ShowPersonalCombatCommands(int) {}
// Not yet built: the paged list of the fighter's secret arts.
int ShowSecretArtWindow(int) { return 0; }
// Not yet built: the list of the fighter's carried items with arts.
int ShowPersonalCombatItems(int) { return 0; }
// Not yet built: fills the item rows, disabling those that cannot be used.
void ListPersonalCombatItems(int, PersonalCombatRow*) {}
// Not yet built: the target window.
int ChoosePersonalCombatTarget(int, int) { return 0; }
