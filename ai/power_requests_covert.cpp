#include "ai/power_requests_covert.h"

// Not yet built: the selected castle's requests to the local powers.
void RunLocalPowerRequestsAi() {}

// Not yet built: the selected castle's covert operations.
void RunCovertOperationsAi() {}
