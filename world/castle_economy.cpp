#include "world/castle_economy.h"

CastleIncome castleIncome[kCastleSlots];
int32_t castleShopItems[kCastleSlots][kShopRowWords];

namespace {

// How much a castle of each CastleScale can be developed in all.
const int32_t kDevelopmentCapacity[4] = {8000, 12000, 16000, 20000};

}  // namespace

void UpdateCastleFreeCapacity(int castle) {
    Castle& c = castles[castle];
    // A scale outside the four has no room, as it has no garrison.
    int32_t capacity = (c.scale >= scaleSmall && c.scale <= scaleHuge) ? kDevelopmentCapacity[c.scale] : 0;
    c.developmentRoom = capacity - (c.agriculture + c.commerce + c.defense + c.smithing + c.ranch);
}
