// The end of a battle: when it is over and who won, the tearing down of the
// battle map, and the running totals of both sides.
#pragma once

// battle_end.cpp
// When the battle is over: warState.result and the end-of-battle state.
void CheckBattleEnd();
// Handler of the end-of-battle state: the castle's defence written back, the
// battle's pictures and particles freed, the strategy map and its music
// back; ends in the war outcome.
void EndBattle();
// Both sides' units and soldiers and every counted unit's totalSoldiers. A
// routed unit counts while it may still return.
void CountBattleForces();
// 1 while a routed unit may still come back: moraleCap 50 or more, its rout
// count within the resortie limit and not withdrawn for good.
int MayRoutedUnitReturn(int unit);
