// A masterless person's taking of a castle.
#pragma once

int StartCastleTaking();
// After a castle taking's battle: the taker founds a house in the castle, or is masterless again.
void ResolveCastleTaking();
