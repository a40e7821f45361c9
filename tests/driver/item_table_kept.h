// The item table is master data the world helper leaves alone: a test that
// writes items keeps one of these for the test's length, and the table and
// its names are put back at its end.
#pragma once

#include <cstring>

#include "world/master_defs.h"

namespace testing_support {

struct ItemTableKept {
    ItemTableKept() {
        std::memcpy(saved, itemDefs, sizeof saved);
        std::memcpy(savedNames, itemNames, sizeof savedNames);
    }
    ~ItemTableKept() {
        std::memcpy(itemDefs, saved, sizeof saved);
        std::memcpy(itemNames, savedNames, sizeof savedNames);
    }
    ItemDef saved[kItemSlots];
    NameText savedNames[kItemSlots];
};

}  // namespace testing_support
