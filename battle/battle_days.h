// Battle days, the acting order of units and the acting unit's turn.
#pragma once

void SelectNextActingUnit();
// Handler of the unit-action state: the player commands his own units,
// except one a provocation has drawn out; that one, the computer's units and
// the delegated ones act on their own.
void RunActingUnitTurn();
