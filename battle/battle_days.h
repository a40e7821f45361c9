// Battle days and the acting order of units.
#pragma once

void SelectNextActingUnit();
