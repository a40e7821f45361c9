/*
 * Storage for the job board: a row of request slots for each castle slot.
 */
#include "personal/castle_requests.h"

CastleRequest castleRequests[kCastleSlots][kCastleRequestSlots];
