#include "ai/diplomacy_decisions.h"

// Not yet built: the daimyo's diplomacy for this turn.
void RunDaimyoDiplomacyAi() {}

// Not yet built: a weak commander or castle lord asks an ally for aid.
void RequestAidWhenWeak() {}
