// Helpers the castle-command tests share: a draw of the generator known in
// advance, the master item table kept as it was, and the keys and colours
// the screen tests press and look for.
#pragma once

#include <cstring>
#include <string>

#include "kit/kit.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/shown_texts.h"
#include "world/master_defs.h"

namespace testing_support {

// An active menu item's ink and a greyed one's.
const int kInkColour = 0x323232;
const int kGreyColour = 0x646464;

// The colour of the text drawn at (x, y) in the last frame, -1 when it is not there.
inline int ColourOfText(const char* text, int x, int y) {
    const DrawnText* t = DrawnTextAt(text, x, y);
    return t != nullptr ? t->colour : -1;
}

// The text drawn with its top left at (x, y) in the last frame, "(nothing)" when none is.
inline std::string TextAtPlace(int x, int y) {
    const DrawnText* t = DrawnAt(x, y);
    return t != nullptr ? U(t->text) : "(nothing)";
}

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
