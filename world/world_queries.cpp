#include "world/world_queries.h"

#include <cstdint>

// Not yet built: 1 when the battle unit is commanded by the player.
int IsUnitPlayerControlled(int) { return 0; }

int ComputePercentage(int base, int value) {
    if (base == value) return 100;
    // 64-bit products: a base or value near the int range must not wrap.
    int64_t want = 100 * static_cast<int64_t>(value);
    for (int d = 1; d <= 999; ++d) {
        if (want <= static_cast<int64_t>(base) * d) return d;
    }
    return 999;
}
