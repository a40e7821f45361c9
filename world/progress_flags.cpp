/*
 * Holds the one-time event flags and sets every one back to zero.
 */
#include "world/progress_flags.h"

int32_t progressFlags[kProgressFlags];

void ClearProgressFlags() {
    for (int32_t& flag : progressFlags) flag = 0;
}
