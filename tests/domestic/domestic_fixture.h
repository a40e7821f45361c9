// Helpers the castle-command tests share: a draw of the generator known in
// advance, and the master item table kept as it was.
#pragma once

#include <cstring>

#include "kit/kit.h"
#include "world/master_defs.h"

namespace testing_support {

// Seeds the generator so that its next draw taken % modulus gives wanted.
inline void SeedNextDraw(int modulus, int wanted) {
    for (unsigned seed = 1;; ++seed) {
        KitSrand(seed);
        if (KitRand() % modulus == wanted) {
            KitSrand(seed);
            return;
        }
    }
}

// Restores the master item table when the test ends, whatever it wrote.
class ItemTableGuard {
public:
    ItemTableGuard() { std::memcpy(saved_, itemDefs, sizeof itemDefs); }
    ~ItemTableGuard() { std::memcpy(itemDefs, saved_, sizeof itemDefs); }
    ItemTableGuard(const ItemTableGuard&) = delete;
    ItemTableGuard& operator=(const ItemTableGuard&) = delete;

private:
    ItemDef saved_[kItemSlots];
};

}  // namespace testing_support
