// The job board is a world table, saved and posted anew by the scenario
// preparation and every month end; the tavern takes its requests from it.
#pragma once

#include "world/castle_requests.h"
