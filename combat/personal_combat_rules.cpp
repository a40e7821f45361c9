#include "combat/personal_combat.h"

// Not yet built: slot holds a fighter.
int IsPersonalCombatantPresent(int) { return 0; }
// Not yet built: slot holds a standing fighter.
int IsPersonalCombatantStanding(int) { return 0; }
// Not yet built: the slot's person has the effect.
int PersonalCombatantHasEffect(int, int) { return 0; }
// Not yet built: standing opponents of a fighter.
int CountStandingOpponents(int) { return 0; }
// Not yet built: the fighter's arts list.
int ListSecretArts(int, PersonalCombatRow*) { return kPersonalCombatArtLastPage; }
// Not yet built: the hit check with counter and dodge.
int RollPersonalCombatHit(int, int, int) { return 0; }
// Not yet built: one blow's damage.
void ApplyPersonalCombatDamage(int, int, int) {}
// Not yet built: a healing art.
void ApplyPersonalCombatHeal(int, int, int) {}
// Not yet built: the defend command.
void DefendPersonalCombatant(int) {}
// Not yet built: the computer's turn.
void ChoosePersonalCombatAiAction(int) {}
// Not yet built: the computer's choice of art or item.
int ChoosePersonalCombatAiArt(int, int, int) { return 0; }
