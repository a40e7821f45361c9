#include "battle/battle_days.h"

// Not yet built: picks the next unit to act or starts a new battle day.
void SelectNextActingUnit() {}
