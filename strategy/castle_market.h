// The market prices are set by a world rule, at the scenario preparation and
// every month end.
#pragma once

#include "world/castle_market.h"
