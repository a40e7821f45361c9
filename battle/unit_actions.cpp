#include "battle/unit_commands.h"

// Not yet built: asks which kind of engagement to start against the target unit.
void AskStartEngagement() {}
// Not yet built: lets the player choose a map tactic, its target and confirm it.
void ChooseMapTactic() {}
// Not yet built: fills the context for the chosen map tactic and stores its state.
void StartMapTactic() {}
// Not yet built: lets the player choose the skill of a castle attack and confirm it.
void ChooseSkillToUse() {}
// Not yet built: fills the context for the castle attack and stores its state.
void StartSkillUse() {}
// Not yet built: plunders the land under the acting unit.
void PlunderArea() {}
// Not yet built: asks to hand the unit to the computer.
void AskDelegateUnit(int) {}
// Not yet built: shows the banner of a delegated unit, Z takes it back.
void ShowDelegatedBanner() {}
// Not yet built: the two neighbouring units of one side change cells.
void SwapUnitPositions(int, int) {}
