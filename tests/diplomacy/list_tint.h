// Which ability columns of the person list on screen are tinted for the
// task: the mission screens' lists of envoys, agents and targets.
#pragma once

#include <cstdint>
#include <string>

#include "kit/headless.h"

namespace testing_support {

// The headers, in list order, whose column is tinted in the frame on the back
// screen (the list must show its abilities set, with rasterising on). A row
// below the last person is read, against the list's left margin at the same
// height.
inline std::string TintedAbilityColumns() {
    static const struct {
        const char* header;
        int x;
    } kColumns[] = {{"行動", 160}, {"体力", 200}, {"軍采", 240}, {"武勇", 280}, {"謀才", 320}, {"政治", 360},
                    {"武芸", 400}, {"足軽", 440}, {"騎馬", 480}, {"弓矢", 520}, {"鉄砲", 560}, {"水軍", 600}};
    const int y = 425;
    const uint32_t plain = HeadlessScreenPixel(3, y);
    std::string tinted;
    for (const auto& c : kColumns)
        if (HeadlessScreenPixel(c.x + 20, y) != plain) tinted += c.header;
    return tinted;
}

}  // namespace testing_support
