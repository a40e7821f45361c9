#include "battle/war_outcome.h"

// Not yet built: tells the defender of an attack and lets him intercept or give the castle up.
void BeginCastleAttack() {}

// Not yet built: writes the battle result back to castles, houses and persons.
void ResolveWarOutcome() {}
