#include "world/progress_flags.h"

int32_t progressFlags[kProgressFlags];
