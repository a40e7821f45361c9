#include "battle/movement_range.h"

// Not yet built: walks the current unit along its route.
void StepUnitAlongRange(int32_t[kRangeMarks]) {}
