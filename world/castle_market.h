// The castle town's market: prices of rice, horses, guns and cannon.
#pragma once

// castle_market.cpp
// New market prices for the castle, computed afresh from the base prices of
// its specialty, its harvest, the season and a random spread; they never
// drift from one month to the next.
void SetMarketPrices(int castle);
