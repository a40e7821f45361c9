// Enemy attacks on castles and the outcome of a war.
#pragma once

void BeginCastleAttack();
void ResolveWarOutcome();
