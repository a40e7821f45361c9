// Castles at the month end.
#pragma once

void ProcessCastlesMonthly();
