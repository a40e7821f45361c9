#include "personal/castle_knowledge.h"

#include "world/castle.h"
#include "world/house.h"

void RevealAllCastles() {
    for (int house = 1; house <= kLastHouse; ++house) {
        for (int castle = 1; castle <= kLastCastle; ++castle) castleKnowledge[house][castle] = kFullyKnown;
    }
}
