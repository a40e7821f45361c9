// The player's storehouse ("倉庫"): how many of each item he keeps without
// carrying it.
#pragma once

#include <cstdint>

#include "world/master_defs.h"

// One count per item id: ids 1 to 199 are used, words 0, 200 and 201 stay 0.
// A count is never negative and has no cap of its own. Saved and loaded raw
// in id order.
extern int32_t storehouse[kItemSlots];
