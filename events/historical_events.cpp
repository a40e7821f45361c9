#include "events/historical_events.h"

int32_t progressFlags[kProgressFlags];
