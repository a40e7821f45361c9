// The turn engine: acting order, phases and month end.
#pragma once

void AdvanceTurn();
