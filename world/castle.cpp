/*
 * Defines the castle tables and folds any nonzero exists word to 1.
 */
#include "world/castle.h"

Castle castles[kCastleSlots];
NameText castleNames[kCastleSlots];
int32_t castleLinks[kCastleSlots][kCastleSlots];
int32_t castleKnowledge[kHouseSlots][kCastleSlots];

void NormaliseCastleExistence() {
    for (Castle& c : castles) c.exists = c.exists != 0 ? 1 : 0;
}
