// The row every list shows, and the computer's choices among the same
// candidates read: a buffer of rows that the caller fills from index 0.
#pragma once

#include <cstdint>

// One row of a list; a row whose id is 0 or less is no row.
struct ListRow {
    int32_t id;          // person, castle, house, item ... id; <= 0 no row
    int32_t state;       // 0 pickable; -1 shown normally, not pickable; else greyed
    int32_t values[5];   // the caller's values for list-specific columns (ints 2..6)
    int32_t flagged;     // 1: green band under the row
    int32_t skillCount;  // > 0: "S" and the count at the row's left edge
    int32_t ticked;      // 1: chosen in a multiple pick (blue band)
    int32_t spare[2];    // never moved by sorting or searching
};
static_assert(sizeof(ListRow) == 48, "ListRow is twelve ints");

// The rows with an id above 0 among the first count.
inline int CountListRows(const ListRow* rows, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (rows[i].id > 0) ++n;
    }
    return n;
}
